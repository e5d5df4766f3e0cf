// A drawable 3D object: a scene node that owns one triangle mesh, with its local bounding
// box, the result of its last frustum test and its draw flags.
#pragma once
#include <cstdint>

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

class GWCamera;
class GWTriangleMesh;

// Draw flags.
constexpr uint32_t GW_MODEL_DRAWN = 0x1;  // drawn in the current pass

class GWTriangleModel : public GWNode {
 public:
  // Dirty, identity matrices, an all-zero box and a new mesh.
  GWTriangleModel();
  // Releases the mesh.
  ~GWTriangleModel() override;

  // A new mesh in place of the one held.
  void CreateData() override;
  // Releases the mesh and forgets it: the model draws nothing until CreateData.
  void ReleaseData() override;
  // The node tree first; only when that finds nothing, the mesh's materials and bones.
  GWRef* FindChild(const char* name, uint32_t typeId) override;
  // The node part (flags, local matrix, dirty), the box, no frustum result or draw flags,
  // then the mesh's copy of the source's mesh.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // The mesh resolves its bone names.
  void ResolveReferences(AssetFileLoadClass* loader) override;
  // The node's attachment, then the mesh's (every bone).
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  // The node's animation, then the mesh's materials and bones; marks the model animated
  // this frame. True.
  bool ApplyAnimation(uint32_t time, bool flag) override;

  // The box of the vertex positions, under the vertex buffer's lock; a mesh without
  // vertices (or whose buffer is locked) gets the inverted box (+max float to -max float).
  void ComputeLocalBounds();
  // Grows min and max by the boxes of the models among the node, its following siblings
  // and all their descendants, each box taken through its node's world matrix when
  // transform is set (all eight corners, so a turned model is enclosed). Nodes that are no
  // models add nothing but are walked through; objects that are no nodes are not walked;
  // an inverted (empty) box adds nothing.
  static void AccumulateBounds(GWRef* node, GWVector3& min, GWVector3& max, bool transform);

  // Clip-space outcode of (x, y, z, w): 0x1 x > w, 0x2 y > w, 0x4 z > w, 0x8 x < -w,
  // 0x10 y < -w, 0x20 z < -w.
  static uint32_t ComputeOutcode(const float clip[4]);
  // Stores in the frustum result the AND of the outcodes of the box's eight corners taken
  // through the world matrix and then the camera's view-projection. True when that is 0:
  // the box is not wholly outside one clipping plane.
  static bool IsInFrustum(GWTriangleModel* model, const GWCamera* camera);

  GWVector3 boxMinimum;
  GWVector3 boxMaximum;
  GWTriangleMesh* mesh = nullptr;
  uint32_t frustumResult = 0;
  uint32_t drawFlags = 0;

 protected:
  // With a skeleton root the node update runs with the root's world matrix in place of
  // the given one, so the model follows its skeleton.
  const GWMatrix44* GivenFor(const GWMatrix44* given) const override;
};

}  // namespace GlimmerwickGfx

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
};

}  // namespace GlimmerwickGfx

// The drawable data of a model: an interleaved vertex buffer, a 16-bit index buffer, the
// sections (index ranges, section i drawn with material-list entry i), the material list,
// the bones that skin it and up to fourteen vertex-stream modifiers run around each
// section's draw.
#pragma once
#include <cstdint>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWIndexBuffer.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

class GWBone;
class GWMaterialList;
class GWMeshSection;
class GWNode;
class GWVertexStreamModifier;

class GWTriangleMesh : public GWEntity {
 public:
  static constexpr int kStreamModifiers = 14;
  // Clone flags: data shared with the mesh this one was cloned from.
  static constexpr uint32_t kCloneSharedMaterials = 0x1;
  static constexpr uint32_t kCloneSharedBones = 0x2;
  static constexpr uint32_t kCloneSharedSections = 0x4;

  // Named "Mesh", with an empty material list.
  GWTriangleMesh();
  // Releases the material list, the modifiers, its own bones and the sections.
  ~GWTriangleMesh() override;

  // Replaces the sections by n new ones.
  void AllocSections(uint32_t n);
  // Slot i releases its old modifier and holds the new one.
  void SetStreamModifier(int i, GWVertexStreamModifier* modifier);
  GWMeshSection* Section(uint32_t i) const { return i < sectionCount ? sections[i] : nullptr; }

  GWMeshSection** sections = nullptr;
  GWNode* skeletonRoot = nullptr;  // no reference
  GWBone** bones = nullptr;
  GWMaterialList* materialList = nullptr;
  uint32_t boneCount = 0;
  uint32_t sectionCount = 0;
  uint8_t bonesResolved = 0;
  GWVertexBuffer vertexBuffer;
  GWIndexBuffer indexBuffer;
  GWVertexStreamModifier* streamModifiers[kStreamModifiers] = {};

 private:
  void ReleaseSections();
};

}  // namespace GlimmerwickGfx

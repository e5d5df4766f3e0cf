// The drawable data of a model: an interleaved vertex buffer, a 16-bit index buffer, the
// sections (index ranges, section i drawn with material-list entry i), the material list,
// the bones that skin it and up to fourteen vertex-stream modifiers run around each
// section's draw. Meshes come from asset files or game code and are cloned for every unit
// that uses a model, sharing or copying their data as the clone options say.
//
// What a clone shares it holds jointly with its source (the section array, the bone slots,
// the vertex and index blocks): whichever of them goes last frees it, so a clone may
// outlive the mesh it was cloned from. The clone flags still mark what came shared.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWIndexBuffer.h"
#include "engine/gfx/GWVertexBuffer.h"

namespace GlimmerwickGfx {

class GWBone;
class GWMaterialList;
class GWMeshSection;
class GWNode;
class GWVertexStreamModifier;

// Clone-options word read by the mesh's CopyFrom.
constexpr uint32_t GW_CLONE_WORD_MESH = 5;
constexpr uint32_t GW_CLONE_OWN_MATERIALS = 0x1;  // copies of the materials, uniquely named
constexpr uint32_t GW_CLONE_OWN_SKELETON = 0x2;   // bones of its own, found or made by name

// The topmost ancestor of the object (the object itself without a parent); none for none.
GWRef* FindRootNode(GWRef* node);

// A mesh's bone slots. While a file loads a slot may hold the NAME of its bone, which
// ResolveReferences turns into the bone; a bound slot holds the bone with one reference,
// which the slots give back when the last mesh sharing them lets go.
struct GWBoneSlots {
  explicit GWBoneSlots(uint32_t n) : bones(n, nullptr), names(n) {}
  ~GWBoneSlots();
  GWBoneSlots(const GWBoneSlots&) = delete;
  GWBoneSlots& operator=(const GWBoneSlots&) = delete;

  std::vector<GWBone*> bones;
  std::vector<std::string> names;
};

class GWTriangleMesh : public GWEntity {
 public:
  static constexpr int kStreamModifiers = 14;
  // Clone flags: data shared with the mesh this one was cloned from.
  static constexpr uint32_t kCloneSharedMaterials = 0x1;
  static constexpr uint32_t kCloneSharedBones = 0x2;
  static constexpr uint32_t kCloneSharedSections = 0x4;

  // Named "Mesh", with an empty material list.
  GWTriangleMesh();
  // Lets go of everything (ReleaseData).
  ~GWTriangleMesh() override;

  // A new, empty material list in place of the one held.
  void CreateData() override;
  // Lets go of the material list, the buffers' data, the modifiers, the bones and the
  // sections.
  void ReleaseData() override;
  // Materials of the list for type ids 0 to 3 (exact name, of a kind the id allows; then
  // each material's own search), then for 0 and 6 the bones by exact name.
  GWRef* FindChild(const char* name, uint32_t typeId) override;
  // Modifiers, sections (always shared), bones (shared, or word 5 flag 0x2: a skeleton of
  // its own), materials (shared, or word 5 flag 0x1: uniquely named copies), then the
  // vertex and index buffers by their own words.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // Once: each bone name becomes the bone of that name created since the current asset
  // file began (none when there is no bone of that name); the skeleton root follows.
  void ResolveReferences(AssetFileLoadClass* loader) override;
  // Every bone gets the entry.
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  // Every material, then every bone. True.
  bool ApplyAnimation(uint32_t time, bool flag) override;

  // Replaces the sections by n new ones.
  void AllocSections(uint32_t n);
  // n > 0: the bind-pose copy of the vertices, n empty bone slots and the skin modifier in
  // stream slot 0. The bones are to be resolved again.
  void AllocBones(uint32_t n);
  // Slot i releases its old modifier and holds the new one.
  void SetStreamModifier(int i, GWVertexStreamModifier* modifier);
  // Slot b holds the bone (the new one referenced before the old one is released); the
  // bone's back link is this mesh. Game code that builds a skinned mesh binds it so.
  void SetBone(uint32_t b, GWBone* bone);
  // Slot b's bone name, while it has one.
  void SetBoneName(uint32_t b, const std::string& boneName);
  const std::string* BoneName(uint32_t b) const;

  GWMeshSection* Section(uint32_t i) const { return i < sectionCount ? sections[i] : nullptr; }
  GWBone* Bone(uint32_t b) const { return b < boneCount && bones ? bones[b] : nullptr; }
  // The skeleton root while it still heads bone 0's chain of parents; none once it has
  // gone (it is held without a reference).
  GWNode* SkeletonRoot() const;
  // True when a skin modifier poses the vertices: they are then world positions.
  bool IsSkinned() const;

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

  // What sections and bones view, held jointly with the meshes sharing them.
  std::shared_ptr<std::vector<GWMeshSection*>> sectionArray;
  std::shared_ptr<GWBoneSlots> boneSlots;

 private:
  void ReleaseSections();
  void ReleaseBones();
  void ReleaseModifiers();
  void UseSections(std::shared_ptr<std::vector<GWMeshSection*>> array);
  void UseBones(std::shared_ptr<GWBoneSlots> slots);
  void CopySkeleton(GWTriangleMesh* source, const GWCloneOptions* options, AssetFileLoadClass* loader);
  void CopyMaterials(GWTriangleMesh* source, const GWCloneOptions* options, AssetFileLoadClass* loader);
  void SetSkeletonRootFromBones();
};

}  // namespace GlimmerwickGfx

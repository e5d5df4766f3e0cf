// Triangle meshes: ownership of sections, materials, bones and modifiers, bone names and
// their resolution, the name search, animation forwarding and cloning.
#include "engine/gfx/GWTriangleMesh.h"

#include <cstring>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWShaderMaterial.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"

namespace GlimmerwickGfx {

namespace {

bool SameName(const GWRef* object, const char* name) {
  const char* own = object ? object->GetName() : nullptr;
  return own && name && std::strcmp(own, name) == 0;
}

// A material answers a query of kind 0 or 1 whatever its kind, of 2 or 3 only as that kind,
// so a caller asking for a fixed material never gets a shader material.
bool MaterialFits(const GWRef* material, uint32_t typeId) {
  return typeId == GW_TYPE_ANY || typeId == GW_TYPE_ANY_MATERIAL || material->typeId == typeId;
}

// The registered object of the name and kind, else a new one from the loader (registered
// as it is made); none when neither can be had.
GWRef* FindOrCreate(AssetFileLoadClass* loader, const char* name, uint32_t typeId) {
  GWRef* found = FindRegisteredAsset(&GetAssetRegistry(), name);
  if (found && found->typeId == typeId) return found;
  return loader ? loader->CreateAsset(name, typeId, false, nullptr) : nullptr;
}

// A material of the kind, for copies made without a loader.
GWMaterial* NewMaterial(uint32_t typeId) {
  if (typeId == GW_TYPE_FIXED_MATERIAL) return new GWFixedMaterial();
  if (typeId == GW_TYPE_SHADER_MATERIAL) return new GWShaderMaterial();
  return nullptr;
}

}  // namespace

GWRef* FindRootNode(GWRef* node) {
  if (!node) return nullptr;
  while (node->parent) node = node->parent;
  return node;
}

GWBoneSlots::~GWBoneSlots() {
  for (GWBone*& bone : bones) {
    GWBone* held = bone;
    bone = nullptr;
    GWRef::Release(held);
  }
}

GWTriangleMesh::GWTriangleMesh() : GWEntity(GW_TYPE_TRIANGLE_MESH), materialList(new GWMaterialList()) {
  name = "Mesh";
}

GWTriangleMesh::~GWTriangleMesh() { ReleaseData(); }

void GWTriangleMesh::CreateData() {
  GWMaterialList* old = materialList;
  materialList = new GWMaterialList();
  cloneFlags &= ~kCloneSharedMaterials;
  GWRef::Release(old);
}

void GWTriangleMesh::ReleaseData() {
  GWMaterialList* list = materialList;
  materialList = nullptr;
  GWRef::Release(list);
  // The buffers are part of the mesh: their data goes, the buffers stay.
  vertexBuffer.ReleaseData();
  indexBuffer.ReleaseData();
  ReleaseModifiers();
  ReleaseBones();
  ReleaseSections();
}

void GWTriangleMesh::ReleaseModifiers() {
  for (GWVertexStreamModifier*& m : streamModifiers) {
    GWVertexStreamModifier* held = m;
    m = nullptr;
    GWRef::Release(held);
  }
}

void GWTriangleMesh::UseSections(std::shared_ptr<std::vector<GWMeshSection*>> array) {
  sectionArray = std::move(array);
  sections = sectionArray && !sectionArray->empty() ? sectionArray->data() : nullptr;
  sectionCount = sectionArray ? static_cast<uint32_t>(sectionArray->size()) : 0;
}

void GWTriangleMesh::ReleaseSections() {
  // This mesh's references on the sections; the array itself goes with its last holder.
  std::shared_ptr<std::vector<GWMeshSection*>> array = std::move(sectionArray);
  UseSections(nullptr);
  cloneFlags &= ~kCloneSharedSections;
  if (!array) return;
  for (GWMeshSection* s : *array) GWRef::Release(s);
}

void GWTriangleMesh::UseBones(std::shared_ptr<GWBoneSlots> slots) {
  boneSlots = std::move(slots);
  bones = boneSlots && !boneSlots->bones.empty() ? boneSlots->bones.data() : nullptr;
  boneCount = boneSlots ? static_cast<uint32_t>(boneSlots->bones.size()) : 0;
}

void GWTriangleMesh::ReleaseBones() {
  // Own slots release their bones as they go; shared ones when their last mesh lets go.
  std::shared_ptr<GWBoneSlots> slots = std::move(boneSlots);
  UseBones(nullptr);
  skeletonRoot = nullptr;
  cloneFlags &= ~kCloneSharedBones;
  slots.reset();
}

void GWTriangleMesh::AllocSections(uint32_t n) {
  ReleaseSections();
  if (n == 0) return;
  auto array = std::make_shared<std::vector<GWMeshSection*>>(n);
  for (GWMeshSection*& s : *array) s = new GWMeshSection();
  UseSections(std::move(array));
}

void GWTriangleMesh::AllocBones(uint32_t n) {
  if (n == 0) return;
  vertexBuffer.MakeBindPoseCopy();
  ReleaseBones();
  UseBones(std::make_shared<GWBoneSlots>(n));
  bonesResolved = 0;
  GWVertexStreamModifierSkin::CreateInstances()->Attach(this, 0);
}

void GWTriangleMesh::SetStreamModifier(int i, GWVertexStreamModifier* modifier) {
  if (i < 0 || i >= kStreamModifiers) return;
  if (modifier) modifier->AddRef();
  GWVertexStreamModifier* old = streamModifiers[i];
  streamModifiers[i] = modifier;
  GWRef::Release(old);
}

void GWTriangleMesh::SetBone(uint32_t b, GWBone* bone) {
  if (!boneSlots || b >= boneCount) return;
  if (bone) {
    bone->AddRef();
    bone->backLink = this;
  }
  GWBone* old = boneSlots->bones[b];
  boneSlots->bones[b] = bone;
  boneSlots->names[b].clear();
  GWRef::Release(old);
}

void GWTriangleMesh::SetBoneName(uint32_t b, const std::string& boneName) {
  if (!boneSlots || b >= boneSlots->names.size()) return;
  boneSlots->names[b] = boneName;
}

const std::string* GWTriangleMesh::BoneName(uint32_t b) const {
  if (!boneSlots || b >= boneSlots->names.size() || boneSlots->names[b].empty()) return nullptr;
  return &boneSlots->names[b];
}

void GWTriangleMesh::SetSkeletonRootFromBones() {
  // The topmost ancestor of bone 0 (bone 0 itself without a parent).
  skeletonRoot = GWNode::AsNode(FindRootNode(Bone(0)));
}

GWNode* GWTriangleMesh::SkeletonRoot() const {
  if (!skeletonRoot) return nullptr;
  // Compared by address only, walking up from a bone the mesh holds: a root that was
  // deleted has left that chain (deletion unlinks an object's children).
  for (GWRef* up = Bone(0); up; up = up->parent) {
    if (up == skeletonRoot) return skeletonRoot;
  }
  return nullptr;
}

bool GWTriangleMesh::IsSkinned() const {
  if (boneCount == 0) return false;
  for (const GWVertexStreamModifier* m : streamModifiers) {
    if (!m) break;
    if (GWVertexStreamModifierSkin::IsSkinModifier(m)) return true;
  }
  return false;
}

void GWTriangleMesh::ResolveReferences(AssetFileLoadClass*) {
  if (bonesResolved) return;
  bonesResolved = 1;
  if (!boneSlots) return;
  for (uint32_t b = 0; b < boneCount; ++b) {
    std::string& boneName = boneSlots->names[b];
    if (boneName.empty()) continue;
    // Only a bone: another kind of the same name would be skinned from as if it were one.
    auto* bone = dynamic_cast<GWBone*>(FindRegisteredAsset(&GetAssetRegistry(), boneName.c_str()));
    boneName.clear();
    if (!bone) continue;
    SetBone(b, bone);
    if (b == boneCount - 1) SetSkeletonRootFromBones();
  }
}

GWRef* GWTriangleMesh::FindChild(const char* findName, uint32_t findTypeId) {
  if (!findName) return nullptr;
  if (findTypeId <= GW_TYPE_SHADER_MATERIAL && materialList) {
    for (uint32_t i = 0; i < materialList->count; ++i) {
      GWMaterial* material = materialList->entries[i];
      if (!material) continue;
      if (SameName(material, findName) && MaterialFits(material, findTypeId)) return material;
      if (GWRef* hit = material->FindChild(findName, findTypeId)) return hit;
    }
  }
  if (findTypeId == GW_TYPE_ANY || findTypeId == GW_TYPE_BONE) {
    for (uint32_t b = 0; b < boneCount; ++b) {
      if (SameName(bones[b], findName)) return bones[b];
    }
  }
  return nullptr;
}

void GWTriangleMesh::SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) {
  for (uint32_t b = 0; b < boneCount; ++b) {
    if (bones[b]) bones[b]->SetAnimationSet(entry, weight, flags);
  }
}

bool GWTriangleMesh::ApplyAnimation(uint32_t time, bool flag) {
  if (materialList) {
    for (uint32_t i = 0; i < materialList->count; ++i) {
      if (GWMaterial* material = materialList->entries[i]) material->ApplyAnimation(time, flag);
    }
  }
  for (uint32_t b = 0; b < boneCount; ++b) {
    if (bones[b]) bones[b]->ApplyAnimation(time, flag);
  }
  return true;
}

void GWTriangleMesh::CopyFrom(GWRef* sourceRef, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWEntity::CopyFrom(sourceRef, options, loader);
  auto* source = dynamic_cast<GWTriangleMesh*>(sourceRef);
  if (!source || source == this) return;
  const uint32_t word = options ? options->words[GW_CLONE_WORD_MESH] : 0;

  // The source's modifiers up to its first empty slot.
  ReleaseModifiers();
  for (int i = 0; i < kStreamModifiers && source->streamModifiers[i]; ++i)
    SetStreamModifier(i, source->streamModifiers[i]);

  // Sections are always shared, each with a reference of this mesh.
  ReleaseSections();
  bonesResolved = source->bonesResolved;
  if (source->sectionArray) {
    for (GWMeshSection* s : *source->sectionArray) s->AddRef();
    UseSections(source->sectionArray);
    cloneFlags |= kCloneSharedSections;
  }

  ReleaseBones();
  if (source->boneCount > 0) {
    if (word & GW_CLONE_OWN_SKELETON) {
      CopySkeleton(source, options, loader);
    } else {
      UseBones(source->boneSlots);
      skeletonRoot = source->skeletonRoot;
      cloneFlags |= kCloneSharedBones;
    }
  }

  CopyMaterials(source, options, loader);

  vertexBuffer.CopyFrom(&source->vertexBuffer, options, loader);
  indexBuffer.CopyFrom(&source->indexBuffer, options, loader);
  // Bones pose the vertices from a bind pose: a clone with bones has one whatever its
  // source had.
  if (boneCount > 0 && !vertexBuffer.bindPoseCopyPresent) vertexBuffer.MakeBindPoseCopy();
}

void GWTriangleMesh::CopySkeleton(GWTriangleMesh* source, const GWCloneOptions* options,
                                  AssetFileLoadClass* loader) {
  AllocBones(source->boneCount);
  bonesResolved = source->bonesResolved;
  for (uint32_t b = 0; b < boneCount; ++b) {
    GWBone* from = source->Bone(b);
    if (!from) continue;
    // A bone of the name made since the registry was last emptied is taken as it is;
    // otherwise a new one copies the source bone. Either way it goes under the node of its
    // source's parent's name, found or made the same way.
    auto* bone = dynamic_cast<GWBone*>(FindRegisteredAsset(&GetAssetRegistry(), from->name.c_str()));
    const bool made = !bone;
    if (made && loader)
      bone = dynamic_cast<GWBone*>(loader->CreateAsset(from->name.c_str(), from->typeId, false, nullptr));
    if (!bone) continue;
    if (GWRef* sourceParent = from->parent) {
      const char* parentName = sourceParent->GetName();
      if (GWRef* parentNode = FindOrCreate(loader, parentName ? parentName : "", sourceParent->typeId))
        GWRef::AddChild(parentNode, bone);
    }
    if (made) bone->CopyFrom(from, options, loader);
    SetBone(b, bone);
    if (b == boneCount - 1) SetSkeletonRootFromBones();
  }
  if (GWNode* sourceRoot = source->skeletonRoot) {
    if (GWNode* root = GWNode::AsNode(FindRegisteredAsset(&GetAssetRegistry(), sourceRoot->name.c_str()))) {
      skeletonRoot = root;
      root->UpdateWorldTransform(nullptr);
    }
  }
}

void GWTriangleMesh::CopyMaterials(GWTriangleMesh* source, const GWCloneOptions* options,
                                   AssetFileLoadClass* loader) {
  const uint32_t word = options ? options->words[GW_CLONE_WORD_MESH] : 0;
  GWMaterialList* old = materialList;
  materialList = nullptr;
  GWMaterialList* from = source->materialList;
  if (!(word & GW_CLONE_OWN_MATERIALS)) {
    if (from) from->AddRef();
    materialList = from;
    cloneFlags |= kCloneSharedMaterials;
    GWRef::Release(old);
    return;
  }
  // A list of its own: the one held may be another mesh's.
  GWRef::Release(old);
  materialList = new GWMaterialList();
  if (!from) return;
  materialList->Resize(from->count);
  for (uint32_t i = 0; i < from->count; ++i) {
    GWMaterial* material = from->entries[i];
    if (!material) continue;
    // Without a loader the list's reference is the only one the copy has.
    GWRef* made = loader ? loader->CreateAsset(material->GetName() ? material->GetName() : "",
                                               material->typeId, true, nullptr)
                         : NewMaterial(material->typeId);
    auto* own = dynamic_cast<GWMaterial*>(made);
    if (!own) {
      // A kind nothing can make (the loader has shown its box): the section keeps its
      // source's material rather than nothing to draw with.
      if (!loader) GWRef::Release(made);
      materialList->SetEntry(i, material);
      continue;
    }
    own->CopyFrom(material, options, loader);
    materialList->SetEntry(i, own);
    if (!loader) GWRef::Release(own);
  }
}

}  // namespace GlimmerwickGfx

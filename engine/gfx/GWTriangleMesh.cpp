// Triangle meshes: ownership of sections, materials, bones and modifiers.
#include "engine/gfx/GWTriangleMesh.h"

#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWVertexStreamModifier.h"

namespace GlimmerwickGfx {

GWTriangleMesh::GWTriangleMesh() : GWEntity(GW_TYPE_TRIANGLE_MESH), materialList(new GWMaterialList()) {
  name = "Mesh";
}

GWTriangleMesh::~GWTriangleMesh() {
  GWRef::Release(materialList);
  materialList = nullptr;
  for (GWVertexStreamModifier*& m : streamModifiers) {
    GWRef::Release(m);
    m = nullptr;
  }
  if (bones && !(cloneFlags & kCloneSharedBones)) {
    for (uint32_t b = 0; b < boneCount; ++b) GWRef::Release(bones[b]);
    delete[] bones;
  }
  bones = nullptr;
  ReleaseSections();
}

void GWTriangleMesh::ReleaseSections() {
  for (uint32_t i = 0; i < sectionCount; ++i) GWRef::Release(sections[i]);
  delete[] sections;
  sections = nullptr;
  sectionCount = 0;
}

void GWTriangleMesh::AllocSections(uint32_t n) {
  ReleaseSections();
  sections = n ? new GWMeshSection*[n] : nullptr;
  for (uint32_t i = 0; i < n; ++i) sections[i] = new GWMeshSection();
  sectionCount = n;
}

void GWTriangleMesh::SetStreamModifier(int i, GWVertexStreamModifier* modifier) {
  if (i < 0 || i >= kStreamModifiers) return;
  if (modifier) modifier->AddRef();
  GWRef::Release(streamModifiers[i]);
  streamModifiers[i] = modifier;
}

}  // namespace GlimmerwickGfx

// Material lists: entries held with references.
#include "engine/gfx/GWMaterialList.h"

#include "engine/gfx/GWMaterial.h"

namespace GlimmerwickGfx {

GWMaterialList::GWMaterialList() : GWRef(GW_TYPE_MATERIAL_LIST) {}

GWMaterialList::~GWMaterialList() {
  for (uint32_t i = 0; i < count; ++i) GWRef::Release(entries[i]);
  delete[] entries;
}

void GWMaterialList::Resize(uint32_t n) {
  delete[] entries;
  entries = n ? new GWMaterial*[n]() : nullptr;
  count = n;
}

void GWMaterialList::SetEntry(uint32_t i, GWMaterial* material) {
  if (i >= count) return;
  if (material) material->AddRef();
  GWRef::Release(entries[i]);
  entries[i] = material;
}

}  // namespace GlimmerwickGfx

// Material lists: entries held with references.
#include "engine/gfx/GWMaterialList.h"

#include "engine/gfx/GWMaterial.h"

namespace GlimmerwickGfx {

// Owns an array of material pointers with one reference per filled entry. Changes of size go
// through Resize, so emptying is a resize to zero and copying is a resize followed by SetEntry.
GWMaterialList::GWMaterialList() : GWRef(GW_TYPE_MATERIAL_LIST) {}

GWMaterialList::~GWMaterialList() { ReleaseData(); }

void GWMaterialList::ReleaseData() { Resize(0); }

void GWMaterialList::Resize(uint32_t n) {
  // Unhooked first: a material's release must not find the list half taken apart.
  GWMaterial** old = entries;
  const uint32_t oldCount = count;
  entries = n ? new GWMaterial*[n]() : nullptr;
  count = n;
  for (uint32_t i = 0; i < oldCount; ++i) GWRef::Release(old[i]);
  delete[] old;
}

void GWMaterialList::SetEntry(uint32_t i, GWMaterial* material) {
  if (i >= count) return;
  // Referencing first keeps a material alive when it replaces itself and this list holds its last
  // reference.
  if (material) material->AddRef();
  GWRef::Release(entries[i]);
  entries[i] = material;
}

void GWMaterialList::CopyFrom(GWRef* sourceRef, const GWCloneOptions* options, AssetFileLoadClass* loader) {
  GWRef::CopyFrom(sourceRef, options, loader);
  auto* source = dynamic_cast<GWMaterialList*>(sourceRef);
  // Copying from itself stops here, since Resize would drop the entries before they were read.
  if (!source || source == this) return;
  Resize(source->count);
  for (uint32_t i = 0; i < count; ++i) SetEntry(i, source->entries[i]);
}

}  // namespace GlimmerwickGfx

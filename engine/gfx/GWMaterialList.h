// A mesh's materials, one entry per section (entries may be none), each held with a
// reference.
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWMaterial;

class GWMaterialList : public GWRef {
 public:
  GWMaterialList();
  // Releases the entries and frees the array.
  ~GWMaterialList() override;

  // Releases the entries and frees the array: the list is empty.
  void ReleaseData() override;
  // Only from another list: the same materials in the same entries, each with a reference
  // of this list's own.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;

  // Makes n empty entries. The entries it replaces are released: a list resized over
  // materials it holds must not keep them alive for ever.
  void Resize(uint32_t n);
  // Replaces entry i (the new material referenced before the old one is released).
  void SetEntry(uint32_t i, GWMaterial* material);
  GWMaterial* Entry(uint32_t i) const { return i < count ? entries[i] : nullptr; }

  GWMaterial** entries = nullptr;
  uint32_t count = 0;
};

}  // namespace GlimmerwickGfx

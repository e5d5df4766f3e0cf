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

  // Frees the entry array (without releasing its entries) and makes n empty entries.
  void Resize(uint32_t n);
  // Replaces entry i (the new material referenced before the old one is released).
  void SetEntry(uint32_t i, GWMaterial* material);
  GWMaterial* Entry(uint32_t i) const { return i < count ? entries[i] : nullptr; }

  GWMaterial** entries = nullptr;
  uint32_t count = 0;
};

}  // namespace GlimmerwickGfx

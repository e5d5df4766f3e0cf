// Mesh sections: ownership of the palette and the chain.
#include "engine/gfx/GWMeshSection.h"

#include <cstring>

namespace GlimmerwickGfx {

GWMeshSection::GWMeshSection() : GWRef(GW_TYPE_MESH_SECTION) {}

GWMeshSection::~GWMeshSection() { ReleaseData(); }

void GWMeshSection::ReleaseData() {
  delete[] bonePalette;
  bonePalette = nullptr;
  paletteCount = 0;
  // The chain is deleted link by link, not by recursion, so a long one cannot exhaust the stack.
  GWMeshSection* s = next;
  next = nullptr;
  while (s) {
    GWMeshSection* following = s->next;
    s->next = nullptr;
    delete s;
    s = following;
  }
}

void GWMeshSection::SetPalette(const uint8_t* entries, uint32_t n) {
  delete[] bonePalette;
  bonePalette = nullptr;
  paletteCount = 0;
  if (n == 0 || !entries) return;
  bonePalette = new uint8_t[n];
  std::memcpy(bonePalette, entries, n);
  paletteCount = n;
}

}  // namespace GlimmerwickGfx

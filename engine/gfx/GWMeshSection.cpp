// Mesh sections: ownership of the palette and the chain.
#include "engine/gfx/GWMeshSection.h"

namespace GlimmerwickGfx {

GWMeshSection::GWMeshSection() : GWRef(GW_TYPE_MESH_SECTION) {}

GWMeshSection::~GWMeshSection() {
  delete[] bonePalette;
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

}  // namespace GlimmerwickGfx

// One index range of a mesh, drawn with one material, carrying the bone palette that its
// skinning uses; further sections may be chained behind it (drawn right after it with the
// same material).
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWMeshSection : public GWRef {
 public:
  GWMeshSection();
  // Frees the palette and deletes the chained sections.
  ~GWMeshSection() override;

  // Frees the palette and deletes the chained sections.
  void ReleaseData() override;
  // Replaces the palette by a copy of n entries.
  void SetPalette(const uint8_t* entries, uint32_t n);

  uint32_t primitiveMode = 0xFFFF;  // GL primitive; 0xFFFF until set
  uint8_t* bonePalette = nullptr;   // indices into the mesh's bones
  uint32_t paletteCount = 0;
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  uint32_t firstVertex = 0;  // the vertices [first, end) that skinning transforms
  uint32_t endVertex = 0;
  GWVector3 boundsMinimum;
  GWVector3 boundsMaximum;
  GWMeshSection* next = nullptr;  // owned
};

}  // namespace GlimmerwickGfx

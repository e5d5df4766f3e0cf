// The layout of the renderer's 2D batch, shared by everything that draws quads through it
// (sprites, text panels, the glyphs of fonts, particles): 32-byte vertices of a position
// (x, y, z at byte 0) and texture coordinates (u, v at byte 12), and the strip indices
// that join quads into one triangle strip.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

constexpr uint32_t kGW2DBatchQuads = 256;
constexpr uint32_t kGW2DBatchVertices = 1536;
constexpr uint32_t kGW2DBatchIndices = 1536;
constexpr uint32_t kGW2DBatchStride = 32;

// Fills the strip indices of `quads` quads: quad 0 is 0, 1, 2, 3, 3; every further quad q
// is 4q, 4q, 4q+1, 4q+2, 4q+3, 4q+3. Drawing n quads takes the first 6n - 1.
void GWFillQuadStripIndices(uint16_t* out, uint32_t quads);

// One corner of a quad in the 2D plane: its position (x, z; y is always 1) and its
// texture coordinates.
struct GW2DCorner {
  float x = 0.0f;
  float z = 0.0f;
  float u = 0.0f;
  float v = 0.0f;
};

// Writes the four corners, in strip order, as quad `index` of a batch's vertices.
void GWWrite2DQuad(uint8_t* vertices, uint32_t index, const GW2DCorner corners[4]);

}  // namespace GlimmerwickGfx

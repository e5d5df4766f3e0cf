// Colour picking: the 10 x 10 box around the pointer, cleared, drawn flat in pick colours,
// read back and cleared again.
#include <algorithm>
#include <cstring>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWGLDispatch.h"

namespace GlimmerwickGfx {

void GWBaseRenderer::PickOrigin(int& x, int& y) const {
  x = std::max(0, static_cast<int>(pickX - 5.0f));
  y = std::max(0, static_cast<int>(pickY - 5.0f));
}

bool GWBaseRenderer::BeginPick(float x, float y) {
  GWGLDispatch& gl = GWGL();
  pickX = x;
  pickY = y;
  int px, py;
  PickOrigin(px, py);
  SetScissorTest(true);
  gl.Scissor(px, py, kPickSize, kPickSize);
  pickBoxOn_ = true;
  clipped_ = false;
  gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  SetDepthWrite(true);
  SetDither(false);
  SetDepthTest(true);
  SetDepthFunc(GL_LEQUAL);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  std::memset(pickBuffer, 0, sizeof(pickBuffer));
  return true;
}

void GWBaseRenderer::ReadPickPixels() {
  int px, py;
  PickOrigin(px, py);
  GWGL().ReadPixels(px, py, kPickSize, kPickSize, GL_RGBA, GL_UNSIGNED_BYTE, pickBuffer);
}

bool GWBaseRenderer::AnyPixelPicked() const {
  for (uint8_t b : pickBuffer)
    if (b) return true;
  return false;
}

bool GWBaseRenderer::IsColourPicked(uint8_t r, uint8_t g, uint8_t b) const {
  for (int i = 0; i < kPickSize * kPickSize; ++i) {
    const uint8_t* p = pickBuffer + 4 * i;
    if (p[0] == r && p[1] == g && p[2] == b) return true;
  }
  return false;
}

void GWBaseRenderer::EndPick() {
  GWGLDispatch& gl = GWGL();
  SetDepthWrite(true);
  SetDither(true);
  SetDepthTest(true);
  SetDepthFunc(GL_LEQUAL);
  // Still inside the pick box: the flat colours go before the real frame is drawn.
  EndClip();
  gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pickBoxOn_ = false;
  SetScissorTest(false);
  ApplyViewport();
}

}  // namespace GlimmerwickGfx

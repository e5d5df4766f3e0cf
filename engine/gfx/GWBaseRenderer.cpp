// The renderer's state cache, picture geometry, frame clear and colour picking.
#include "engine/gfx/GWBaseRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/GWGLDispatch.h"

namespace GlimmerwickGfx {

// Set by ApplyPictureGeometry when the viewport is smaller than the display (fonts read it).
bool g_PictureScaled = false;

GWPictureGeometry GWComputePictureGeometry(uint32_t W, uint32_t H, uint32_t LW, uint32_t LH, float U) {
  GWPictureGeometry g;
  const float aL = static_cast<float>(LW) / static_cast<float>(LH);
  const float aD = static_cast<float>(W) / static_cast<float>(H);
  float s, vw, vh;
  if (aD < aL) {
    s = static_cast<float>(W) / static_cast<float>(LW);
    vw = static_cast<float>(W);
    vh = static_cast<float>(W) / aL;
  } else {
    s = static_cast<float>(H) / static_cast<float>(LH);
    vh = static_cast<float>(H);
    vw = aL * static_cast<float>(H);
  }
  g.offsetX = (static_cast<float>(W) - vw) * 0.5f;
  g.offsetY = (static_cast<float>(H) - vh) * 0.5f;
  g.viewportWidth = static_cast<uint32_t>(vw);
  g.viewportHeight = static_cast<uint32_t>(vh);
  g.scaled = g.viewportWidth != W || g.viewportHeight != H;
  g.unitFactor = U / s;
  return g;
}

bool GWExtensionListHas(const char* list, const char* name) {
  if (!list || !name || !*name) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    // Only a whole word counts: parts of longer names are passed over.
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[n] == '\0' || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

GWBlendChoice GWChooseBlend(uint32_t flags, bool transparent) {
  constexpr uint32_t kAdditive = 0x2;
  constexpr uint32_t kPremultiplied = 0x4;
  GWBlendChoice c;
  if (flags & kAdditive) {
    c.on = true;
    c.source = transparent ? GL_SRC_ALPHA : GL_ONE;
    c.destination = GL_ONE;
  } else if (transparent) {
    c.on = true;
    c.source = (flags & kPremultiplied) ? GL_ONE : GL_SRC_ALPHA;
    c.destination = GL_ONE_MINUS_SRC_ALPHA;
  }
  return c;
}

void GWFillQuadStripIndices(uint16_t* out, uint32_t quads) {
  uint32_t i = 0;
  for (uint32_t q = 0; q < quads; ++q) {
    const uint16_t v = static_cast<uint16_t>(4 * q);
    // Every quad after the first repeats its first index, and every quad repeats its
    // last: the degenerate triangles between them draw nothing.
    if (q > 0) out[i++] = v;
    out[i++] = v;
    out[i++] = static_cast<uint16_t>(v + 1);
    out[i++] = static_cast<uint16_t>(v + 2);
    out[i++] = static_cast<uint16_t>(v + 3);
    out[i++] = static_cast<uint16_t>(v + 3);
  }
}

GWBaseRenderer::GWBaseRenderer() = default;
GWBaseRenderer::~GWBaseRenderer() = default;

void GWBaseRenderer::ApplyPictureGeometry(uint32_t W, uint32_t H, uint32_t LW, uint32_t LH, float U) {
  const GWPictureGeometry g = GWComputePictureGeometry(W, H, LW, LH, U);
  viewportOffsetX = g.offsetX;
  viewportOffsetY = g.offsetY;
  viewportWidth = g.viewportWidth;
  viewportHeight = g.viewportHeight;
  viewportAspect = static_cast<float>(g.viewportWidth) / static_cast<float>(g.viewportHeight);
  unitFactor = g.unitFactor;
  g_PictureScaled = g.scaled;
  displayWidth = W;
  displayHeight = H;
  bitsPerPixel = 32;
  halfExtent2DX = static_cast<float>(viewportWidth) * 0.5f;
  halfExtent2DY = static_cast<float>(viewportHeight) * 0.5f;
  farLimit2DX = (static_cast<float>(viewportWidth) + viewportOffsetX) * unitFactor;
  farLimit2DY = (static_cast<float>(viewportHeight) + viewportOffsetY) * unitFactor;
}

void GWBaseRenderer::InitDrawing() {
  GWGLDispatch& gl = GWGL();
  // Nothing GL holds is known yet: every state below is written and recorded.
  setMask = 0;
  matrixMode = 0;
  scissorKnown = 0;

  gl.ShadeModel(GL_SMOOTH);
  gl.ClearDepth(1.0);
  for (float& c : currentColour) c = 1.0f;
  SetLighting(false);

  // A group's first set writes all of it, so its other members are given first.
  cullFace = GL_FRONT;
  SetCulling(true);

  depthFunc = GL_LEQUAL;
  SetDepthTest(true);
  SetDepthWrite(true);

  alphaFunc = GL_ALWAYS;
  alphaRef = 0.0f;
  SetAlphaTest(false);

  blendSource = blendSourceAlpha = GL_SRC_ALPHA;
  blendDestination = blendDestinationAlpha = GL_ONE_MINUS_SRC_ALPHA;
  SetBlend(false);

  SetDither(true);
  SetFrontFace(GL_CCW);
  SetNormalise(false);

  ApplyViewport();
  gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

  for (uint32_t mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    SetMatrixMode(mode);
    gl.LoadIdentity();
  }

  gl.Disable(GL_TEXTURE_2D);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  SetColourMask(true, true, true, true);
}

void GWBaseRenderer::ApplyViewport() {
  GWGL().Viewport(static_cast<GLint>(viewportOffsetX), static_cast<GLint>(viewportOffsetY),
                  static_cast<GLsizei>(viewportWidth), static_cast<GLsizei>(viewportHeight));
}

void GWBaseRenderer::BeginFrame(const float c[4]) {
  GWGLDispatch& gl = GWGL();
  SetDepthWrite(true);
  SetDepthTest(true);
  SetDepthFunc(GL_LEQUAL);
  // A pass that ended with a clip rectangle on must not narrow the clear.
  SetScissorTest(false);
  const GLbitfield all = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  const bool bars = displayWidth > viewportWidth || displayHeight > viewportHeight;
  if (!bars) {
    gl.ClearColor(c[0], c[1], c[2], c[3]);
    gl.Clear(all);
    return;
  }
  // The bars beside a letterboxed picture stay black; the picture gets the colour.
  gl.ClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  gl.Clear(all);
  SetScissorTest(true);
  gl.Scissor(static_cast<GLint>(viewportOffsetX), static_cast<GLint>(viewportOffsetY),
             static_cast<GLsizei>(viewportWidth), static_cast<GLsizei>(viewportHeight));
  gl.ClearColor(c[0], c[1], c[2], c[3]);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  SetScissorTest(false);
}

void GWBaseRenderer::WriteCap(uint32_t cap, bool on) {
  if (on)
    GWGL().Enable(cap);
  else
    GWGL().Disable(cap);
}

// Each setter: when its group was never set, write every member of the group (so the
// cache holds nothing GL does not); otherwise call GL only for a value that differs.

void GWBaseRenderer::SetBlend(bool on) {
  if (!(setMask & kStateBlend)) {
    WriteCap(GL_BLEND, on);
    GWGL().BlendFunc(blendSource, blendDestination);
    setMask |= kStateBlend;
  } else if (blend != on) {
    WriteCap(GL_BLEND, on);
  }
  blend = on ? 1 : 0;
}

void GWBaseRenderer::SetBlendFunc(uint32_t source, uint32_t destination) {
  if (!(setMask & kStateBlend)) {
    WriteCap(GL_BLEND, blend != 0);
    GWGL().BlendFunc(source, destination);
    setMask |= kStateBlend;
  } else if (blendSource != source || blendDestination != destination) {
    GWGL().BlendFunc(source, destination);
  }
  // glBlendFunc sets colour and alpha alike.
  blendSource = blendSourceAlpha = source;
  blendDestination = blendDestinationAlpha = destination;
}

void GWBaseRenderer::SetAlphaTest(bool on) {
  if (!(setMask & kStateAlphaTest)) {
    WriteCap(GL_ALPHA_TEST, on);
    GWGL().AlphaFunc(alphaFunc, alphaRef);
    setMask |= kStateAlphaTest;
  } else if (alphaTest != on) {
    WriteCap(GL_ALPHA_TEST, on);
  }
  alphaTest = on ? 1 : 0;
}

void GWBaseRenderer::SetAlphaFunc(uint32_t function, float reference) {
  if (!(setMask & kStateAlphaTest)) {
    WriteCap(GL_ALPHA_TEST, alphaTest != 0);
    GWGL().AlphaFunc(function, reference);
    setMask |= kStateAlphaTest;
  } else if (alphaFunc != function || alphaRef != reference) {
    GWGL().AlphaFunc(function, reference);
  }
  alphaFunc = function;
  alphaRef = reference;
}

void GWBaseRenderer::SetDepthTest(bool on) {
  if (!(setMask & kStateDepthTest)) {
    WriteCap(GL_DEPTH_TEST, on);
    GWGL().DepthFunc(depthFunc);
    setMask |= kStateDepthTest;
  } else if (depthTest != on) {
    WriteCap(GL_DEPTH_TEST, on);
  }
  depthTest = on ? 1 : 0;
}

void GWBaseRenderer::SetDepthFunc(uint32_t function) {
  if (!(setMask & kStateDepthTest)) {
    WriteCap(GL_DEPTH_TEST, depthTest != 0);
    GWGL().DepthFunc(function);
    setMask |= kStateDepthTest;
  } else if (depthFunc != function) {
    GWGL().DepthFunc(function);
  }
  depthFunc = function;
}

void GWBaseRenderer::SetDepthWrite(bool on) {
  if (!(setMask & kStateDepthWrite) || depthWrite != on) {
    GWGL().DepthMask(on ? GL_TRUE : GL_FALSE);
    setMask |= kStateDepthWrite;
  }
  depthWrite = on ? 1 : 0;
}

void GWBaseRenderer::SetCulling(bool on) {
  if (!(setMask & kStateCulling)) {
    WriteCap(GL_CULL_FACE, on);
    GWGL().CullFace(cullFace);
    setMask |= kStateCulling;
  } else if (culling != on) {
    WriteCap(GL_CULL_FACE, on);
  }
  culling = on ? 1 : 0;
}

void GWBaseRenderer::SetCullFace(uint32_t face) {
  if (!(setMask & kStateCulling)) {
    WriteCap(GL_CULL_FACE, culling != 0);
    GWGL().CullFace(face);
    setMask |= kStateCulling;
  } else if (cullFace != face) {
    GWGL().CullFace(face);
  }
  cullFace = face;
}

void GWBaseRenderer::SetFrontFace(uint32_t winding) {
  if (!(setMask & kStateFrontFace) || frontFace != winding) {
    GWGL().FrontFace(winding);
    setMask |= kStateFrontFace;
  }
  frontFace = winding;
}

void GWBaseRenderer::SetPolygonOffset(bool on, float factor, float units) {
  const bool known = (setMask & kStatePolygonOffset) != 0;
  if (!known || polygonOffset != on) WriteCap(GL_POLYGON_OFFSET_FILL, on);
  if (!known || polygonOffsetFactor != factor || polygonOffsetUnits != units) GWGL().PolygonOffset(factor, units);
  polygonOffset = on ? 1 : 0;
  polygonOffsetFactor = factor;
  polygonOffsetUnits = units;
  setMask |= kStatePolygonOffset;
}

void GWBaseRenderer::SetColourMask(bool r, bool g, bool b, bool a) {
  const uint8_t want[4] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                           static_cast<uint8_t>(a)};
  if (!(setMask & kStateColourMask) || std::memcmp(want, colourMask, 4) != 0) {
    GWGL().ColorMask(r, g, b, a);
    setMask |= kStateColourMask;
  }
  std::memcpy(colourMask, want, 4);
}

void GWBaseRenderer::SetLighting(bool on) {
  if (!(setMask & kStateLighting) || lighting != on) {
    WriteCap(GL_LIGHTING, on);
    setMask |= kStateLighting;
  }
  lighting = on ? 1 : 0;
}

void GWBaseRenderer::SetNormalise(bool on) {
  if (!(setMask & kStateNormalise) || normalise != on) {
    WriteCap(GL_NORMALIZE, on);
    setMask |= kStateNormalise;
  }
  normalise = on ? 1 : 0;
}

void GWBaseRenderer::SetDither(bool on) {
  if (!(setMask & kStateDither) || dither != on) {
    WriteCap(GL_DITHER, on);
    setMask |= kStateDither;
  }
  dither = on ? 1 : 0;
}

void GWBaseRenderer::SetMatrixMode(uint32_t mode) {
  if (matrixMode != mode) {
    GWGL().MatrixMode(mode);
    matrixMode = mode;
  }
}

void GWBaseRenderer::SetScissorTest(bool on) {
  if (!scissorKnown || scissorTest != on) {
    WriteCap(GL_SCISSOR_TEST, on);
    scissorKnown = 1;
  }
  scissorTest = on ? 1 : 0;
}

void GWBaseRenderer::SetColour(const float c[4]) {
  GWGL().Color4f(c[0], c[1], c[2], c[3]);
  std::memcpy(currentColour, c, sizeof(currentColour));
}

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
  gl.ClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  SetScissorTest(false);
  ApplyViewport();
}

}  // namespace GlimmerwickGfx

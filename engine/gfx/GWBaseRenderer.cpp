// The renderer's state cache, picture geometry, frame clear, materials, models and sections,
// the batched 2D pass, and colour picking.
#include "engine/gfx/GWBaseRenderer.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifier.h"

namespace GlimmerwickGfx {

namespace {
GWBaseRenderer* g_Active = nullptr;
// Bytes a vertex of the sprite batch.
constexpr uint32_t kBatchStride = 32;

bool PickTest(uint8_t r, uint8_t g, uint8_t b) { return g_Active && g_Active->IsColourPicked(r, g, b); }
}  // namespace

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

GWBaseRenderer::GWBaseRenderer() {
  g_Active = this;
  GWEntity::SetPickTest(PickTest);
  spriteMaterial = new GWFixedMaterial();
  spriteMaterial->name = "___Sprite2DMaterial";
  spriteMaterial->materialFlags |= GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
}

GWBaseRenderer::~GWBaseRenderer() {
  GWRef::Release(camera3D);
  GWRef::Release(camera2D);
  camera3D = camera2D = currentCamera = nullptr;
  GWRef::Release(spriteMaterial);
  spriteMaterial = nullptr;
  if (g_Active == this) g_Active = nullptr;
}

GWBaseRenderer* GWBaseRenderer::Active() { return g_Active; }

void GWBaseRenderer::ForgetBuffer(const void* buffer) {
  if (!g_Active || !buffer) return;
  if (g_Active->boundVertexBuffer == buffer) g_Active->boundVertexBuffer = nullptr;
  if (g_Active->boundIndexBuffer == buffer) g_Active->boundIndexBuffer = nullptr;
}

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

  CreateBatchBuffers();
  CreateCameras();

  gl.Disable(GL_TEXTURE_2D);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  boundTexture = nullptr;
  boundTextureKnown = 0;
  clientArrays = 0;
  boundVertexBuffer = nullptr;
  boundIndexBuffer = nullptr;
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

void GWBaseRenderer::CreateBatchBuffers() {
  if (vertexBuffer2D.data) return;
  if (!vertexBuffer2D.Allocate(kGW2DBatchVertices, kBatchStride) || !indexBuffer2D.Allocate(kGW2DBatchIndices))
    return;
  vertexBuffer2D.SetAttribute(0, 0, 3, GL_FLOAT);
  vertexBuffer2D.SetAttribute(5, 12, 2, GL_FLOAT);
  GWFillQuadStripIndices(indexBuffer2D.data, kGW2DBatchQuads);
}

void GWBaseRenderer::CreateCameras() {
  GWRef::Release(camera3D);
  GWRef::Release(camera2D);
  const float vw = static_cast<float>(viewportWidth);
  const float vh = static_cast<float>(viewportHeight);
  const float aspect = vw / vh;

  camera3D = new GWCamera();
  camera3D->aspect = aspect;
  camera3D->nearPlane = 1.0f;
  camera3D->farPlane = 2800.0f;
  GWCamera::FitFieldOfView(camera3D, vw, vh);
  GWCamera::UpdateViewMatrix(camera3D);
  currentCamera = camera3D;

  // The 2D plane is X-Z seen along +Y: x grows to the right from 0, z upwards, with the
  // layout's top edge at z = 0.
  camera2D = new GWCamera();
  GWCamera::SetProjectionType(camera2D, GW_PROJECTION_ORTHOGRAPHIC);
  camera2D->aspect = aspect;
  camera2D->nearPlane = -8000.0f;
  camera2D->farPlane = 8000.0f;
  const float halfX = vw / 2.0f * unitFactor;
  const float halfZ = vh / 2.0f * unitFactor;
  GWCamera::ZoomOrthographic(camera2D, halfX);
  GWNode::LookAt(camera2D, GWVector3(halfX, 0.0f, -halfZ), GWVector3(halfX, unitFactor, -halfZ),
                 GWVector3(0.0f, 0.0f, 1.0f));
  GWCamera::UpdateViewMatrix(camera2D);
}

void GWBaseRenderer::UpdateCamera() {
  if (camera2D) GWCamera::UpdateViewMatrix(camera2D);
}

void GWBaseRenderer::BindTexture(GWTexture* texture) {
  if (boundTextureKnown && texture == boundTexture) return;
  GWGLDispatch& gl = GWGL();
  if (!texture) {
    gl.Disable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, 0);
  } else {
    gl.Enable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, texture->glName);
  }
  boundTexture = texture;
  boundTextureKnown = 1;
}

void GWBaseRenderer::DeleteTexture(GWTexture* texture) {
  GWGLDispatch& gl = GWGL();
  if (boundTexture || !boundTextureKnown) {
    gl.Disable(GL_TEXTURE_2D);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    boundTexture = nullptr;
    boundTextureKnown = 1;
  }
  if (texture && texture->glName) {
    gl.DeleteTextures(1, &texture->glName);
    texture->glName = 0;
  }
}

void GWBaseRenderer::ApplyMaterial(GWMaterial* material) {
  if (!material || material->typeId != GW_TYPE_FIXED_MATERIAL) return;
  GWFixedMaterial* m = static_cast<GWFixedMaterial*>(material);
  GWGLDispatch& gl = GWGL();
  const uint32_t F = m->materialFlags;

  const GWBlendChoice blendChoice = GWChooseBlend(F, m->IsTransparent());
  SetBlend(blendChoice.on);
  if (blendChoice.on) SetBlendFunc(blendChoice.source, blendChoice.destination);
  float colour[4];
  m->GetDiffuseColour(colour);
  SetColour(colour);

  BindTexture(m->CurrentTexture());
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

  // Polygon offset and the depth test are given to GL every time; the cache still
  // records them.
  if (F & GW_MATERIAL_POLYGON_OFFSET) {
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    gl.PolygonOffset(m->polygonOffsetFactor, m->polygonOffsetUnits);
    polygonOffset = 1;
    polygonOffsetFactor = m->polygonOffsetFactor;
    polygonOffsetUnits = m->polygonOffsetUnits;
    setMask |= kStatePolygonOffset;
  } else {
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    polygonOffset = 0;
  }

  if (F & GW_MATERIAL_NO_DEPTH_WRITE) {
    SetDepthWrite(false);
  } else {
    gl.DepthMask(GL_TRUE);
    depthWrite = 1;
    setMask |= kStateDepthWrite;
  }

  if (F & GW_MATERIAL_NO_DEPTH_TEST) {
    gl.Disable(GL_DEPTH_TEST);
    depthTest = 0;
  } else {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    depthTest = 1;
    depthFunc = GL_LEQUAL;
    setMask |= kStateDepthTest;
  }

  if (F & GW_MATERIAL_TWO_SIDED) {
    SetCulling(false);
  } else {
    SetCullFace(GL_FRONT);
    SetCulling(true);
  }
}

void GWBaseRenderer::PushModelMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_MODELVIEW);
  GWGL().PushMatrix();
  // The row-vector layout in memory is the column layout GL expects.
  GWGL().MultMatrixf(matrix.m);
  ++modelMatrixDepth;
}

void GWBaseRenderer::PopModelMatrix() {
  if (modelMatrixDepth == 0) return;
  SetMatrixMode(GL_MODELVIEW);
  GWGL().PopMatrix();
  --modelMatrixDepth;
}

void GWBaseRenderer::LoadModelViewMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_MODELVIEW);
  GWGL().LoadMatrixf(matrix.m);
}

void GWBaseRenderer::LoadProjectionMatrix(const GWMatrix44& matrix) {
  SetMatrixMode(GL_PROJECTION);
  GWGL().LoadMatrixf(matrix.m);
}

void GWBaseRenderer::SetColourBytes(uint8_t r, uint8_t g, uint8_t b) {
  GWGL().Color4ub(r, g, b, 255);
  currentColour[0] = r / 255.0f;
  currentColour[1] = g / 255.0f;
  currentColour[2] = b / 255.0f;
  currentColour[3] = 1.0f;
}

void GWBaseRenderer::SetClientArrays(uint32_t mask) {
  static const struct {
    uint32_t bit;
    GLenum array;
  } kArrays[] = {{GW_ARRAY_VERTEX, GL_VERTEX_ARRAY},
                 {GW_ARRAY_NORMAL, GL_NORMAL_ARRAY},
                 {GW_ARRAY_COLOUR, GL_COLOR_ARRAY},
                 {GW_ARRAY_TEXCOORD, GL_TEXTURE_COORD_ARRAY}};
  for (const auto& a : kArrays)
    if ((clientArrays & a.bit) && !(mask & a.bit)) GWGL().DisableClientState(a.array);
  for (const auto& a : kArrays)
    if ((mask & a.bit) && !(clientArrays & a.bit)) GWGL().EnableClientState(a.array);
  clientArrays = mask & (GW_ARRAY_VERTEX | GW_ARRAY_NORMAL | GW_ARRAY_COLOUR | GW_ARRAY_TEXCOORD);
}

void GWBaseRenderer::BindVertexBuffer(GWVertexBuffer* buffer) {
  if (!buffer || buffer == boundVertexBuffer) return;
  GWGLDispatch& gl = GWGL();
  const uint32_t mask = buffer->attributeMask;
  SetClientArrays(mask);
  const GLsizei stride = static_cast<GLsizei>(buffer->stride);
  const uint8_t* data = buffer->data;
  const GWVertexAttribute* f = buffer->format;
  // Positions always start the vertex.
  if (mask & GW_ARRAY_VERTEX) gl.VertexPointer(f[0].count, f[0].type, stride, data);
  if (mask & GW_ARRAY_NORMAL) gl.NormalPointer(f[3].type, stride, data + f[3].offset);
  if (mask & GW_ARRAY_COLOUR) gl.ColorPointer(f[10].count, f[10].type, stride, data + f[10].offset);
  if (mask & GW_ARRAY_TEXCOORD) gl.TexCoordPointer(f[5].count, f[5].type, stride, data + f[5].offset);
  boundVertexBuffer = buffer;
}

void GWBaseRenderer::BeginModel(GWTriangleModel* model) {
  if (!model || !model->mesh) return;
  if (picking && !(model->entityFlags & GW_ENTITY_PICKABLE)) return;
  model->drawFlags |= GW_MODEL_DRAWN;
  // Skinning leaves world positions in the vertices: the model's own matrix would place
  // the skin a second time (it already follows the skeleton root).
  static const GWMatrix44 kIdentity;
  PushModelMatrix(model->mesh->IsSkinned() ? kIdentity : model->worldMatrix);
  boundIndexBuffer = &model->mesh->indexBuffer;
  BindVertexBuffer(&model->mesh->vertexBuffer);
}

void GWBaseRenderer::DrawSection(GWTriangleModel* model, uint32_t i, bool p) {
  if (!model || !model->mesh) return;
  GWTriangleMesh* mesh = model->mesh;
  GWMeshSection* section = mesh->Section(i);
  // A mesh without vertices would have GL read its arrays from nowhere.
  if (!section || !boundIndexBuffer || !boundIndexBuffer->data || !mesh->vertexBuffer.data) return;
  const bool flat = picking && p;
  if (!flat) {
    ApplyMaterial(mesh->materialList ? mesh->materialList->Entry(i) : nullptr);
  } else {
    if (!(model->entityFlags & GW_ENTITY_PICKABLE)) return;
    SetBlend(false);
    BindTexture(nullptr);
    SetColourBytes(model->pickColour[0], model->pickColour[1], model->pickColour[2]);
  }
  for (GWMeshSection* s = section; s; s = s->next) {
    // An index range past the end of the buffer would have GL read beyond it.
    if (uint64_t{s->firstIndex} + s->indexCount > boundIndexBuffer->indexCount) continue;
    const uint32_t depth = modelMatrixDepth;
    for (GWVertexStreamModifier* m : mesh->streamModifiers) {
      if (!m) break;
      m->Apply(mesh, s, i);
    }
    GWGL().DrawElements(s->primitiveMode, static_cast<GLsizei>(s->indexCount), GL_UNSIGNED_SHORT,
                        boundIndexBuffer->data + s->firstIndex);
    if (flat) {
      // No after-draw step in a picking pass, so what the modifiers pushed (a one-bone
      // mesh's bone matrix) is taken off here: otherwise every pass would leave a matrix
      // on the stack and the model's own pop would take the wrong one.
      while (modelMatrixDepth > depth) PopModelMatrix();
      continue;
    }
    for (GWVertexStreamModifier* m : mesh->streamModifiers) {
      if (!m) break;
      m->AfterDraw(mesh, s, i);
    }
  }
}

bool GWBaseRenderer::Begin3D() {
  SetDepthWrite(true);
  SetDepthTest(true);
  SetDepthFunc(GL_LEQUAL);
  SetFrontFace(GL_CCW);
  if (currentCamera) {
    GWCamera::UpdateViewMatrix(currentCamera);
    LoadProjectionMatrix(currentCamera->projection);
    LoadModelViewMatrix(currentCamera->view);
  }
  return true;
}

void GWBaseRenderer::Begin2D() {
  SetFrontFace(GL_CW);
  SetClientArrays(GW_ARRAY_VERTEX | GW_ARRAY_TEXCOORD);
  boundIndexBuffer = &indexBuffer2D;
  if (camera2D) {
    LoadProjectionMatrix(camera2D->projection);
    LoadModelViewMatrix(camera2D->view);
  }
}

// The quads written since the last draw, and what they share.
struct GWBaseRenderer::Batch {
  uint32_t quads = 0;
  GWSprite2D* sprite = nullptr;
  uint32_t texture = 0;
  float colour[4] = {0, 0, 0, 0};
  uint8_t flags = 0;
  bool picking = false;
};

bool GWBaseRenderer::Skipped2D(const GWSprite2D* sprite, bool pickingPass) const {
  const GWFixedMaterial* m = sprite->material;
  if (!m || m->opacity.GetFloat(0) == 0.0f || m->diffuseColour.GetFloat(3) == 0.0f) return true;
  if ((sprite->nodeFlags & GW_NODE_HIDDEN) || (sprite->spriteFlags & GW_SPRITE_NOT_DRAWN)) return true;
  const float* w = sprite->worldMatrix.m;
  if (w[0] == 0.0f || w[5] == 0.0f || w[10] == 0.0f) return true;
  return pickingPass && !(sprite->entityFlags & GW_ENTITY_PICKABLE);
}

void GWBaseRenderer::FlushBatch(Batch& batch) {
  if (batch.quads == 0) return;
  if (!batch.picking) {
    ApplyMaterial(batch.sprite->material);
  } else {
    const uint8_t* c = batch.sprite->pickColour;
    SetColourBytes(c[0], c[1], c[2]);
  }
  GWGL().DrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(6 * batch.quads - 1), GL_UNSIGNED_SHORT,
                      indexBuffer2D.data);
  batch.quads = 0;
  batch.sprite = nullptr;
}

void GWBaseRenderer::ClipToSprite(const GWSprite2D* p) {
  if (!p) return;
  const float k = unitFactor;
  const float* m = p->worldMatrix.m;
  const float hw = p->halfWidth, hh = p->halfHeight;
  const float x0 = (m[12] - hw * m[0] - hh * m[4]) / k;
  const float x1 = (m[12] + hw * m[0] + hh * m[4]) / k;
  const float z0 = (m[14] - hw * m[1] - hh * m[5]) / k;
  const float z1 = (m[14] + hw * m[1] + hh * m[5]) / k;
  SetScissorTest(true);
  const GLint w = static_cast<GLint>(x1 - x0);
  const GLint h = static_cast<GLint>(z1 - z0);
  // The bars beside a letterboxed picture come before the viewport in window pixels.
  GWGL().Scissor(static_cast<GLint>(x0) + static_cast<GLint>(viewportOffsetX),
                 static_cast<GLint>(static_cast<float>(viewportHeight) + z0) + static_cast<GLint>(viewportOffsetY),
                 w > 0 ? w : 0, h > 0 ? h : 0);
}

bool GWBaseRenderer::Draw2DNodes(uint32_t time, GWNode* const* nodes, uint32_t count, bool pickingPass) {
  if (!nodes || count == 0) return false;
  if (!vertexBuffer2D.data || !indexBuffer2D.data) return true;  // nothing to draw with before Init
  Begin2D();
  BindVertexBuffer(&vertexBuffer2D);
  Batch batch;
  batch.picking = pickingPass;
  auto isSprite = [](const GWNode* n) {
    return n && (n->typeId == GW_TYPE_SPRITE_2D || n->typeId == GW_TYPE_TEXT_PANEL_2D);
  };

  if (pickingPass) {
    SetBlend(false);
    BindTexture(nullptr);
  } else {
    for (uint32_t i = 0; i < count; ++i)
      if (isSprite(nodes[i]) && !(nodes[i]->nodeFlags & GW_NODE_HIDDEN)) nodes[i]->ApplyAnimation(time, false);
    for (uint32_t i = 0; i < count; ++i)
      if (nodes[i] && !nodes[i]->parent) nodes[i]->UpdateWorldTransform(nullptr);
  }

  // The window in 2D units, bars included: a quad wholly outside it is not drawn.
  const float k = unitFactor;
  const float nearX = -viewportOffsetX * k;
  const float nearY = -viewportOffsetY * k;
  const GWNode* lastClipParent = nullptr;
  float* vertices = reinterpret_cast<float*>(vertexBuffer2D.data);
  constexpr int kFloatsPerVertex = kBatchStride / sizeof(float);

  for (uint32_t i = 0; i < count; ++i) {
    if (!isSprite(nodes[i])) continue;
    GWSprite2D* sprite = static_cast<GWSprite2D*>(nodes[i]);
    if (Skipped2D(sprite, pickingPass)) continue;

    if (sprite->typeId == GW_TYPE_TEXT_PANEL_2D) {
      FlushBatch(batch);
      static_cast<GWTextPanel2D*>(sprite)->Render(pickingPass);
      // The panel turns its own clip rectangle off again.
      if (!scissorTest) lastClipParent = nullptr;
      boundVertexBuffer = nullptr;
      BindVertexBuffer(&vertexBuffer2D);
      boundIndexBuffer = &indexBuffer2D;
      continue;
    }

    // Every scissor change first draws what was batched under the old rectangle.
    if (sprite->spriteFlags & GW_SPRITE_CLIP_TO_PARENT) {
      const GWRef* parent = sprite->parent;
      if (parent != lastClipParent) {
        if (parent && parent->typeId == GW_TYPE_SPRITE_2D) {
          FlushBatch(batch);
          ClipToSprite(static_cast<const GWSprite2D*>(parent));
          lastClipParent = static_cast<const GWNode*>(parent);
        } else {
          lastClipParent = nullptr;
        }
      }
    } else {
      if (scissorTest) {
        FlushBatch(batch);
        SetScissorTest(false);
      }
      lastClipParent = nullptr;
    }

    // The quad in the sprite's local X-Z plane: corner 0 at the least x and z.
    const float lx0 = sprite->offsetX - sprite->halfWidth, lx1 = sprite->offsetX + sprite->halfWidth;
    const float lz0 = sprite->offsetY - sprite->halfHeight, lz1 = sprite->offsetY + sprite->halfHeight;
    const float* w = sprite->worldMatrix.m;
    const float local[4][2] = {{lx0, lz0}, {lx1, lz0}, {lx0, lz1}, {lx1, lz1}};  // strip order
    float pos[4][2];
    float minX = 0, maxX = 0, minNZ = 0, maxNZ = 0;
    for (int v = 0; v < 4; ++v) {
      pos[v][0] = local[v][0] * w[0] + local[v][1] * w[8] + w[12];
      pos[v][1] = local[v][0] * w[2] + local[v][1] * w[10] + w[14];
      const float nz = -pos[v][1];
      if (v == 0 || pos[v][0] < minX) minX = pos[v][0];
      if (v == 0 || pos[v][0] > maxX) maxX = pos[v][0];
      if (v == 0 || nz < minNZ) minNZ = nz;
      if (v == 0 || nz > maxNZ) maxNZ = nz;
    }
    if (maxX < nearX || minX > farLimit2DX || maxNZ < nearY || minNZ > farLimit2DY) continue;

    // Strip order takes corners 0, 1, 3, 2. Mirroring swaps the left and right texture
    // coordinates and keeps the positions, so the winding (and culling) stays.
    const bool mirrored = (sprite->spriteFlags & GW_SPRITE_MIRRORED) != 0;
    static const int kStripCorner[4] = {0, 1, 3, 2};
    static const int kMirrorCorner[4] = {1, 0, 3, 2};

    const GWFixedMaterial* material = sprite->material;
    const GWTexture* texture = material->CurrentTexture();
    const uint32_t textureName = texture ? texture->glName : 0;
    float colour[4];
    material->GetDiffuseColour(colour);
    const uint8_t flags = sprite->spriteFlags & ~GW_SPRITE_CLIP_TO_PARENT;
    // Sprites without a texture never share a batch.
    const bool joins = batch.quads > 0 && !pickingPass && batch.quads < kGW2DBatchQuads && textureName != 0 &&
                       textureName == batch.texture && flags == batch.flags &&
                       colour[0] == batch.colour[0] && colour[1] == batch.colour[1] && colour[2] == batch.colour[2] &&
                       colour[3] == batch.colour[3];
    if (!joins) FlushBatch(batch);

    float* out = vertices + static_cast<size_t>(batch.quads) * 4 * kFloatsPerVertex;
    for (int v = 0; v < 4; ++v) {
      const int corner = mirrored ? kMirrorCorner[kStripCorner[v]] : kStripCorner[v];
      float* vertex = out + v * kFloatsPerVertex;
      vertex[0] = pos[v][0];
      vertex[1] = 1.0f;
      vertex[2] = pos[v][1];
      vertex[3] = sprite->uv[corner][0];
      vertex[4] = sprite->uv[corner][1];
    }
    if (batch.quads == 0) {
      batch.texture = textureName;
      batch.flags = flags;
      for (int c = 0; c < 4; ++c) batch.colour[c] = colour[c];
    }
    batch.sprite = sprite;
    ++batch.quads;
    if (pickingPass) FlushBatch(batch);
  }
  FlushBatch(batch);
  // A clip rectangle does not outlive the pass.
  if (scissorTest) SetScissorTest(false);
  return true;
}

}  // namespace GlimmerwickGfx

// The renderer's set-up: the one active renderer, the picture geometry, the default GL
// state, the two cameras and the frame's clear.
#include "engine/gfx/GWBaseRenderer.h"

#include <cstring>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWGLDispatch.h"

namespace GlimmerwickGfx {

namespace {
// Turns a display and layout size into a viewport, then brings GL and the state cache to a common
// start. ApplyPictureGeometry has to run before InitDrawing, because the viewport and both cameras
// are built from the sizes and unit factor it stores. BeginFrame later uses the same numbers to
// tell picture from bars. The most recently constructed renderer is held in a file-level pointer,
// through which the static functions and the entity pick test reach it.
GWBaseRenderer* g_Active = nullptr;

bool PickTest(uint8_t r, uint8_t g, uint8_t b) { return g_Active && g_Active->IsColourPicked(r, g, b); }
}  // namespace

// Set by ApplyPictureGeometry when the viewport is smaller than the display (fonts read it).
bool g_PictureScaled = false;

// Fits the layout to the tighter side of the display; the layout sides and display height must not
// be zero. A 480 x 320 layout on 1024 x 768 at U = 1 has aspect 1.5 against 1.33, so the width
// decides: s = 2.133, the height is 682.67, offsetY is 42.67 and unitFactor is 0.46875.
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
  // The sizes lose their fraction (682.67 becomes 682), while the offsets were computed from the
  // unrounded values.
  g.viewportWidth = static_cast<uint32_t>(vw);
  g.viewportHeight = static_cast<uint32_t>(vh);
  g.scaled = g.viewportWidth != W || g.viewportHeight != H;
  g.unitFactor = U / s;
  return g;
}

bool GWExtensionListHas(const char* list, const char* name) {
  // An empty name is refused because strstr would find it at every position.
  if (!list || !name || !*name) return false;
  const size_t n = std::strlen(name);
  // The search resumes one character after a rejected hit, so "abc" is still found in "abcd abc".
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    // Only a whole word counts: parts of longer names are passed over.
    const bool starts = p == list || p[-1] == ' ';
    const bool ends = p[n] == '\0' || p[n] == ' ';
    if (starts && ends) return true;
  }
  return false;
}

GWBaseRenderer::GWBaseRenderer() {
  g_Active = this;
  GWEntity::SetPickTest(PickTest);
  spriteMaterial = new GWFixedMaterial();
  spriteMaterial->name = "___Sprite2DMaterial";
  spriteMaterial->materialFlags |=
      GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
}

GWBaseRenderer::~GWBaseRenderer() {
  GWRef::Release(camera3D);
  GWRef::Release(camera2D);
  camera3D = camera2D = currentCamera = nullptr;
  GWRef::Release(spriteMaterial);
  spriteMaterial = nullptr;
  // A newer renderer may have taken over the pointer, and destroying this one must not unregister
  // it.
  if (g_Active == this) g_Active = nullptr;
}

GWBaseRenderer* GWBaseRenderer::Active() { return g_Active; }

// Bound buffers are recognised by address alone. Without this, a new buffer allocated at a freed
// one's address would pass for already bound, and GL's arrays would not be pointed at it.
void GWBaseRenderer::ForgetBuffer(const void* buffer) {
  if (!g_Active || !buffer) return;
  if (g_Active->boundVertexBuffer_ == buffer) g_Active->boundVertexBuffer_ = nullptr;
  if (g_Active->boundIndexBuffer_ == buffer) g_Active->boundIndexBuffer_ = nullptr;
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
  // The far edges include the offset, so sprites reaching into the bars are not culled: with the
  // 1024 x 768 example, (682 + 42.67) x 0.46875 gives about 339.7.
  farLimit2DX = (static_cast<float>(viewportWidth) + viewportOffsetX) * unitFactor;
  farLimit2DY = (static_cast<float>(viewportHeight) + viewportOffsetY) * unitFactor;
}

void GWBaseRenderer::InitDrawing() {
  GWGLDispatch& gl = GWGL();
  // Nothing GL holds is known yet: every state below is written and recorded.
  setMask = 0;
  matrixMode_ = 0;
  scissorKnown_ = 0;

  gl.ShadeModel(GL_SMOOTH);
  gl.ClearDepth(1.0);
  for (float& c : currentColour_) c = 1.0f;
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

  // Model-view comes last so that it is the mode left current.
  for (uint32_t mode : {GL_TEXTURE, GL_PROJECTION, GL_MODELVIEW}) {
    SetMatrixMode(mode);
    gl.LoadIdentity();
  }

  // A repeated call keeps batch buffers that already exist, but CreateCameras releases and
  // replaces both cameras.
  CreateBatchBuffers();
  CreateCameras();

  gl.Disable(GL_TEXTURE_2D);
  gl.BindTexture(GL_TEXTURE_2D, 0);
  boundTexture_ = nullptr;
  // The two GL calls above bypass the cache, so the binding is marked unknown and the next
  // BindTexture reaches GL.
  boundTextureKnown_ = 0;
  clientArrays_ = 0;
  boundVertexBuffer_ = nullptr;
  boundIndexBuffer_ = nullptr;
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
  // glClear obeys the depth mask: with depth writes off, the old depth values would stay.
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
  // The truncation matches ApplyViewport, so the coloured area covers exactly the viewport.
  gl.Scissor(static_cast<GLint>(viewportOffsetX), static_cast<GLint>(viewportOffsetY),
             static_cast<GLsizei>(viewportWidth), static_cast<GLsizei>(viewportHeight));
  gl.ClearColor(c[0], c[1], c[2], c[3]);
  // Depth and stencil were already cleared over the whole window above.
  gl.Clear(GL_COLOR_BUFFER_BIT);
  // Outside picking, ClipOn takes an enabled scissor test for a sprite's clip rectangle, so it
  // must not stay on.
  SetScissorTest(false);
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
  // This is a plain alias without a reference of its own; the destructor releases only camera3D
  // and camera2D.
  currentCamera = camera3D;

  // The 2D plane is X-Z seen along +Y: x grows to the right from 0, z upwards, with the
  // layout's top edge at z = 0.
  camera2D = new GWCamera();
  GWCamera::SetProjectionType(camera2D, GW_PROJECTION_ORTHOGRAPHIC);
  camera2D->aspect = aspect;
  // The negative near plane keeps things on both sides of the camera's position visible.
  camera2D->nearPlane = -8000.0f;
  camera2D->farPlane = 8000.0f;
  // Half the viewport in 2D units: 1024 pixels at 0.46875 give 240, which centres the camera on x
  // = 240 with the left edge at 0.
  const float halfX = vw / 2.0f * unitFactor;
  const float halfZ = vh / 2.0f * unitFactor;
  GWCamera::ZoomOrthographic(camera2D, halfX);
  // The target differs from the eye only in Y, so the unit factor's size does not matter as long
  // as it is positive.
  GWNode::LookAt(camera2D, GWVector3(halfX, 0.0f, -halfZ), GWVector3(halfX, unitFactor, -halfZ),
                 GWVector3(0.0f, 0.0f, 1.0f));
  GWCamera::UpdateViewMatrix(camera2D);
}

void GWBaseRenderer::UpdateCamera() {
  if (camera2D) GWCamera::UpdateViewMatrix(camera2D);
}

}  // namespace GlimmerwickGfx

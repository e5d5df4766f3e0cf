// Renderer start-up, frame clear and presentation over the platform window.
#include "engine/gfx/GWRenderer.h"

#include <GL/gl.h>

#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWWindow.h"

namespace GlimmerwickGfx {

bool g_PictureScaled = false;

namespace {
GWRenderer* g_Renderer = nullptr;
}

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

void GWBaseRenderer::BeginFrame(const float c[4]) {
  const bool talk = HasContext();
  if (!(stateSetMask & kStateDepthWrite) || !depthWrite) {
    if (talk) glDepthMask(GL_TRUE);
    depthWrite = true;
    stateSetMask |= kStateDepthWrite;
  }
  if (!(stateSetMask & kStateDepthTest) || !depthTest || depthFunc != GL_LEQUAL) {
    if (talk) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
    }
    depthTest = true;
    depthFunc = GL_LEQUAL;
    stateSetMask |= kStateDepthTest;
  }
  if (!talk) return;
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

GWRenderer* GWRenderer::Instance() {
  if (!g_Renderer) g_Renderer = new GWRenderer();
  return g_Renderer;
}

void GWRenderer::DestroyInstance() {
  delete g_Renderer;
  g_Renderer = nullptr;
}

GWRenderer::~GWRenderer() { Shutdown(); }

bool GWRenderer::Init(uint32_t W, uint32_t H, uint32_t LW, uint32_t LH, float, float, float U) {
  using namespace GlimmerwickPlatform;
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

  GWWindowDesc desc;
  desc.width = static_cast<int>(W);
  desc.height = static_cast<int>(H);
  desc.fullScreen = IsFullScreen();
  desc.title = "Duskcall: The Marrowfen";
  GWWindowFailure failure = GWWindowFailure::None;
  std::string detail;
  window_ = GWWindow::Create(desc, failure, detail);
  if (!window_) {
    const char* text = "Can't create gl context.";
    switch (failure) {
      case GWWindowFailure::FullScreenMode: text = "Can't set full screen mode."; break;
      case GWWindowFailure::Window: text = "Can't get Window DC."; break;
      case GWWindowFailure::PixelFormat: text = "Can't use pixel format."; break;
      case GWWindowFailure::CreateContext: text = "Can't create gl context."; break;
      case GWWindowFailure::MakeCurrent: text = "Can't set gl context."; break;
      case GWWindowFailure::None: break;
    }
    GWMessageBox(text, "Error", GWMessageIcon::Error);
    return false;
  }
  window_->SetSwapInterval(1);
  glViewport(static_cast<GLint>(viewportOffsetX), static_cast<GLint>(viewportOffsetY),
             static_cast<GLsizei>(viewportWidth), static_cast<GLsizei>(viewportHeight));
  return true;
}

void GWRenderer::Shutdown() { window_.reset(); }

void GWRenderer::Present() {
  if (!window_) return;
  window_->Present();
  glFinish();
}

void GWRenderer::Minimise() {
  if (window_) window_->Minimise();
}

void GWRenderer::Restore() {
  if (window_) window_->Restore();
}

}  // namespace GlimmerwickGfx

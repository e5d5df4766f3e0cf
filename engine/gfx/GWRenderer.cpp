// Renderer start-up over the platform window: geometry, window and context, swap
// interval, default state; presenting, minimising and restoring; extension tests.
#include "engine/gfx/GWRenderer.h"

#include "engine/gfx/GWGLDispatch.h"
#include "engine/gfx/GWGfxFrameHost.h"
#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickGfx {
namespace {
// Owns the single renderer and ties its life to the platform window. Init fixes the geometry,
// opens the window with its context, installs the GL dispatch and then prepares drawing; Shutdown
// undoes the last of these in reverse. The window pointer doubles as the "started" flag: while it
// is null, presenting, minimising and restoring do nothing.
GWRenderer* g_Renderer = nullptr;

const char* FailureText(GlimmerwickPlatform::GWWindowFailure failure) {
  using GlimmerwickPlatform::GWWindowFailure;
  switch (failure) {
    case GWWindowFailure::FullScreenMode: return "Can't set full screen mode.";
    case GWWindowFailure::Window: return "Can't get Window DC.";
    case GWWindowFailure::PixelFormat: return "Can't use pixel format.";
    case GWWindowFailure::MakeCurrent: return "Can't set gl context.";
    // Both cases leave the switch for the general context message below.
    case GWWindowFailure::CreateContext:
    case GWWindowFailure::None: break;
  }
  return "Can't create gl context.";
}

// The window-system extensions through which a swap interval can be set.
const char* const kSwapControlExtensions[] = {"GLX_EXT_swap_control", "GLX_MESA_swap_control",
                                              "GLX_SGI_swap_control"};
}  // namespace

GWRenderer* GWRenderer::Instance() {
  if (!g_Renderer) {
    // Stored before the frame host is installed, so an Instance call made during that step gets
    // this object instead of building a second one.
    g_Renderer = new GWRenderer();
    GWInstallGfxFrameHost();
  }
  return g_Renderer;
}

void GWRenderer::DestroyInstance() {
  delete g_Renderer;
  g_Renderer = nullptr;
}

GWRenderer::~GWRenderer() { Shutdown(); }

bool GWRenderer::Init(uint32_t W, uint32_t H, uint32_t LW, uint32_t LH, float, float, float U) {
  using namespace GlimmerwickPlatform;
  ApplyPictureGeometry(W, H, LW, LH, U);

  GWWindowDesc desc;
  desc.width = static_cast<int>(W);
  desc.height = static_cast<int>(H);
  desc.fullScreen = IsFullScreen();
  desc.title = windowTitle;
  desc.depthBits = depthBitsToTry;
  desc.simulateFailure = simulateFailure;
  GWWindowFailure failure = GWWindowFailure::None;
  std::string detail;
  window_ = GWWindow::Create(desc, failure, detail);
  // On failure no dispatch has been installed and the window stays null, so a later Shutdown
  // returns at once.
  if (!window_) {
    GWMessageBox(FailureText(failure), "Error", GWMessageIcon::Error);
    return false;
  }
  // Must precede the extension tests and InitDrawing: HasExtension may fall back to GL's own
  // string, which is read through this dispatch.
  GWSetGLDispatch(GWSystemGLDispatch());

  // Presentation follows the display's refresh where the window system can be asked to.
  for (const char* name : kSwapControlExtensions) {
    if (HasExtension(name)) {
      window_->SetSwapInterval(1);
      // One match is enough; the interval is set at most once.
      break;
    }
  }
  InitDrawing();
  return true;
}

void GWRenderer::Shutdown() {
  // Makes a second call harmless, as when the destructor follows an explicit Shutdown.
  if (!window_) return;
  // No context, no GL: whatever runs after this draws nothing.
  GWSetGLDispatch(nullptr);
  window_.reset();
}

void GWRenderer::Present() {
  if (!window_) return;
  window_->Present();
  // Waits until GL has completed the commands issued so far, so the CPU cannot run ahead of the
  // display.
  GWGL().Finish();
}

bool GWRenderer::HasExtension(const char* name) const {
  if (window_) {
    const std::string list = window_->WindowSystemExtensions();
    // A non-empty window-system list settles the answer, even when the name is missing from it;
    // GL's list is then not consulted.
    if (!list.empty()) return GWExtensionListHas(list.c_str(), name);
  }
  return GWExtensionListHas(GWGL().GetString(GL_EXTENSIONS), name);
}

void GWRenderer::Minimise() {
  if (window_) window_->Minimise();
}

void GWRenderer::Restore() {
  if (window_) window_->Restore();
}

const char* GWRenderer::GetTextureExtension(uint32_t index) const { return index == 0 ? ".dds" : ".png"; }

}  // namespace GlimmerwickGfx

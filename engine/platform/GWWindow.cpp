// The SDL2 window and GL context. Everything SDL-shaped stays in this file.
#include "engine/platform/GWWindow.h"

#include <SDL2/SDL.h>
#include <GL/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/platform/GWAutomation.h"

namespace GlimmerwickPlatform {

// GWGLXExtensions.cpp (kept apart: the X11 headers' macros clash with our names).
std::string GWQueryGLXExtensions(SDL_Window* window);

// Opens an SDL window with a GL context, delivers its events and shows or saves its frames. Create
// builds up in stages and reports which one failed; the SDL handles live in Impl, and the
// destructor releases whatever had been made by then. PollEvent serves real events first and then
// those of the automation script, while Present takes the script's screenshots, swaps the buffers
// and ends the automation frame. Calls on a window expect that Create succeeded.
struct GWWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
};

bool GWVideoInit(std::string& error) {
  // Makes repeated calls cheap; the mode queries and Create each call this first, in whatever
  // order they come.
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  // Without a display server SDL would fall back to an off-screen driver and the game
  // would run unseen: refuse instead, unless a driver was asked for by name.
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // A variable that is set but empty counts as not set.
  if (!(x11 && *x11) && !(wayland && *wayland) && !(driver && *driver)) {
    error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

namespace {
GWDisplayMode FromSdl(const SDL_DisplayMode& m) {
  GWDisplayMode d;
  d.width = m.w;
  d.height = m.h;
  // Counts storage, not colour bits: a format with 24 colour bits kept in 4 bytes gives 32, and a
  // 16-bit one gives 16.
  d.bitsPerPixel = static_cast<int>(SDL_BYTESPERPIXEL(m.format)) * 8;
  d.refreshRate = m.refresh_rate;
  return d;
}
}  // namespace

std::vector<GWDisplayMode> GWListDisplayModes() {
  std::vector<GWDisplayMode> modes;
  std::string error;
  if (!GWVideoInit(error)) return modes;
  // SDL returns a negative number on failure, which leaves the loop unentered and the list empty.
  const int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(0, i, &m) == 0) modes.push_back(FromSdl(m));
  }
  return modes;
}

// Leaves out untouched when it returns false.
bool GWGetDesktopMode(GWDisplayMode& out) {
  std::string error;
  if (!GWVideoInit(error)) return false;
  SDL_DisplayMode m{};
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  out = FromSdl(m);
  return true;
}

std::unique_ptr<GWWindow> GWWindow::Create(const GWWindowDesc& wanted, GWWindowFailure& failure,
                                           std::string& detail) {
  failure = GWWindowFailure::None;
  GWWindowDesc desc = wanted;
  // A failure asked for by the caller takes precedence over the automation's.
  if (desc.simulateFailure == GWWindowFailure::None)
    desc.simulateFailure = GWAutomation::Instance().WindowFailure();
  // Records the stage and the reason. Returning its null lets w go out of scope, and the
  // destructor then frees what exists so far.
  auto fail = [&](GWWindowFailure f, const std::string& why) {
    failure = f;
    detail = why;
    return nullptr;
  };
  if (!GWVideoInit(detail)) return fail(GWWindowFailure::Window, detail);
  std::unique_ptr<GWWindow> w(new GWWindow());
  w->impl_ = std::make_unique<Impl>();
  w->fullScreen_ = desc.fullScreen;

  SDL_DisplayMode mode{};
  if (desc.fullScreen) {
    SDL_DisplayMode want{};
    want.w = desc.width;
    want.h = desc.height;
    // SDL may answer with a larger mode than the one wanted, say 1024x768 for 1000x700, so the
    // size must match exactly.
    if (desc.simulateFailure == GWWindowFailure::FullScreenMode ||
        !SDL_GetClosestDisplayMode(0, &want, &mode) || mode.w != desc.width || mode.h != desc.height)
      return fail(GWWindowFailure::FullScreenMode, "the display offers no such mode");
  }

  // Depths are tried in the order given, and the first that yields a window wins: with 24 and 16,
  // a refusal of 24 leads to 16, which depthBits_ then records. An empty list ends as a
  // PixelFormat failure.
  for (size_t attempt = 0; attempt < desc.depthBits.size(); ++attempt) {
    // SDL keeps these attributes globally and uses them when it creates the window, so they are
    // set afresh before each attempt.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, desc.depthBits[attempt]);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Hidden until the context is current, so that a failed attempt does not flash up on the
    // screen.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (desc.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
    SDL_Window* sw = SDL_CreateWindow(desc.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      desc.width, desc.height, flags);
    if (!sw) {
      // No window with this pixel format: try the next depth.
      detail = SDL_GetError();
      continue;
    }
    if (desc.fullScreen && SDL_SetWindowDisplayMode(sw, &mode) != 0) {
      // The window is not in impl_ yet, so the destructor would not find it and it must be
      // destroyed here.
      SDL_DestroyWindow(sw);
      return fail(GWWindowFailure::FullScreenMode, SDL_GetError());
    }
    w->impl_->window = sw;
    w->depthBits_ = desc.depthBits[attempt];
    break;
  }
  // A simulated failure strikes after the real window was made, so it also exercises the release
  // of that window.
  if (!w->impl_->window || desc.simulateFailure == GWWindowFailure::PixelFormat)
    return fail(GWWindowFailure::PixelFormat, detail.empty() ? "no pixel format" : detail);
  if (desc.simulateFailure == GWWindowFailure::Window) return fail(GWWindowFailure::Window, "simulated");

  w->impl_->context = desc.simulateFailure == GWWindowFailure::CreateContext
                          ? nullptr
                          : SDL_GL_CreateContext(w->impl_->window);
  if (!w->impl_->context) return fail(GWWindowFailure::CreateContext, SDL_GetError());
  if (desc.simulateFailure == GWWindowFailure::MakeCurrent ||
      SDL_GL_MakeCurrent(w->impl_->window, w->impl_->context) != 0)
    return fail(GWWindowFailure::MakeCurrent, SDL_GetError());

  SDL_ShowWindow(w->impl_->window);
  // The size in pixels that the window really got, which SaveFrame uses to read the picture back.
  SDL_GL_GetDrawableSize(w->impl_->window, &w->width_, &w->height_);
  return w;
}

GWWindow::~GWWindow() {
  if (!impl_) return;
  // SDL's cursor state outlives the window, so a cursor hidden by HideCursor is brought back here.
  SDL_ShowCursor(SDL_ENABLE);
  // The context goes before the window it was made for. The video subsystem stays up, and a later
  // Create finds it ready.
  if (impl_->context) SDL_GL_DeleteContext(impl_->context);
  if (impl_->window) SDL_DestroyWindow(impl_->window);
}

namespace {
// SDL_Event is a union, so only the member that belongs to the type may be read; the other fields
// of the result keep their defaults.
GWRawEvent RawFromSdl(const SDL_Event& e) {
  GWRawEvent r;
  r.type = e.type;
  switch (e.type) {
    case SDL_WINDOWEVENT: r.windowEvent = e.window.event; break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      r.keycode = e.key.keysym.sym;
      r.repeat = e.key.repeat;
      break;
    case SDL_MOUSEMOTION:
      r.x = e.motion.x;
      r.y = e.motion.y;
      r.which = e.motion.which;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      r.x = e.button.x;
      r.y = e.button.y;
      r.button = e.button.button;
      r.which = e.button.which;
      break;
    case SDL_MOUSEWHEEL:
      r.x = e.wheel.x;
      r.y = e.wheel.y;
      r.which = e.wheel.which;
      r.wheelDirection = e.wheel.direction;
      break;
    default: break;
  }
  return r;
}
}  // namespace

// Gives one event per call, so callers repeat it until it returns false. SDL events that
// GWTranslateEvent turns down are passed over without ending the search.
bool GWWindow::PollEvent(GWWindowEvent& out) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (GWTranslateEvent(RawFromSdl(e), out)) {
      TrackPointer(out);
      return true;
    }
  }
  GWAutomation& a = GWAutomation::Instance();
  if (a.HasScript() && a.Script().NextEvent(a.Frame(), out)) {
    // Scripted events move the remembered pointer just as real ones do, so a scripted wheel event
    // lands where the script last put the pointer.
    TrackPointer(out);
    return true;
  }
  return false;
}

void GWWindow::TrackPointer(GWWindowEvent& e) {
  // Wheel events carry no position of their own: they are where the pointer last was.
  if (e.kind == GWWindowEventKind::Wheel) {
    // After a move to 300, 200 the next wheel event goes out with x 300 and y 200.
    e.x = lastX_;
    e.y = lastY_;
  } else if (e.kind == GWWindowEventKind::MouseMove || e.kind == GWWindowEventKind::ButtonDown ||
             e.kind == GWWindowEventKind::ButtonUp) {
    lastX_ = e.x;
    lastY_ = e.y;
  }
}

void GWWindow::Present() {
  GWAutomation& a = GWAutomation::Instance();
  if (a.HasScript()) {
    // Shots come before the swap, since the back buffer's content is undefined afterwards. One
    // that cannot be written is only reported, and the frame is still shown.
    for (const std::string& file : a.Script().ShotsFor(a.Frame())) {
      if (!SaveFrame(file)) std::fprintf(stderr, "shot: cannot write %s\n", file.c_str());
    }
  }
  SDL_GL_SwapWindow(impl_->window);
  a.EndFrame();
}

// Acts on the current GL context, which Create has set up; false when the driver does not support
// the interval.
bool GWWindow::SetSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }
void GWWindow::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }
void GWWindow::HideCursor() { SDL_ShowCursor(SDL_DISABLE); }
void GWWindow::Minimise() { SDL_MinimizeWindow(impl_->window); }
void GWWindow::Restore() { SDL_RestoreWindow(impl_->window); }

std::string GWWindow::WindowSystemExtensions() const { return GWQueryGLXExtensions(impl_->window); }

bool GWWindow::SaveFrame(const std::string& path) const {
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * height_ * 4);
  // Reads the back buffer, so the frame must be drawn and not yet swapped. The read buffer and
  // pack alignment stay set this way afterwards.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // The window shows no alpha: what the blending left in the back buffer's alpha would make
  // the picture see-through where the screen is not.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return GWWritePng(path, width_, height_, pixels);
}

bool GWWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp) {
  // Guards the copy below against reading past the end; surplus bytes are ignored. The cast keeps
  // the product from overflowing int.
  if (width <= 0 || height <= 0 || rgbaBottomUp.size() < static_cast<size_t>(width) * height * 4) return false;
  // PNG rows run top to bottom, GL's bottom to top.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> topDown(stride * height);
  // With height 3, row 0 of the picture comes from input row 2, and row 2 from input row 0.
  for (int row = 0; row < height; ++row)
    std::copy_n(rgbaBottomUp.data() + stride * (height - 1 - row), stride, topDown.data() + stride * row);
  return stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride)) != 0;
}

}  // namespace GlimmerwickPlatform

// The game window with its OpenGL context, the display modes, and the event pump.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GWWindowEvent.h"

namespace GlimmerwickPlatform {

struct GWDisplayMode {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;  // bytes per pixel x 8: a 24-bit-deep X11 mode stored in 4 bytes is 32
  int refreshRate = 0;
};

// Starts the video system once; false (with the reason) when there is no display.
bool GWVideoInit(std::string& error);
// The desktop's display modes in the order the system lists them.
std::vector<GWDisplayMode> GWListDisplayModes();
// The desktop's current mode.
bool GWGetDesktopMode(GWDisplayMode& out);

// Which step of opening the window failed.
enum class GWWindowFailure { None, FullScreenMode, Window, PixelFormat, CreateContext, MakeCurrent };

struct GWWindowDesc {
  int width = 1024;
  int height = 600;
  bool fullScreen = false;
  std::string title;
  // Depth-buffer sizes to try, in order, until one gives a pixel format.
  std::vector<int> depthBits{24, 16};
  // For tests of the failure paths: pretend this step failed. Without one, GW_WINDOW_FAILURE
  // may name a step.
  GWWindowFailure simulateFailure = GWWindowFailure::None;
};

class GWWindow {
 public:
  // Opens the window and makes its GL context (compatibility profile, 8-bit RGBA) current.
  // On failure returns null and says which step failed.
  static std::unique_ptr<GWWindow> Create(const GWWindowDesc& desc, GWWindowFailure& failure,
                                          std::string& detail);
  ~GWWindow();
  GWWindow(const GWWindow&) = delete;
  GWWindow& operator=(const GWWindow&) = delete;

  // Next event: first what the window system has queued, then the GW_SCRIPT events due
  // by the current frame. False when there is none.
  bool PollEvent(GWWindowEvent& out);

  // Ends a frame: takes the GW_SCRIPT shots of this frame from the finished picture,
  // shows it, and counts the frame.
  void Present();

  bool SetSwapInterval(int interval);
  void SetTitle(const std::string& title);
  void HideCursor();
  void Minimise();
  void Restore();

  int Width() const { return width_; }
  int Height() const { return height_; }
  int DepthBits() const { return depthBits_; }
  bool FullScreen() const { return fullScreen_; }

  // The window system's own GL extension names (GLX's), blank-separated; empty when the
  // window system has no such list.
  std::string WindowSystemExtensions() const;

  // Writes the back buffer (the picture being drawn) to a PNG file.
  bool SaveFrame(const std::string& path) const;

 private:
  GWWindow() = default;
  void TrackPointer(GWWindowEvent& e);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  int depthBits_ = 0;
  bool fullScreen_ = false;
  int lastX_ = 0;
  int lastY_ = 0;
};

// Writes RGBA pixels, bottom row first (as GL reads them), to a PNG file.
bool GWWritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);

}  // namespace GlimmerwickPlatform

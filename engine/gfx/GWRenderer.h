// The renderer: GWBaseRenderer is the platform-neutral half (GL state cache, picture
// geometry, the frame's clear), GWRenderer adds the window and the GL context. There is
// one renderer, reached through GWRenderer::Instance. Without a window (tests of the
// frame loop) it draws nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace GlimmerwickPlatform {
class GWWindow;
}

namespace GlimmerwickGfx {

// Picture geometry: the layout scaled uniformly into the display and centred.
struct GWPictureGeometry {
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  uint32_t viewportWidth = 480;
  uint32_t viewportHeight = 320;
  float unitFactor = 1.0f;  // 2D units per window pixel
  bool scaled = false;      // the viewport is smaller than the display
};
GWPictureGeometry GWComputePictureGeometry(uint32_t displayWidth, uint32_t displayHeight, uint32_t layoutWidth,
                                           uint32_t layoutHeight, float unitsPerPixel);

class GWBaseRenderer {
 public:
  virtual ~GWBaseRenderer() = default;
  virtual void Shutdown() {}
  virtual void UpdateCamera() {}
  virtual void Present() {}
  virtual bool HasExtension(const std::string&) const { return false; }
  virtual void Minimise() {}
  virtual void Restore() {}
  virtual void SetFullScreen(bool flag) { fullScreen = flag ? 1 : 0; }
  virtual bool IsFullScreen() const { return fullScreen != 0; }

  // The frame's start: depth writes on and the depth test at less-or-equal (recorded in
  // the state cache), then the colour, depth and stencil buffers cleared to the colour.
  void BeginFrame(const float clearColour[4]);

  // State cache bits for depth (the states set at least once).
  static constexpr uint32_t kStateDepthTest = 0x4;
  static constexpr uint32_t kStateDepthWrite = 0x8;
  uint32_t stateSetMask = 0;
  bool depthTest = false;
  uint32_t depthFunc = 0;
  bool depthWrite = false;

  float viewportOffsetX = 0.0f;
  float viewportOffsetY = 0.0f;
  float viewportAspect = 1.5f;
  uint32_t viewportWidth = 480;
  uint32_t viewportHeight = 320;
  uint32_t bitsPerPixel = 32;
  float unitFactor = 1.0f;
  uint8_t fullScreen = 0;
  uint32_t displayWidth = 0;
  uint32_t displayHeight = 0;

 protected:
  // True when GL may be called: a context exists.
  virtual bool HasContext() const { return false; }
};

class GWRenderer : public GWBaseRenderer {
 public:
  static GWRenderer* Instance();
  // Deletes the one renderer (the application's teardown); Instance makes a new one.
  static void DestroyInstance();

  ~GWRenderer() override;
  // Opens the window and its GL context and fixes the picture geometry. A failure shows
  // its "Error" box and returns false: the program must end.
  bool Init(uint32_t width, uint32_t height, uint32_t layoutWidth, uint32_t layoutHeight, float layoutCentreX,
            float layoutCentreY, float unitsPerPixel);
  void Shutdown() override;
  void Present() override;
  void Minimise() override;
  void Restore() override;

  GlimmerwickPlatform::GWWindow* Window() const { return window_.get(); }

 protected:
  bool HasContext() const override { return window_ != nullptr; }

 private:
  GWRenderer() = default;
  std::unique_ptr<GlimmerwickPlatform::GWWindow> window_;
};

// Set by Init when the viewport is smaller than the display (fonts read it).
extern bool g_PictureScaled;

}  // namespace GlimmerwickGfx

// The one concrete renderer: the base renderer over the platform's window and GL
// context. Init fixes the picture geometry (the layout scaled uniformly into the display
// and centred), opens the window, and sets the default GL state. Reached through
// GWRenderer::Instance. Without Init (tests of the frame loop) it draws nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/GWBaseRenderer.h"
#include "engine/platform/GWWindow.h"

namespace GlimmerwickGfx {

class GWRenderer : public GWBaseRenderer {
 public:
  static GWRenderer* Instance();
  // Deletes the one renderer (the application's teardown); Instance makes a new one.
  static void DestroyInstance();

  ~GWRenderer() override;

  // Fixes the picture geometry, opens the window with its GL context and sets the default
  // state. A failure shows its "Error" box and returns false: the program must end.
  bool Init(uint32_t width, uint32_t height, uint32_t layoutWidth, uint32_t layoutHeight, float layoutCentreX,
            float layoutCentreY, float unitsPerPixel);
  void Shutdown() override;
  void Present() override;
  // Whole words of the window system's extension list when it has one, else of GL's.
  bool HasExtension(const char* name) const override;
  void Minimise() override;
  void Restore() override;
  uint32_t GetTextureExtensionCount() const override { return 2; }
  // ".dds" for index 0 and ".png" for any other: the order textures are looked for.
  const char* GetTextureExtension(uint32_t index) const override;

  GlimmerwickPlatform::GWWindow* Window() const { return window_.get(); }

  // The window's title; the application gives its own name before Init.
  std::string windowTitle;
  // Depth-buffer sizes Init asks for, in order, until one gives a pixel format.
  std::vector<int> depthBitsToTry{24, 16};
  // For tests of the start-up failures: the window step to pretend failed.
  GlimmerwickPlatform::GWWindowFailure simulateFailure = GlimmerwickPlatform::GWWindowFailure::None;

 private:
  GWRenderer() = default;
  std::unique_ptr<GlimmerwickPlatform::GWWindow> window_;
};

}  // namespace GlimmerwickGfx

// The fixture of the tests that draw into a real window: the renderer opened at a size on
// the 1024 x 600 layout, engine objects kept until the test ends and then released last
// first, a picture of the frame when the test failed, and pixels read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {
class GWFixedMaterial;
class GWRenderer;
class GWSprite2D;
}  // namespace GlimmerwickGfx

namespace GLTest {

struct Colour {
  int r, g, b;
};

// Within `tolerance` steps of (R, G, B), channel by channel.
#define EXPECT_COLOUR_NEAR(c, R, G, B, tolerance)        \
  do {                                                   \
    const ::GLTest::Colour got_ = (c);                   \
    EXPECT_NEAR(got_.r, R, tolerance) << "red of " #c;   \
    EXPECT_NEAR(got_.g, G, tolerance) << "green of " #c; \
    EXPECT_NEAR(got_.b, B, tolerance) << "blue of " #c;  \
  } while (0)

class GLFrameTest : public testing::Test {
 protected:
  // Opens the renderer's window of w x h pixels over the 1024 x 600 layout (10 units a
  // layout pixel) and starts a frame cleared to `grey`; false when there is no window.
  bool Open(uint32_t w, uint32_t h, float grey = 0.0f);
  // Starts the next frame, cleared to `grey`.
  void Clear(float grey);
  // The picture of a failed test goes to the build folder as <test name>.png; then the
  // kept objects are released, the renderer destroyed and the mount table emptied.
  void TearDown() override;

  template <typename T>
  T* Keep(T* object) {
    held.push_back(object);
    return object;
  }
  // A fixed material drawn flat in a colour, blended, without depth test or writes.
  GlimmerwickGfx::GWFixedMaterial* Flat(float red, float green, float blue);
  // A sprite over layout pixels [x0, x1) x [y0, y1) from the layout's top left.
  GlimmerwickGfx::GWSprite2D* Sprite(float x0, float y0, float x1, float y1,
                                     GlimmerwickGfx::GWFixedMaterial* material);

  // The back buffer's pixel at window (x, y), rows from the bottom as GL counts them.
  static Colour At(int x, int y);
  // The pixel at the centre of layout pixel (x, y), rows from the layout's top.
  Colour AtLayout(float x, float y) const;
  // The window pixel of layout pixel (x, y)'s centre, rows from the bottom.
  void WindowPixel(float x, float y, int& wx, int& wy) const;
  // The whole back buffer, RGBA, rows from the bottom.
  std::vector<uint8_t> ReadFrame() const;

  GlimmerwickGfx::GWRenderer* r = nullptr;
  std::vector<GlimmerwickGfx::GWRef*> held;
  int width = 0, height = 0;
};

}  // namespace GLTest

// A real window and GL context under the X server: clear, draw a flat quad in a pick
// colour, and read the pixel under it back; a picture of the frame is the frame as the
// window shows it.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <memory>
#include <string>

#include "engine/platform/GWWindow.h"

using namespace GlimmerwickPlatform;

namespace {
std::unique_ptr<GWWindow> OpenWindow(int width, int height, const char* title, std::string& why) {
  GWWindowDesc desc;
  desc.width = width;
  desc.height = height;
  desc.title = title;
  GWWindowFailure failure;
  std::string detail;
  auto window = GWWindow::Create(desc, failure, detail);
  if (!window) why = "window failed at step " + std::to_string(static_cast<int>(failure)) + ": " + detail;
  return window;
}
// Cleared to black with the given alpha, drawn flat in window pixels.
void BeginFlat(const GWWindow& window, float clearAlpha) {
  glViewport(0, 0, window.Width(), window.Height());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_DITHER);
  glClearColor(0.0f, 0.0f, 0.0f, clearAlpha);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, window.Width(), 0, window.Height(), -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
}  // namespace

TEST(GlSmoke, FlatQuadReadsBackInItsPickColour) {
  std::string why;
  auto window = OpenWindow(160, 120, "gl smoke", why);
  ASSERT_TRUE(window) << why;
  EXPECT_GE(window->DepthBits(), 16);

  BeginFlat(*window, 1.0f);
  glColor3ub(16, 32, 200);
  glBegin(GL_QUADS);
  glVertex2i(40, 30);
  glVertex2i(120, 30);
  glVertex2i(120, 90);
  glVertex2i(40, 90);
  glEnd();
  glFinish();

  unsigned char inside[4] = {}, outside[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(80, 60, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, inside);
  glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, outside);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  EXPECT_EQ(inside[0], 16);
  EXPECT_EQ(inside[1], 32);
  EXPECT_EQ(inside[2], 200);
  EXPECT_EQ(outside[0], 0);
  EXPECT_EQ(outside[1], 0);
  EXPECT_EQ(outside[2], 0);

  const std::string shot = testing::TempDir() + "gl_smoke.png";
  EXPECT_TRUE(window->SaveFrame(shot));
  window->Present();
}

// A picture of the frame is the frame as the window shows it: opaque, whatever alpha the
// drawing left in the back buffer, with the colours as drawn.
TEST(GlSmoke, AShotIsOpaqueWhateverAlphaTheBackBufferHolds) {
  std::string why;
  auto window = OpenWindow(64, 48, "gl shot", why);
  ASSERT_TRUE(window) << why;
  BeginFlat(*window, 0.0f);
  glColor4ub(16, 32, 200, 100);
  glBegin(GL_QUADS);
  glVertex2i(0, 0);
  glVertex2i(32, 0);
  glVertex2i(32, 48);
  glVertex2i(0, 48);
  glEnd();
  glFinish();
  const std::string shot = testing::TempDir() + "gl_shot_alpha.png";
  ASSERT_TRUE(window->SaveFrame(shot));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 4);
  ASSERT_NE(px, nullptr);
  ASSERT_EQ(w, 64);
  int seeThrough = 0;
  for (int i = 0; i < w * h; ++i) seeThrough += px[4 * i + 3] != 255;
  EXPECT_EQ(seeThrough, 0);
  const unsigned char* quad = px + 4 * (20 * w + 10);
  const unsigned char* cleared = px + 4 * (20 * w + 50);
  EXPECT_EQ(quad[0], 16);
  EXPECT_EQ(quad[1], 32);
  EXPECT_EQ(quad[2], 200);
  EXPECT_EQ(cleared[0] + cleared[1] + cleared[2], 0);
  stbi_image_free(px);
}

TEST(GlSmoke, SimulatedContextFailureIsReportedAtItsStep) {
  GWWindowDesc desc;
  desc.width = 64;
  desc.height = 64;
  desc.simulateFailure = GWWindowFailure::CreateContext;
  GWWindowFailure failure;
  std::string detail;
  EXPECT_FALSE(GWWindow::Create(desc, failure, detail));
  EXPECT_EQ(failure, GWWindowFailure::CreateContext);
}

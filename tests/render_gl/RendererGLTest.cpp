// The renderer over a real window and GL context under the X server: the default state
// read back from GL, the start-up failures and the pixel-format retry, the letterboxed
// frame clear, and picking by read-back.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "engine/gfx/GWRenderer.h"
#include "engine/platform/GWMessageBox.h"

using namespace GlimmerwickGfx;
using GlimmerwickPlatform::GWWindowFailure;

namespace {

// Drives the one shared GWRenderer against a real window and checks the outcome by asking GL
// itself for state and pixels. Open sets the options and runs Init, the tests then draw or pick,
// and TearDown destroys the instance so that no state reaches the next test. Pixels are read from
// the back buffer, so they have to be read before Present. The picking tests follow a fixed order:
// SetPicking, BeginPick, draw, ReadPickPixels, query, EndPick.
class RendererGL : public testing::Test {
 protected:
  void TearDown() override { GWRenderer::DestroyInstance(); }
  // A window of W x H showing the 1024 x 600 layout.
  GWRenderer* Open(uint32_t W, uint32_t H, bool fullScreen = false) {
    GWRenderer* r = GWRenderer::Instance();
    // Full screen is chosen before Init because Init is what creates the window.
    r->SetFullScreen(fullScreen);
    if (!r->Init(W, H, 1024, 600, 512.0f, 300.0f, 10.0f)) return nullptr;
    return r;
  }
  static std::vector<unsigned char> Pixel(int x, int y) {
    std::vector<unsigned char> p(4);
    // Reads the buffer being drawn, whose contents are undefined after a swap. GL counts y from
    // the bottom of the window.
    glReadBuffer(GL_BACK);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
  }
  static GLint Int(GLenum e) {
    GLint v = 0;
    glGetIntegerv(e, &v);
    return v;
  }
  static bool On(GLenum e) { return glIsEnabled(e) == GL_TRUE; }
  // Flat quads in window pixels, drawn with the renderer's state as it stands.
  static void FlatQuad(int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The projection is built from the current viewport, so one unit is one window pixel wherever
    // the viewport starts. With the letterboxed one, x runs from 25 to 1253. Both matrices are
    // overwritten and not restored.
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    glOrtho(vp[0], vp[0] + vp[2], vp[1], vp[1] + vp[3], -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glColor3ub(r, g, b);
    glBegin(GL_TRIANGLE_STRIP);  // clockwise: a back face, not culled under front-face culling
    glVertex2i(x0, y0);
    glVertex2i(x0, y1);
    glVertex2i(x1, y0);
    glVertex2i(x1, y1);
    glEnd();
  }
};

}  // namespace

TEST_F(RendererGL, DefaultStateIsWhatGLHolds) {
  GWRenderer* r = Open(1280, 720);
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->Window());
  // 1280 x 720 is wider than the layout: 1228 x 720 pixels, 25.6 to the left.
  EXPECT_EQ(r->viewportWidth, 1228u);
  EXPECT_EQ(r->viewportHeight, 720u);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  // The scale is 720 / 600 = 1.2, so the layout is 1024 * 1.2 = 1228.8 wide, cut to 1228. The
  // remaining 51.2 pixels halve to 25.6, cut to 25.
  EXPECT_EQ(vp[0], 25);
  EXPECT_EQ(vp[1], 0);
  EXPECT_EQ(vp[2], 1228);
  EXPECT_EQ(vp[3], 720);

  EXPECT_EQ(Int(GL_SHADE_MODEL), GL_SMOOTH);
  GLfloat depthClear = 0;
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depthClear);
  EXPECT_FLOAT_EQ(depthClear, 1.0f);
  EXPECT_FALSE(On(GL_LIGHTING));
  EXPECT_TRUE(On(GL_CULL_FACE));
  // With counter-clockwise as the front face, culling the front leaves only clockwise triangles
  // visible, which is why FlatQuad winds its strip that way.
  EXPECT_EQ(Int(GL_CULL_FACE_MODE), GL_FRONT);
  EXPECT_TRUE(On(GL_DEPTH_TEST));
  EXPECT_EQ(Int(GL_DEPTH_FUNC), GL_LEQUAL);
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_EQ(depthWrites, GL_TRUE);
  EXPECT_FALSE(On(GL_ALPHA_TEST));
  EXPECT_EQ(Int(GL_ALPHA_TEST_FUNC), GL_ALWAYS);
  EXPECT_FALSE(On(GL_BLEND));
  EXPECT_EQ(Int(GL_BLEND_SRC), GL_SRC_ALPHA);
  EXPECT_EQ(Int(GL_BLEND_DST), GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(On(GL_DITHER));
  EXPECT_EQ(Int(GL_FRONT_FACE), GL_CCW);
  EXPECT_FALSE(On(GL_NORMALIZE));
  EXPECT_EQ(Int(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
  EXPECT_EQ(Int(GL_MATRIX_MODE), GL_MODELVIEW);
  EXPECT_FALSE(On(GL_TEXTURE_2D));
  EXPECT_EQ(Int(GL_TEXTURE_BINDING_2D), 0);
  GLboolean mask[4] = {};
  glGetBooleanv(GL_COLOR_WRITEMASK, mask);
  for (GLboolean m : mask) EXPECT_EQ(m, GL_TRUE);
  EXPECT_FALSE(On(GL_SCISSOR_TEST));
  // GL holds an error until it is asked for, so this also covers the queries above.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  r->Present();
}

TEST_F(RendererGL, EachStartUpFailureShowsItsErrorBoxAndInitFails) {
  const struct {
    GWWindowFailure step;
    const char* text;
  } cases[] = {
      {GWWindowFailure::FullScreenMode, "Can't set full screen mode."},
      {GWWindowFailure::Window, "Can't get Window DC."},
      {GWWindowFailure::PixelFormat, "Can't use pixel format."},
      {GWWindowFailure::CreateContext, "Can't create gl context."},
      {GWWindowFailure::MakeCurrent, "Can't set gl context."},
  };
  for (const auto& c : cases) {
    GlimmerwickPlatform::GWClearMessageBoxLog();
    // Set on the shared instance before Open, which fetches the same instance and runs Init on it.
    GWRenderer::Instance()->simulateFailure = c.step;
    // The display mode is changed only for a full-screen window.
    EXPECT_FALSE(Open(640, 480, c.step == GWWindowFailure::FullScreenMode)) << c.text;
    EXPECT_FALSE(GWRenderer::Instance()->Window()) << c.text;
    const auto& log = GlimmerwickPlatform::GWMessageBoxLog();
    // The log was cleared for this case, so a size of one means that the failed step showed a
    // single box and no later step added another.
    ASSERT_EQ(log.size(), 1u) << c.text;
    EXPECT_EQ(log[0].caption, "Error");
    EXPECT_EQ(log[0].text, c.text);
    EXPECT_EQ(log[0].icon, GlimmerwickPlatform::GWMessageIcon::Error);
    // The next case begins with a new renderer instead of the one whose Init has just failed.
    GWRenderer::DestroyInstance();
  }
}

TEST_F(RendererGL, PixelFormatWithoutTheFirstDepthIsRetriedWithTheNext) {
  // No visual has a 64-bit depth buffer: the second size is taken.
  GWRenderer::Instance()->depthBitsToTry = {64, 16};
  GWRenderer* r = Open(320, 200);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Window()->DepthBits(), 16);
  // The window reports the size taken from the list, while GL may supply a deeper buffer, since a
  // requested depth size is a minimum.
  EXPECT_GE(Int(GL_DEPTH_BITS), 16);
}

TEST_F(RendererGL, LetterboxedFrameHasBlackBarsAroundTheClearColour) {
  GWRenderer* r = Open(1280, 720);
  ASSERT_TRUE(r);
  const float colour[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  r->BeginFrame(colour);
  // The picture covers x = 25 to 1252, so 10 and 1270 fall in the left and right bars.
  const auto bar = Pixel(10, 360);
  const auto barRight = Pixel(1270, 360);
  const auto inside = Pixel(640, 360);
  EXPECT_EQ(bar, (std::vector<unsigned char>{0, 0, 0, 255}));
  EXPECT_EQ(barRight, (std::vector<unsigned char>{0, 0, 0, 255}));
  // 0.2, 0.4 and 0.6 of 255 are 51, 102 and 153; one step either way allows for rounding.
  EXPECT_NEAR(inside[0], 51, 1);
  EXPECT_NEAR(inside[1], 102, 1);
  EXPECT_NEAR(inside[2], 153, 1);
  EXPECT_FALSE(On(GL_SCISSOR_TEST));
  // Saved ahead of Present, while the back buffer still holds the frame.
  r->Window()->SaveFrame(testing::TempDir() + "letterbox.png");
  r->Present();
}

TEST_F(RendererGL, TwoQuadsArePickedByTheirColours) {
  GWRenderer* r = Open(1024, 600);
  ASSERT_TRUE(r);
  const float black[4] = {0, 0, 0, 0};
  r->BeginFrame(black);
  struct Pick {
    float x, y;
    bool first, second;
  } picks[] = {{150, 150, true, false}, {450, 150, false, true}, {300, 400, false, false},
               {200, 150, true, true}};  // the box straddles both quads
  // The box is 10 pixels wide. Around x = 200 it spans about 195 to 205 and so touches the first
  // quad, ending at 198, and the second, starting at 202.
  for (const Pick& p : picks) {
    r->SetPicking(true);
    ASSERT_TRUE(r->BeginPick(p.x, p.y));
    FlatQuad(100, 100, 198, 200, 16, 1, 0);
    FlatQuad(202, 100, 500, 200, 32, 2, 0);
    r->ReadPickPixels();
    EXPECT_EQ(r->IsColourPicked(16, 1, 0), p.first) << p.x << "," << p.y;
    EXPECT_EQ(r->IsColourPicked(32, 2, 0), p.second) << p.x << "," << p.y;
    EXPECT_EQ(r->AnyPixelPicked(), p.first || p.second) << p.x << "," << p.y;
    r->EndPick();
    r->SetPicking(false);
  }
  // The flat colours were drawn only inside the pick boxes and cleared again.
  EXPECT_EQ(Pixel(120, 120), (std::vector<unsigned char>{0, 0, 0, 0}));
}

TEST_F(RendererGL, PickNearTheCornerIsClampedAndEndPickRestoresViewportAndScissor) {
  GWRenderer* r = Open(1280, 720);
  ASSERT_TRUE(r);
  r->SetPicking(true);
  // Centred on (3, 2), a box of 10 would start at (-2, -3). It is moved to the corner and keeps
  // its full size.
  r->BeginPick(3.0f, 2.0f);
  GLint box[4];
  glGetIntegerv(GL_SCISSOR_BOX, box);
  EXPECT_EQ(box[0], 0);
  EXPECT_EQ(box[1], 0);
  EXPECT_EQ(box[2], 10);
  EXPECT_EQ(box[3], 10);
  EXPECT_TRUE(On(GL_SCISSOR_TEST));
  // A quad over the window's corner pixels (the viewport starts 25 pixels in).
  glViewport(0, 0, 1280, 720);
  FlatQuad(0, 0, 9, 9, 48, 5, 7);
  r->ReadPickPixels();
  EXPECT_TRUE(r->IsColourPicked(48, 5, 7));
  r->EndPick();
  r->SetPicking(false);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  // EndPick has to bring back the letterboxed viewport even though the test replaced it during the
  // pick.
  EXPECT_EQ(vp[0], 25);
  EXPECT_EQ(vp[2], 1228);
  EXPECT_EQ(vp[3], 720);
  EXPECT_FALSE(On(GL_SCISSOR_TEST));
  GLboolean dither = glIsEnabled(GL_DITHER);
  EXPECT_EQ(dither, GL_TRUE);
}

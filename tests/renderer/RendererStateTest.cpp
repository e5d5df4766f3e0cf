// The renderer without a display, over a recording GL: picture geometry, extension words,
// the blend table, the strip indices, the state cache, the default state, the frame's
// clear and the picking pass.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/GWRenderer.h"
#include "tests/renderer/RecordingGL.h"

using namespace GlimmerwickGfx;
using Calls = std::vector<std::string>;

namespace {

// The renderer is made without any GL state being set, and Start is left to each test, because
// some of them check what happens before the cache knows anything or while the defaults are being
// written.
class Renderer : public testing::Test {
 protected:
  void SetUp() override { r = GWRenderer::Instance(); }
  void TearDown() override { GWRenderer::DestroyInstance(); }
  // The layout on a display of W x H with the default state set.
  void Start(uint32_t W, uint32_t H) {
    r->ApplyPictureGeometry(W, H, 1024, 600, 10.0f);
    // Reads the viewport worked out by the line before it, so the two cannot change places.
    r->InitDrawing();
    gl.Clear();
  }
  RecordingGL gl;
  GWRenderer* r = nullptr;
};

}  // namespace

TEST(PictureGeometry, LayoutScaledUniformlyAndCentred) {
  struct Case {
    uint32_t W, H;
    uint32_t vw, vh;
    float offsetX, offsetY, k;
    bool scaled;
  } cases[] = {
      {1920, 1080, 1843, 1080, 38.4f, 0.0f, 5.5556f, true},  // wider: bars left and right
      {1024, 600, 1024, 600, 0.0f, 0.0f, 10.0f, false},      // the layout itself
      {1280, 1024, 1280, 750, 0.0f, 137.0f, 8.0f, true},     // taller: bars above and below
      {2048, 1200, 2048, 1200, 0.0f, 0.0f, 5.0f, false},     // same shape, twice the size
  };
  for (const Case& c : cases) {
    // The scale is the smaller of W / 1024 and H / 600. For 1920 x 1080 that is 1.8 and not 1.875:
    // the width is 1843.2, cut to 1843, the bar is (1920 - 1843.2) / 2 = 38.4, and a window pixel
    // is 10 / 1.8 = 5.5556 units. The scaled flag tells of bars, not of size, so 2048 x 1200
    // leaves it false.
    const GWPictureGeometry g = GWComputePictureGeometry(c.W, c.H, 1024, 600, 10.0f);
    const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H);
    EXPECT_EQ(g.viewportWidth, c.vw) << what;
    EXPECT_EQ(g.viewportHeight, c.vh) << what;
    EXPECT_NEAR(g.offsetX, c.offsetX, 0.01f) << what;
    EXPECT_NEAR(g.offsetY, c.offsetY, 0.01f) << what;
    EXPECT_NEAR(g.unitFactor, c.k, 0.001f) << what;
    EXPECT_EQ(g.scaled, c.scaled) << what;
  }
}

TEST_F(Renderer, PictureGeometryFillsTheRendererAndTheScaledFlag) {
  r->ApplyPictureGeometry(1920, 1080, 1024, 600, 10.0f);
  EXPECT_TRUE(g_PictureScaled);
  EXPECT_EQ(r->displayHeight, 1080u);
  EXPECT_NEAR(r->viewportAspect, 1843.0f / 1080.0f, 1e-5f);
  EXPECT_FLOAT_EQ(r->halfExtent2DX, 921.5f);
  EXPECT_FLOAT_EQ(r->halfExtent2DY, 540.0f);
  // The far limit is in world units and takes in the bar beyond the picture: the viewport width
  // plus one bar, times units per pixel. There is no bar above or below here, so the vertical
  // limit is the height alone.
  EXPECT_NEAR(r->farLimit2DX, (1843.0f + 38.4f) * (10.0f / 1.8f), 0.01f);
  EXPECT_NEAR(r->farLimit2DY, 1080.0f * (10.0f / 1.8f), 0.01f);
  // A second call must clear the global flag, not just set it.
  r->ApplyPictureGeometry(1024, 600, 1024, 600, 10.0f);
  EXPECT_FALSE(g_PictureScaled);
}

TEST(Extensions, OnlyWholeWordsMatch) {
  const char* list = "GL_ARB_multitexture WGL_EXT_swap_control GL_EXT_bgra";
  struct Case {
    const char* name;
    bool found;
  } cases[] = {
      {"WGL_EXT_swap_control", true}, {"GL_ARB_multitexture", true}, {"GL_EXT_bgra", true},
      {"WGL_EXT_swap", false},        {"EXT_swap_control", false},   {"GL_EXT_bgr", false},
      {"", false},
  };
  // The cases cut a name at its end and at its start, so a match needs a space or the end of the
  // list on both sides. An empty name would be found anywhere by a plain search and has to be
  // refused.
  for (const Case& c : cases) EXPECT_EQ(GWExtensionListHas(list, c.name), c.found) << c.name;
  // A part of a longer name first, the whole word later.
  EXPECT_TRUE(GWExtensionListHas("GL_X_long GL_X", "GL_X"));
  EXPECT_FALSE(GWExtensionListHas(nullptr, "GL_X"));
}

TEST_F(Renderer, HasExtensionSearchesGLsListWithoutAWindowList) {
  gl.extensions = "GL_ARB_texture_env_add WGL_EXT_swap_control";
  EXPECT_TRUE(r->HasExtension("WGL_EXT_swap_control"));
  EXPECT_FALSE(r->HasExtension("WGL_EXT_swap"));
  EXPECT_EQ(r->GetTextureExtensionCount(), 2u);
  EXPECT_STREQ(r->GetTextureExtension(0), ".dds");
  EXPECT_STREQ(r->GetTextureExtension(1), ".png");
  // An index past the end gives the last entry instead of failing.
  EXPECT_STREQ(r->GetTextureExtension(5), ".png");
}

TEST(BlendTable, OneRowPerFlagCombination) {
  // The bits are written out as numbers, so the table also pins the values of the flags.
  const uint32_t kAdditive = 0x2, kPremultiplied = 0x4;
  struct Row {
    uint32_t flags;
    bool transparent;
    bool on;
    GLenum source, destination;
  } rows[] = {
      {kAdditive, true, true, GL_SRC_ALPHA, GL_ONE},
      {kAdditive | kPremultiplied, true, true, GL_SRC_ALPHA, GL_ONE},
      {kAdditive, false, true, GL_ONE, GL_ONE},
      {kAdditive | kPremultiplied, false, true, GL_ONE, GL_ONE},
      {kPremultiplied, true, true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA},
      {0, true, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {0, false, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
      {kPremultiplied, false, false, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
  };
  // Additive wins over premultiplied, and transparency then chooses its source factor.
  // Premultiplied counts just for a transparent material that is not additive. With blending off
  // the ordinary alpha factors are still reported.
  for (const Row& row : rows) {
    const GWBlendChoice c = GWChooseBlend(row.flags, row.transparent);
    const std::string what = "flags " + std::to_string(row.flags) + (row.transparent ? " transparent" : " opaque");
    EXPECT_EQ(c.on, row.on) << what;
    EXPECT_EQ(c.source, row.source) << what;
    EXPECT_EQ(c.destination, row.destination) << what;
  }
}

TEST(QuadStrip, QuadsJoinedByRepeatedIndices) {
  // Filled with a marker value first, so an entry the function does not write can be recognised.
  std::vector<uint16_t> idx(kGW2DBatchIndices, 0xFFFF);
  GWFillQuadStripIndices(idx.data(), kGW2DBatchQuads);
  // The last index of a quad and the first of the next are doubled, which makes triangles without
  // area between them. Each quad starts at position 6q, an even one, so all of them face the same
  // way and survive culling.
  EXPECT_EQ(std::vector<uint16_t>(idx.begin(), idx.begin() + 11),
            (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 7, 7}));
  // The last quad ends at index 6 x 256 - 2, so drawing 256 quads takes 1535 indices.
  EXPECT_EQ(idx[1529], 1020);
  EXPECT_EQ(idx[1534], 1023);
  EXPECT_EQ(idx[1535], 0xFFFF);
  for (uint32_t q = 1; q < kGW2DBatchQuads; ++q) {
    const size_t at = 6 * q - 1;
    ASSERT_EQ(idx[at], 4 * q) << q;
    ASSERT_EQ(idx[at + 1], 4 * q) << q;
    ASSERT_EQ(idx[at + 4], 4 * q + 3) << q;
  }
}

TEST_F(Renderer, DefaultStateIsSetInItsOrderAndRecordedInTheCache) {
  r->ApplyPictureGeometry(1920, 1080, 1024, 600, 10.0f);
  r->InitDrawing();
  const Calls order = {"ShadeModel(GL_SMOOTH)",
                       "ClearDepth(1)",
                       "Disable(GL_LIGHTING)",
                       "Enable(GL_CULL_FACE)",
                       "CullFace(GL_FRONT)",
                       "Enable(GL_DEPTH_TEST)",
                       "DepthFunc(GL_LEQUAL)",
                       "DepthMask(1)",
                       "Disable(GL_ALPHA_TEST)",
                       "AlphaFunc(GL_ALWAYS,0)",
                       "Disable(GL_BLEND)",
                       "BlendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)",
                       "Enable(GL_DITHER)",
                       "FrontFace(GL_CCW)",
                       "Disable(GL_NORMALIZE)",
                       "Viewport(38,0,1843,1080)",
                       "Hint(GL_PERSPECTIVE_CORRECTION_HINT,GL_NICEST)",
                       "MatrixMode(GL_TEXTURE)",
                       "LoadIdentity()",
                       "MatrixMode(GL_PROJECTION)",
                       "LoadIdentity()",
                       "MatrixMode(GL_MODELVIEW)",
                       "LoadIdentity()",
                       "Disable(GL_TEXTURE_2D)",
                       "BindTexture(0)",
                       "ClearColor(0,0,0,0)",
                       "Clear(CDS)",
                       "ColorMask(1,1,1,1)"};
  // The exact sequence is compared, so adding or moving a default means changing this list. The
  // viewport's x is the bar of 38.4 cut to a whole pixel.
  EXPECT_EQ(gl.calls, order);
  EXPECT_EQ(r->CachedState().cullFace, static_cast<uint32_t>(GL_FRONT));
  EXPECT_EQ(r->CachedState().blendSource, static_cast<uint32_t>(GL_SRC_ALPHA));
  // The two-factor blend call also fills the separate alpha factors in the cache.
  EXPECT_EQ(r->CachedState().blendDestinationAlpha, static_cast<uint32_t>(GL_ONE_MINUS_SRC_ALPHA));
  EXPECT_EQ(r->MatrixMode(), static_cast<uint32_t>(GL_MODELVIEW));

  // Every state is now known: asking for the same again reaches GL not once.
  gl.Clear();
  r->SetLighting(false);
  r->SetCulling(true);
  r->SetCullFace(GL_FRONT);
  r->SetDepthTest(true);
  r->SetDepthFunc(GL_LEQUAL);
  r->SetDepthWrite(true);
  r->SetAlphaTest(false);
  r->SetAlphaFunc(GL_ALWAYS, 0.0f);
  r->SetBlend(false);
  r->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  r->SetDither(true);
  r->SetFrontFace(GL_CCW);
  r->SetNormalise(false);
  r->SetColourMask(true, true, true, true);
  r->SetMatrixMode(GL_MODELVIEW);
  EXPECT_EQ(gl.calls, Calls{});
}

TEST_F(Renderer, StateCacheCallsGLOnlyForChangesAndWritesAWholeGroupFirst) {
  // Before any set nothing is trusted: the first depth-function set also writes the
  // switch, since GL's own defaults differ from the cache's.
  r->SetDepthFunc(GL_LESS);
  EXPECT_EQ(gl.calls, (Calls{"Enable(GL_DEPTH_TEST)", "DepthFunc(GL_LESS)"}));
  gl.Clear();
  r->SetDepthFunc(GL_LESS);
  // The switch was not asked for before, yet it needs no call, since the first depth set wrote the
  // whole group and marked it as known.
  r->SetDepthTest(true);
  EXPECT_EQ(gl.calls, Calls{});
  r->SetDepthTest(false);
  r->SetDepthTest(false);
  r->SetDepthFunc(GL_LEQUAL);
  EXPECT_EQ(gl.calls, (Calls{"Disable(GL_DEPTH_TEST)", "DepthFunc(GL_LEQUAL)"}));

  gl.Clear();
  r->SetBlend(true);
  r->SetBlendFunc(GL_ONE, GL_ONE);
  r->SetBlendFunc(GL_ONE, GL_ONE);
  r->SetBlend(true);
  // The first blend set writes the cache's starting factors, GL_ONE and GL_ZERO, along with the
  // switch. The wanted factors follow as a change of their own, and the repeats add nothing.
  EXPECT_EQ(gl.calls, (Calls{"Enable(GL_BLEND)", "BlendFunc(GL_ONE,GL_ZERO)", "BlendFunc(GL_ONE,GL_ONE)"}));
  EXPECT_EQ(r->CachedState().blendSourceAlpha, static_cast<uint32_t>(GL_ONE));

  gl.Clear();
  r->SetPolygonOffset(true, 1.0f, 2.0f);
  r->SetPolygonOffset(true, 1.0f, 2.0f);
  r->SetPolygonOffset(false, 1.0f, 2.0f);
  r->SetScissorTest(true);
  r->SetScissorTest(true);
  // Turning the offset off sends just the switch, because factor and units are unchanged. The
  // scissor switch has no further values, so it goes out alone.
  EXPECT_EQ(gl.calls, (Calls{"Enable(GL_POLYGON_OFFSET_FILL)", "PolygonOffset(1,2)",
                             "Disable(GL_POLYGON_OFFSET_FILL)", "Enable(GL_SCISSOR_TEST)"}));
  EXPECT_EQ(
      r->CachedState().setMask & (GWBaseRenderer::kStateBlend | GWBaseRenderer::kStateDepthTest |
                                  GWBaseRenderer::kStatePolygonOffset),
      GWBaseRenderer::kStateBlend | GWBaseRenderer::kStateDepthTest | GWBaseRenderer::kStatePolygonOffset);
}

TEST_F(Renderer, FrameClearKeepsLetterboxBarsBlack) {
  const float colour[4] = {0.25f, 0.5f, 0.75f, 1.0f};
  Start(1024, 600);
  r->BeginFrame(colour);
  // Without bars one clear of colour, depth and stencil covers the window.
  EXPECT_EQ(gl.Matching("Clear"), (Calls{"ClearColor(0.25,0.5,0.75,1)", "Clear(CDS)"}));

  Start(1280, 1024);
  r->SetScissorTest(true);  // left on by the last 2D pass
  gl.Clear();
  r->BeginFrame(colour);
  // A clear obeys the scissor, so it must be off before the whole window is made black. The second
  // clear is held to the picture, 750 pixels high from 137, and takes colour alone since depth and
  // stencil are already done.
  EXPECT_EQ(gl.calls, (Calls{"Disable(GL_SCISSOR_TEST)", "ClearColor(0,0,0,1)", "Clear(CDS)",
                             "Enable(GL_SCISSOR_TEST)", "Scissor(0,137,1280,750)", "ClearColor(0.25,0.5,0.75,1)",
                             "Clear(C)", "Disable(GL_SCISSOR_TEST)"}));
}

TEST_F(Renderer, PickBoxStartsFiveBeforeThePointNeverBelowZero) {
  Start(1024, 600);
  struct Case {
    float x, y;
    const char* scissor;
    const char* read;
  } cases[] = {
      {3.0f, 2.0f, "Scissor(0,0,10,10)", "ReadPixels(0,0,10,10,GL_RGBA,GL_UNSIGNED_BYTE)"},
      {100.7f, 50.2f, "Scissor(95,45,10,10)", "ReadPixels(95,45,10,10,GL_RGBA,GL_UNSIGNED_BYTE)"},
      {5.9f, 700.0f, "Scissor(0,695,10,10)", "ReadPixels(0,695,10,10,GL_RGBA,GL_UNSIGNED_BYTE)"},
  };
  // The point is cut to whole pixels and moved back by 5: 100.7 gives 95, and 3 would give -2 and
  // becomes 0. The box keeps its size of 10 x 10 at the edge. There is no upper limit, so 700
  // gives 695 on a display 600 high. Scissor and read must name the same box.
  for (const Case& c : cases) {
    gl.Clear();
    EXPECT_TRUE(r->BeginPick(c.x, c.y));
    r->ReadPickPixels();
    EXPECT_EQ(gl.Matching("Scissor("), Calls{c.scissor});
    EXPECT_EQ(gl.Matching("ReadPixels"), Calls{c.read});
    r->EndPick();
  }
}

TEST_F(Renderer, PickPassClearsWithinTheBoxAndEndPickRestoresTheFrameState) {
  Start(1920, 1080);
  r->BeginPick(500.0f, 400.0f);
  // The scissor comes before the clear so that the rest of the frame is untouched. Dithering goes
  // off because it could shift a colour by a step, and picking compares exact values.
  EXPECT_EQ(gl.calls, (Calls{"Enable(GL_SCISSOR_TEST)", "Scissor(495,395,10,10)", "ClearColor(0,0,0,0)",
                             "Disable(GL_DITHER)", "Clear(CD)"}));
  EXPECT_EQ(r->CachedState().dither, 0);
  gl.Clear();
  r->EndPick();
  // The box is cleared again while the scissor still confines it, which removes the flat pick
  // colours before normal drawing. Just then does the scissor go off.
  EXPECT_EQ(gl.calls, (Calls{"Enable(GL_DITHER)", "ClearColor(0,0,0,0)", "Clear(CD)", "Disable(GL_SCISSOR_TEST)",
                             "Viewport(38,0,1843,1080)"}));
}

TEST_F(Renderer, PickBufferAnswersByExactColour) {
  Start(1024, 600);
  r->BeginPick(50.0f, 50.0f);
  // Nothing drawn: every pixel is zero, so (0, 0, 0) "is there" (which is why entities
  // with that colour cannot be picked) and nothing else is.
  r->ReadPickPixels();
  EXPECT_FALSE(r->AnyPixelPicked());
  EXPECT_TRUE(r->IsColourPicked(0, 0, 0));
  EXPECT_FALSE(r->IsColourPicked(16, 1, 2));

  // The recording GL returns this colour for the pixels read, standing for an entity that fills
  // the box. Alpha is not among the values asked for.
  gl.readColour[0] = 16;
  gl.readColour[1] = 1;
  gl.readColour[2] = 2;
  gl.readColour[3] = 255;
  r->ReadPickPixels();
  EXPECT_TRUE(r->AnyPixelPicked());
  EXPECT_TRUE(r->IsColourPicked(16, 1, 2));
  EXPECT_FALSE(r->IsColourPicked(16, 1, 3));
  // Black matched before because untouched pixels are zero. With the box full of another colour
  // there is no such pixel left.
  EXPECT_FALSE(r->IsColourPicked(0, 0, 0));
  r->EndPick();

  // A new pass starts from a cleared buffer.
  r->BeginPick(50.0f, 50.0f);
  // Nothing has been read in this pass, so the answer comes from the buffer as BeginPick left it.
  // Without the reset there, the last pass's colours would still count as picked.
  EXPECT_FALSE(r->AnyPixelPicked());
  r->EndPick();
}

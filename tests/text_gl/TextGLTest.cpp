// Text panels drawn by real GL in the generated fonts: glyph pixels only inside the panel's
// box, the centred and right-aligned shifts, the outlined font's dark border, text clipped
// to its parent on a letterboxed mode, and a picture of accented text with every glyph
// shown (written to the build folder as text_shot.png to look at).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;

namespace {

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive window pixels, rows from the top
  int count = 0;
  bool Empty() const { return count == 0; }
};

class TextGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    using GlimmerwickFramework::GWFileSystem;
    GWFileSystem::DeleteInstance();
    const std::string data = GW_TEST_DATA_DIR;
    GWFileSystem::Instance()->Mount("Fonts.pkg", data + "/Platform/Win32/Fonts", "Fonts", true);
    GWFileSystem::Instance()->Mount("Textures.pkg", data + "/Platform/Win32/Textures", "Textures", true);
  }
  void Start(uint32_t w, uint32_t h) { ASSERT_TRUE(Open(w, h)); }
  void TearDown() override {
    fonts.clear();
    GLFrameTest::TearDown();
  }
  GWFont* Font(const char* name) {
    GWFont* f = Keep(new GWFont());
    f->owner = &loader;
    EXPECT_EQ(f->LoadBMFont(name), 0) << name;
    EXPECT_FALSE(f->glyphs.empty()) << name;
    return f;
  }
  // A panel over layout pixels [x0, x1) x [y0, y1) from the layout's top left, its font at
  // one font pixel a layout pixel.
  GWTextPanel2D* Panel(float x0, float y0, float x1, float y1, GWFont* font, const char* text,
                       uint32_t flags = 0) {
    GWTextPanel2D* p = Keep(new GWTextPanel2D());
    p->halfWidth = (x1 - x0) * 5.0f;
    p->halfHeight = (y1 - y0) * 5.0f;
    GWNode::SetPosition(p, (x0 + x1) * 5.0f, 0.0f, -(y0 + y1) * 5.0f);
    p->SetFont(font);
    p->SetText(text);
    p->panelFlags |= flags;
    p->scale = 10.0f;
    p->SetMaterial(Flat(1, 1, 1));
    return p;
  }
  void Draw(std::vector<GWNode*> list) {
    r->Draw2DNodes(0, list.data(), static_cast<uint32_t>(list.size()), false);
  }
  // The frame, rows from the top.
  std::vector<uint8_t> Read() const {
    const std::vector<uint8_t> p = ReadFrame();
    std::vector<uint8_t> top(p.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    for (int row = 0; row < height; ++row)
      std::memcpy(top.data() + stride * row, p.data() + stride * (height - 1 - row), stride);
    return top;
  }
  // The box of the pixels whose test holds.
  template <typename Test>
  Box Lit(const std::vector<uint8_t>& frame, Test test) const {
    Box b;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &frame[(static_cast<size_t>(y) * width + x) * 4];
        if (!test(p)) continue;
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
        ++b.count;
      }
    return b;
  }
  Box Bright(const std::vector<uint8_t>& frame) const {
    return Lit(frame, [](const uint8_t* p) { return p[0] > 60 || p[1] > 60 || p[2] > 60; });
  }

  // The game's loader: page textures come from the "Textures" mount.
  AssetLoaderClass loader;
  std::vector<GWFont*> fonts;
};

}  // namespace

TEST_F(TextGL, GlyphPixelsStayInsideThePanelBox) {
  Start(1024, 600);
  GWFont* body = Font("Body.fnt");
  ASSERT_NE(body->Page(0), nullptr);
  ASSERT_NE(body->Page(0)->glName, 0u);
  // Wraps into several lines of a 200 x 120 box.
  GWTextPanel2D* p =
      Panel(100, 100, 300, 220, body, "A text that wraps over several lines of its box, quickly.");
  Draw({p});
  const Box lit = Bright(Read());
  ASSERT_FALSE(lit.Empty());
  EXPECT_GE(lit.x0, 100);
  EXPECT_LT(lit.x1, 300);
  EXPECT_GE(lit.y0, 100);
  EXPECT_LT(lit.y1, 220);
  // More than one line and most of the width.
  EXPECT_GT(lit.y1 - lit.y0, 2 * body->lineHeight);
  EXPECT_GT(lit.x1 - lit.x0, 150);
}

TEST_F(TextGL, CentredAndRightAlignedLinesShift) {
  Start(1024, 600);
  GWFont* body = Font("Body.fnt");
  const char* text = "Centre";
  const float line = body->MeasureWidth(text, 0) + body->MeasureWidth(" ", 1);
  int left[3] = {};
  const uint32_t flags[3] = {0, GW_PANEL_CENTRED, GW_PANEL_RIGHT};
  for (int i = 0; i < 3; ++i) {
    Clear(0.0f);
    Draw({Panel(100, 300, 700, 340, body, text, flags[i])});
    const Box lit = Bright(Read());
    ASSERT_FALSE(lit.Empty()) << i;
    EXPECT_GE(lit.x0, 100) << i;
    EXPECT_LT(lit.x1, 700) << i;
    left[i] = lit.x0;
  }
  EXPECT_NEAR(left[1] - left[0], (600.0f - line) / 2.0f, 1.0f);
  EXPECT_NEAR(left[2] - left[0], 600.0f - line, 1.0f);
}

TEST_F(TextGL, TheOutlinedFontHasADarkBorderAroundItsColour) {
  Start(1024, 600);
  Clear(1.0f);
  GWFont* title = Font("Title.fnt");
  ASSERT_EQ(title->twoPass, 1);
  GWTextPanel2D* p = Panel(100, 100, 500, 200, title, "Outlined");
  p->SetMaterial(Flat(1.0f, 0.0f, 0.0f));
  GWFont* body = Font("Body.fnt");
  GWTextPanel2D* plain = Panel(100, 300, 500, 400, body, "Plain");
  plain->SetMaterial(Flat(1.0f, 0.0f, 0.0f));
  Draw({p, plain});
  const std::vector<uint8_t> frame = Read();
  const auto black = [](const uint8_t* px) { return px[0] < 50 && px[1] < 50 && px[2] < 50; };
  const auto red = [](const uint8_t* px) { return px[0] > 200 && px[1] < 50 && px[2] < 50; };
  int titleBlack = 0, titleRed = 0, plainBlack = 0, plainRed = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t* px = &frame[(static_cast<size_t>(y) * width + x) * 4];
      if (y >= 100 && y < 200) {
        titleBlack += black(px);
        titleRed += red(px);
      } else if (y >= 300 && y < 400) {
        plainBlack += black(px);
        plainRed += red(px);
      }
    }
  EXPECT_GT(titleBlack, 200);
  EXPECT_GT(titleRed, 200);
  // Without an outline the same colour shows no border.
  EXPECT_GT(plainRed, 50);
  EXPECT_EQ(plainBlack, 0);
}

TEST_F(TextGL, TextClippedToItsParentOnALetterboxedMode) {
  // 1280 x 720: the viewport is 1228 x 720 from x = 25.6, 1.2 window pixels a layout pixel.
  Start(1280, 720);
  GWFont* body = Font("Body.fnt");
  GWSprite2D* frame = Keep(new GWSprite2D());
  frame->halfWidth = 100.0f * 5.0f;
  frame->halfHeight = 60.0f * 5.0f;
  GWNode::SetPosition(frame, 400.0f * 10.0f, 0.0f, -230.0f * 10.0f);
  frame->spriteFlags = GW_SPRITE_NOT_DRAWN;  // it only gives the rectangle
  // A long centred line spilling out of the frame on both sides.
  GWTextPanel2D* p = Panel(0, 0, 600, 60, body, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", GW_PANEL_CENTRED);
  GWNode::SetPosition(p, 0.0f, 0.0f, 0.0f);
  p->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  GWRef::AddChild(frame, p);
  Draw({frame, p});
  const Box lit = Bright(Read());
  ASSERT_FALSE(lit.Empty());
  // The frame spans layout x 350 to 450: window x 25 + 420 to 25 + 540.
  EXPECT_GE(lit.x0, 444);
  EXPECT_LE(lit.x1, 566);
  EXPECT_GT(lit.x1 - lit.x0, 110);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  GWRef::RemoveChild(frame, p);
}

TEST_F(TextGL, AccentedTextShowsEveryGlyph) {
  Start(1024, 600);
  Clear(0.3f);  // grey, so that the outline shows
  const char* text =
      "Fran\xC3\xA7"
      "ais, Espa\xC3\xB1ol: \xC3\x84\xC3\x96\xC3\x9C \xC3\x9F";
  const char* names[3] = {"Small.fnt", "Body.fnt", "Title.fnt"};
  std::vector<GWNode*> list;
  std::vector<GWFont*> used;
  for (int i = 0; i < 3; ++i) {
    GWFont* f = Font(names[i]);
    used.push_back(f);
    GWTextPanel2D* p = Panel(40, 40 + 60.0f * i, 980, 100 + 60.0f * i, f, text);
    const float colours[3][3] = {{1, 1, 1}, {1, 1, 0.2f}, {1, 0.5f, 0.1f}};
    p->SetMaterial(Flat(colours[i][0], colours[i][1], colours[i][2]));
    list.push_back(p);
  }
  Draw(list);
  const std::vector<uint8_t> frame = Read();
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/text_shot.png");

  // Each glyph's own rectangle, from the pen positions the font draws at, holds pixels.
  const uint32_t length = static_cast<uint32_t>(std::strlen(text));
  for (int i = 0; i < 3; ++i) {
    const GWFont* f = used[static_cast<size_t>(i)];
    float pen = 40.0f + f->maxOffsetX / 2.0f;
    const float top = 40.0f + 60.0f * i;
    int shown = 0, glyphs = 0;
    for (uint32_t at = 0, next = 0; at < length; at = next) {
      const int32_t code = f->NextChar(text, length, at, &next);
      const GWGlyph* g = f->GetGlyph(code);
      ASSERT_NE(g, nullptr) << names[i] << " has no glyph for " << code;
      if (g->width > 0 && code != ' ') {
        ++glyphs;
        const int x0 = static_cast<int>(pen + g->xOffset), y0 = static_cast<int>(top + g->yOffset);
        int lit = 0;
        for (int y = y0; y < y0 + g->height; ++y)
          for (int x = x0; x < x0 + g->width; ++x) {
            const uint8_t* px = &frame[(static_cast<size_t>(y) * width + x) * 4];
            lit += px[0] > 100;
          }
        if (lit >= 3) {
          ++shown;
        } else {
          ADD_FAILURE() << names[i] << ": glyph " << code << " shows " << lit << " pixels";
        }
      }
      uint32_t after = next;
      pen += g->xAdvance + GWFont::GetKerning(g, f->NextChar(text, length, next, &after));
    }
    EXPECT_EQ(shown, glyphs) << names[i];
    EXPECT_EQ(glyphs, 21) << names[i];
  }
}

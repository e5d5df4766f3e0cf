// Drawing text panels over a recording GL: glyph quads where the layout puts them, the
// alignment shifts, batches by page and size, the filters, the outlined font's two passes,
// picking by the whole rectangle, and clipping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "tests/renderer/RecordingGL.h"
#include "tests/text/TestFont.h"
#include "tests/text/TextTestLoader.h"

using namespace GlimmerwickGfx;

namespace {

class TextDraw : public testing::Test {
 protected:
  void SetUp() override {
    r = GWRenderer::Instance();
    Start(1024, 600);
    font = MakeFont(0);
    panel = Panel("ab");
  }
  void TearDown() override {
    for (auto it = held.rbegin(); it != held.rend(); ++it) GWRef::Release(*it);
    held.clear();
    GWRenderer::DestroyInstance();
  }
  void Start(uint32_t W, uint32_t H) {
    r->ApplyPictureGeometry(W, H, 1024, 600, 10.0f);
    r->InitDrawing();
    gl.Clear();
  }
  GWFont* MakeFont(uint8_t outline) {
    GWFont* f = Keep(new GWFont());
    f->owner = &loader;
    const TextTest::BMFontBytes b = TextTest::TestFontBytes(outline);
    EXPECT_EQ(f->LoadBMFontFromMemory(b.data(), b.size()), 0);
    return f;
  }
  // A panel 1000 x 200 units centred on the origin, showing the text in the test font.
  GWTextPanel2D* Panel(const char* text) {
    GWTextPanel2D* p = Keep(new GWTextPanel2D());
    p->halfWidth = 500.0f;
    p->halfHeight = 100.0f;
    p->SetFont(font);
    p->SetText(text);
    return p;
  }
  void Draw(std::vector<GWNode*> nodes, bool picking = false) {
    gl.Clear();
    r->Draw2DNodes(0, nodes.data(), static_cast<uint32_t>(nodes.size()), picking);
  }
  // The left x of each glyph quad of the draws, in order.
  std::vector<float> QuadLefts() const {
    std::vector<float> out;
    for (const auto& d : gl.draws)
      for (size_t q = 0; q + 3 < d.vertices.size(); q += 4) out.push_back(d.vertices[q].x);
    return out;
  }
  // A frame sprite 200 x 100 layout pixels round the layout's centre, and a child sprite
  // of the given half size clipped to it.
  GWSprite2D* Frame(GWFixedMaterial* material) {
    GWSprite2D* frame = Keep(new GWSprite2D());
    frame->halfWidth = 1000.0f;
    frame->halfHeight = 500.0f;
    frame->SetMaterial(material);
    GWNode::SetPosition(frame, 5120.0f, 0.0f, -3000.0f);
    return frame;
  }
  GWSprite2D* ClippedChild(GWSprite2D* frame, float halfSize) {
    GWSprite2D* child = Keep(new GWSprite2D());
    child->halfWidth = halfSize;
    child->halfHeight = halfSize;
    child->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
    child->SetMaterial(frame->material);
    GWRef::AddChild(frame, child);
    return child;
  }
  template <typename T>
  T* Keep(T* object) {
    held.push_back(object);
    return object;
  }

  RecordingGL gl;
  TextTest::TextTestLoader loader;
  GWRenderer* r = nullptr;
  GWFont* font = nullptr;
  GWTextPanel2D* panel = nullptr;
  std::vector<GWRef*> held;
};

}  // namespace

TEST_F(TextDraw, GlyphQuadsSitAtThePenWithTheirOffsetsAndTexels) {
  Draw({panel});
  ASSERT_EQ(gl.draws.size(), 1u);
  EXPECT_EQ(gl.draws[0].count, 11);
  const auto& v = gl.draws[0].vertices;
  ASSERT_EQ(v.size(), 8u);
  // Origin x: -500 + (largest x offset 1) / 2; the glyph's own x offset 1 and y offset 2.
  struct Expect {
    float x, z, u, v;
  } a[4] = {{-498.5f, 86.0f, 0.0f, 1.0f - 12.0f / 64.0f},
            {-490.5f, 86.0f, 8.0f / 128.0f, 1.0f - 12.0f / 64.0f},
            {-498.5f, 98.0f, 0.0f, 1.0f},
            {-490.5f, 98.0f, 8.0f / 128.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, a[i].x) << i;
    EXPECT_FLOAT_EQ(v[i].y, 1.0f) << i;
    EXPECT_FLOAT_EQ(v[i].z, a[i].z) << i;
    EXPECT_FLOAT_EQ(v[i].u, a[i].u) << i;
    EXPECT_FLOAT_EQ(v[i].v, a[i].v) << i;
  }
  // 'b' one advance on, from its own texels.
  EXPECT_FLOAT_EQ(v[4].x, -488.5f);
  EXPECT_FLOAT_EQ(v[4].u, 8.0f / 128.0f);
  // Drawn in the panel's frame with the page bound and the material's colour.
  EXPECT_GE(gl.Find("PushMatrix()"), 0);
  EXPECT_GE(gl.Find("BindTexture(100)"), 0);
  EXPECT_GE(gl.Find("Color4f(1,1,1,1)"), 0);
  EXPECT_EQ(gl.Count("PopMatrix()"), 1u);
  EXPECT_EQ(font->scale, 1.0f);
}

TEST_F(TextDraw, AlignmentShiftsLinesInTheBox) {
  struct Case {
    uint32_t flags;
    float scale;
    float firstLeft, firstTop;
  } cases[] = {
      {0, 1.0f, -498.5f, 98.0f},
      // The line is 25 wide ("ab" and one space width) in a 1000 wide box.
      {GW_PANEL_RIGHT, 1.0f, -498.5f + 975.0f, 98.0f},
      {GW_PANEL_CENTRED, 1.0f, -498.5f + 487.5f, 98.0f},
      // The block (one line, 16 high) at the bottom of the 200 high box, or in its middle.
      {GW_PANEL_BOTTOM, 1.0f, -498.5f, 98.0f - 184.0f},
      {GW_PANEL_VERTICAL_CENTRE, 1.0f, -498.5f, 98.0f - 92.0f},
      // At scale 10 the line is 250 wide and 160 high, and the offsets scale with it.
      {GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE, 10.0f, -495.0f + 375.0f + 10.0f, 100.0f - 20.0f - 20.0f},
      {GW_PANEL_RIGHT, 10.0f, -495.0f + 750.0f + 10.0f, 80.0f},
  };
  for (const Case& c : cases) {
    panel->panelFlags = c.flags | GW_PANEL_LAYOUT;
    panel->scale = c.scale;
    Draw({panel});
    ASSERT_EQ(gl.draws.size(), 1u) << c.flags;
    ASSERT_EQ(gl.draws[0].vertices.size(), 8u);
    EXPECT_FLOAT_EQ(gl.draws[0].vertices[0].x, c.firstLeft) << c.flags << " at " << c.scale;
    EXPECT_FLOAT_EQ(gl.draws[0].vertices[2].z, c.firstTop) << c.flags << " at " << c.scale;
  }
}

TEST_F(TextDraw, LinesGoDownByTheLineHeight) {
  GWTextPanel2D* p = Panel("ab\ncd");
  Draw({p});
  ASSERT_EQ(gl.draws.size(), 2u);
  EXPECT_FLOAT_EQ(gl.draws[0].vertices[2].z, 98.0f);
  EXPECT_FLOAT_EQ(gl.draws[1].vertices[2].z, 98.0f - 16.0f);
  EXPECT_FLOAT_EQ(gl.draws[1].vertices[0].x, -498.5f);
}

TEST_F(TextDraw, BatchesHoldUpTo256QuadsOfOnePage) {
  GWTextPanel2D* p = Panel(std::string(300, 'a').c_str());
  p->halfWidth = 100000.0f;
  Draw({p});
  std::vector<GLsizei> counts;
  for (const auto& d : gl.draws) counts.push_back(d.count);
  EXPECT_EQ(counts, (std::vector<GLsizei>{1535, 263}));

  // 'Z' is on the second page: the batch is drawn before it and it starts the next one.
  GWTextPanel2D* pages = Panel("aaZZa");
  Draw({pages});
  counts.clear();
  for (const auto& d : gl.draws) counts.push_back(d.count);
  EXPECT_EQ(counts, (std::vector<GLsizei>{11, 11, 5}));
  const int first = gl.Find("BindTexture(100)");
  const int second = gl.Find("BindTexture(101)", first);
  ASSERT_GE(first, 0);
  ASSERT_GT(second, first);
  EXPECT_GT(gl.Find("BindTexture(100)", second), second);
  // Pen positions run on across the page change.
  const std::vector<float> lefts = QuadLefts();
  ASSERT_EQ(lefts.size(), 5u);
  for (size_t i = 1; i < lefts.size(); ++i) EXPECT_FLOAT_EQ(lefts[i] - lefts[i - 1], 10.0f) << i;
}

TEST_F(TextDraw, NearestFilteringOnlyWhileThePictureIsNotScaled) {
  const std::string nearest =
      "TexParameteri(" + RecordingGL::Name(GL_TEXTURE_MIN_FILTER) + "," + RecordingGL::Name(GL_NEAREST) + ")";
  const std::string linear =
      "TexParameteri(" + RecordingGL::Name(GL_TEXTURE_MIN_FILTER) + "," + RecordingGL::Name(GL_LINEAR) + ")";
  Draw({panel});
  const int n = gl.Find(nearest);
  const int d = gl.Find("DrawElements(GL_TRIANGLE_STRIP,11,GL_UNSIGNED_SHORT)");
  ASSERT_GE(n, 0);
  EXPECT_GT(d, n);
  EXPECT_GT(gl.Find(linear, d), d);
  // Blending for the glyphs' alpha.
  EXPECT_TRUE(r->CachedState().blend);
  EXPECT_EQ(r->CachedState().blendSource, static_cast<uint32_t>(GL_SRC_ALPHA));
  EXPECT_EQ(r->CachedState().blendDestination, static_cast<uint32_t>(GL_ONE_MINUS_SRC_ALPHA));

  Start(1280, 720);
  panel->panelFlags |= GW_PANEL_LAYOUT;
  Draw({panel});
  EXPECT_EQ(gl.draws.size(), 1u);
  EXPECT_EQ(gl.Count("TexParameteri(" + RecordingGL::Name(GL_TEXTURE_MIN_FILTER)), 0u);
}

TEST_F(TextDraw, AnOutlinedFontDrawsADarkUnderlayThenAnAdditivePass) {
  font = MakeFont(2);
  GWTextPanel2D* p = Panel("ab");
  GWFixedMaterial* m = Keep(new GWFixedMaterial());
  m->materialFlags = GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
  m->SetDiffuseColour(1.0f, 0.5f, 0.25f, 1.0f);
  m->opacity.SetFloat(0, 0.75f);  // the alpha the pass's animation gives the colour
  p->SetMaterial(m);
  Draw({p});
  ASSERT_EQ(gl.draws.size(), 2u);
  const int dark = gl.Find("Color4f(0,0,0,0.75)");
  const int first = gl.Find("DrawElements(GL_TRIANGLE_STRIP,11,GL_UNSIGNED_SHORT)", dark);
  const int additive = gl.Find("BlendFunc(GL_SRC_ALPHA,GL_ONE)", first);
  const int colour = gl.Find("Color4f(1,0.5,0.25,0.75)", additive);
  const int second = gl.Find("DrawElements(GL_TRIANGLE_STRIP,11,GL_UNSIGNED_SHORT)", colour);
  EXPECT_GE(dark, 0);
  EXPECT_GT(first, dark);
  EXPECT_GT(additive, first);
  EXPECT_GT(colour, additive);
  EXPECT_GT(second, colour);
  // A plain font after it is back to ordinary blending.
  GWTextPanel2D* plain = Keep(new GWTextPanel2D());
  plain->halfWidth = 500.0f;
  plain->halfHeight = 100.0f;
  plain->SetFont(MakeFont(0));
  plain->SetText("ab");
  Draw({plain});
  EXPECT_GE(gl.Find("BlendFunc(GL_SRC_ALPHA,GL_ONE_MINUS_SRC_ALPHA)"), 0);
  EXPECT_EQ(gl.draws.size(), 1u);
}

TEST_F(TextDraw, NothingIsDrawnWithoutFontTextOrPagePicture) {
  GWTextPanel2D* noFont = Keep(new GWTextPanel2D());
  noFont->halfWidth = 100.0f;
  noFont->SetText("ab");
  GWTextPanel2D* empty = Panel("");
  GWTextPanel2D* none = Keep(new GWTextPanel2D());
  none->halfWidth = 100.0f;
  none->SetFont(font);
  GWFont* pageless = Keep(TextTest::MakeTestFont());  // no loader: no page textures
  GWTextPanel2D* noPages = Panel("ab");
  noPages->SetFont(pageless);
  Draw({noFont, empty, none, noPages});
  EXPECT_TRUE(gl.draws.empty());
  // The layout still ran for the panel that could measure.
  EXPECT_EQ(noPages->panelFlags & GW_PANEL_LAYOUT, 0u);
  EXPECT_EQ(noPages->blockWidth, 25.0f);
}

TEST_F(TextDraw, PickingDrawsTheWholeRectangleFlat) {
  panel->entityFlags |= GW_ENTITY_PICKABLE;
  panel->pickColour[0] = 16;
  panel->pickColour[2] = 7;
  panel->offsetX = 10.0f;
  GWNode::SetPosition(panel, 2000.0f, 0.0f, -1000.0f);
  panel->UpdateWorldTransform(nullptr);  // a picking pass draws the frame's matrices
  r->SetPicking(true);
  Draw({panel}, true);
  r->SetPicking(false);
  ASSERT_EQ(gl.draws.size(), 1u);
  EXPECT_EQ(gl.draws[0].count, 5);
  const auto& v = gl.draws[0].vertices;
  ASSERT_EQ(v.size(), 4u);
  EXPECT_FLOAT_EQ(v[0].x, 2000.0f + 10.0f - 500.0f);
  EXPECT_FLOAT_EQ(v[0].z, -1000.0f - 100.0f);
  EXPECT_FLOAT_EQ(v[3].x, 2000.0f + 10.0f + 500.0f);
  EXPECT_FLOAT_EQ(v[3].z, -1000.0f + 100.0f);
  EXPECT_GE(gl.Find("Color4ub(16,0,7,255)"), 0);
  EXPECT_EQ(gl.Count("BindTexture(100)"), 0u);
  // The text is not laid out for a pick.
  EXPECT_NE(panel->panelFlags & GW_PANEL_LAYOUT, 0u);
}

TEST_F(TextDraw, APanelIsClippedToItsParentOrToNothing) {
  GWFixedMaterial* white = Keep(new GWFixedMaterial());
  white->SetTexture(0, Keep(new GWTexture()));
  white->textures[0]->glName = 7;
  GWSprite2D* frame = Frame(white);
  GWSprite2D* clippedSprite = ClippedChild(frame, 10.0f);
  panel->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  GWRef::AddChild(frame, panel);
  Draw({frame, clippedSprite, panel});
  // The frame's rectangle in window pixels: x 412 to 612, from the bottom 250 to 350.
  EXPECT_EQ(gl.Count("Scissor(412,250,200,100)"), 2u);
  EXPECT_FALSE(r->ScissorTest());

  // Unclipped, a panel after a clipped sprite is drawn with the scissor test off.
  GWRef::RemoveChild(frame, panel);
  panel->spriteFlags = 0;
  panel->panelFlags |= GW_PANEL_LAYOUT;
  Draw({frame, clippedSprite, panel});
  const int off = gl.Find("Disable(GL_SCISSOR_TEST)");
  const int text = gl.Find("BindTexture(100)");
  EXPECT_GE(off, 0);
  EXPECT_GT(text, off);
}

TEST_F(TextDraw, APickingPassKeepsItsBoxAndCutsClipRectanglesToIt) {
  GWSprite2D* frame = Frame(Keep(new GWFixedMaterial()));
  GWSprite2D* clippedSprite = ClippedChild(frame, 3000.0f);
  GWTextPanel2D* clippedPanel = Panel("cd");
  clippedPanel->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  GWRef::AddChild(frame, clippedPanel);
  for (GWSprite2D* s :
       {frame, clippedSprite, static_cast<GWSprite2D*>(panel), static_cast<GWSprite2D*>(clippedPanel)})
    s->entityFlags |= GW_ENTITY_PICKABLE;
  frame->UpdateWorldTransform(nullptr);
  panel->UpdateWorldTransform(nullptr);

  // The frame spans window pixels x 412 to 612 and 250 to 350 from the bottom; the pick
  // box at (415, 255) spans 410 to 420 and 250 to 260.
  gl.Clear();
  r->SetPicking(true);
  r->BeginPick(415.0f, 255.0f);
  r->Draw2DNodes(0, std::vector<GWNode*>{frame, clippedSprite, panel, clippedPanel}.data(), 4, true);
  r->ReadPickPixels();
  r->EndPick();
  r->SetPicking(false);

  // The scissor test stays on from the box until EndPick has cleared inside it.
  int lastClear = -1;
  for (size_t i = 0; i < gl.calls.size(); ++i)
    if (gl.calls[i].rfind("Clear(", 0) == 0) lastClear = static_cast<int>(i);
  EXPECT_EQ(gl.Count("Disable(GL_SCISSOR_TEST)"), 1u);
  EXPECT_GT(gl.Find("Disable(GL_SCISSOR_TEST)"), lastClear) << "the pick box was lost before EndPick's clear";
  EXPECT_EQ(
      gl.Matching("Scissor("),
      (std::vector<std::string>{"Scissor(410,250,10,10)", "Scissor(412,250,8,10)", "Scissor(410,250,10,10)",
                                "Scissor(412,250,8,10)", "Scissor(410,250,10,10)"}));
  EXPECT_EQ(gl.Count("DrawElements"), 4u);
  EXPECT_FALSE(r->ScissorTest());
}

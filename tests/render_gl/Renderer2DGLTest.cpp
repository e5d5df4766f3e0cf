// The 2D pass drawn by real GL on a letterboxed 1280 x 720 window (viewport 1228 x 720
// from x = 25, 1.2 window pixels a layout pixel): the 2D camera's placement of the layout,
// an image upright and mirrored, clipping to a parent, sprites at the layout's edge,
// and picking sprites by their colours.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;

namespace {

using GLTest::Colour;

#define EXPECT_COLOUR(c, R, G, B) EXPECT_COLOUR_NEAR(c, R, G, B, 2)

class Pass2D : public GLTest::GLFrameTest {
 protected:
  void SetUp() override { ASSERT_TRUE(Open(1280, 720)); }
  // A texture of w x h RGBA texels, bottom row first, sampled nearest.
  GWTexture* TextureOf(int w, int h, const unsigned char* texels) {
    GWTexture* t = Keep(new GWTexture());
    glGenTextures(1, &t->glName);
    glBindTexture(GL_TEXTURE_2D, t->glName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
  }
  // A texture of one white texel.
  GWTexture* WhiteTexture() {
    const unsigned char texel[4] = {255, 255, 255, 255};
    return TextureOf(1, 1, texel);
  }
  void Draw(std::vector<GWNode*> list, bool picking = false) {
    r->Draw2DNodes(0, list.data(), static_cast<uint32_t>(list.size()), picking);
  }
};

}  // namespace

TEST_F(Pass2D, LayoutCornersLandOnTheViewportCorners) {
  GWFixedMaterial* red = Flat(1, 0, 0);
  GWFixedMaterial* green = Flat(0, 1, 0);
  Draw({Sprite(0, 0, 4, 4, red), Sprite(1020, 596, 1024, 600, green)});
  // The viewport's top-left and bottom-right window pixels, and the bars beside them.
  EXPECT_COLOUR(At(25, 719), 255, 0, 0);
  EXPECT_COLOUR(At(24, 719), 0, 0, 0);
  EXPECT_COLOUR(At(28, 716), 255, 0, 0);
  EXPECT_COLOUR(At(1252, 0), 0, 255, 0);
  EXPECT_COLOUR(At(1254, 0), 0, 0, 0);
  EXPECT_COLOUR(AtLayout(512, 300), 0, 0, 0);
}

TEST_F(Pass2D, ImageIsUprightAndItsMirrorVisibleAndMirrored) {
  // The image is red, green / blue, white from its top row down; uploaded bottom row first,
  // as the texture loader does.
  const unsigned char rows[] = {0,   0, 255, 255, 255, 255, 255, 255,   // bottom: blue, white
                                255, 0, 0,   255, 0,   255, 0,   255};  // top: red, green
  GWFixedMaterial* m = Flat(1, 1, 1);
  m->SetTexture(0, TextureOf(2, 2, rows));

  GWSprite2D* plain = Sprite(100, 100, 300, 300, m);
  GWSprite2D* mirrored = Sprite(600, 100, 800, 300, m);
  mirrored->spriteFlags = GW_SPRITE_MIRRORED;
  Draw({plain, mirrored});
  EXPECT_COLOUR(AtLayout(150, 150), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(250, 150), 0, 255, 0);
  EXPECT_COLOUR(AtLayout(150, 250), 0, 0, 255);
  EXPECT_COLOUR(AtLayout(250, 250), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(650, 150), 0, 255, 0);
  EXPECT_COLOUR(AtLayout(750, 150), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(650, 250), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(750, 250), 0, 0, 255);
}

TEST_F(Pass2D, ClippedChildIsCutAtItsParentAndTheNextSpriteIsNot) {
  GWFixedMaterial* white = Flat(1, 1, 1);
  white->SetTexture(0, WhiteTexture());
  GWSprite2D* panel = Sprite(300, 200, 500, 300, white);
  panel->spriteFlags = GW_SPRITE_NOT_DRAWN;  // it only gives the rectangle
  // A child on the panel's centre reaching 100 layout pixels beyond it on every side.
  GWSprite2D* child = Sprite(200, 100, 600, 400, white);
  GWNode::SetPosition(child, 0.0f, 0.0f, 0.0f);
  child->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  GWRef::AddChild(panel, child);
  // Same texture, colour and flags (0x4 apart) as the child: it would join its batch.
  GWSprite2D* after = Sprite(600, 200, 700, 300, white);
  Draw({panel, child, after});
  EXPECT_COLOUR(AtLayout(302, 250), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(497, 250), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(400, 202), 255, 255, 255);
  EXPECT_COLOUR(AtLayout(400, 297), 255, 255, 255);
  // Outside the panel nothing of the child shows, on the bar side either.
  EXPECT_COLOUR(AtLayout(290, 250), 0, 0, 0);
  EXPECT_COLOUR(AtLayout(280, 250), 0, 0, 0);
  EXPECT_COLOUR(AtLayout(510, 250), 0, 0, 0);
  EXPECT_COLOUR(AtLayout(400, 190), 0, 0, 0);
  EXPECT_COLOUR(AtLayout(400, 310), 0, 0, 0);
  // The next sprite is drawn under no clip rectangle.
  EXPECT_COLOUR(AtLayout(650, 250), 255, 255, 255);
}

TEST_F(Pass2D, SpriteAtTheLayoutsLeftEdgeIsDrawn) {
  // Two layout pixels wide: less than the bar's width in 2D units.
  GWFixedMaterial* blue = Flat(0, 0, 1);
  Draw({Sprite(0, 300, 2, 310, blue)});
  EXPECT_COLOUR(At(26, 720 - 365), 0, 0, 255);
}

TEST_F(Pass2D, TwoSpritesArePickedByTheirColours) {
  GWFixedMaterial* white = Flat(1, 1, 1);
  GWSprite2D* a = Sprite(100, 100, 200, 200, white);
  GWSprite2D* b = Sprite(205, 100, 400, 200, white);
  GWSprite2D* notPickable = Sprite(100, 300, 200, 400, white);
  a->entityFlags |= GW_ENTITY_PICKABLE;
  b->entityFlags |= GW_ENTITY_PICKABLE;
  a->pickColour[0] = 16;
  a->pickColour[1] = 1;
  b->pickColour[0] = 32;
  b->pickColour[2] = 3;
  struct Pick {
    float x, y;  // layout pixels
    bool a, b;
  } picks[] = {
      {150, 150, true, false}, {300, 150, false, true}, {202, 150, true, true}, {150, 350, false, false}};
  // The frame's own pass brings the world matrices up to date; the picking pass after it
  // draws where that one did.
  Draw({a, b, notPickable});
  const float black[4] = {0, 0, 0, 1};
  r->BeginFrame(black);
  for (const Pick& p : picks) {
    int wx, wy;
    WindowPixel(p.x, p.y, wx, wy);
    r->SetPicking(true);
    r->BeginPick(static_cast<float>(wx), static_cast<float>(wy));
    Draw({a, b, notPickable}, true);
    r->ReadPickPixels();
    EXPECT_EQ(GWEntity::IsPicked(a), p.a) << p.x << "," << p.y;
    EXPECT_EQ(GWEntity::IsPicked(b), p.b) << p.x << "," << p.y;
    EXPECT_EQ(r->AnyPixelPicked(), p.a || p.b) << p.x << "," << p.y;
    r->EndPick();
    r->SetPicking(false);
  }
  // The flat colours are gone again and the frame state is back.
  EXPECT_COLOUR(AtLayout(150, 150), 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Pass2D, APickingPassDrawsAndClearsOnlyInsideItsBox) {
  GWFixedMaterial* red = Flat(1, 0, 0);
  GWSprite2D* background = Sprite(0, 0, 1024, 600, red);
  GWSprite2D* button = Sprite(0, 0, 1024, 600, Flat(0, 1, 0));
  button->entityFlags |= GW_ENTITY_PICKABLE;
  button->pickColour[0] = 16;
  // The frame as shown, then a pick at its centre over the unclipped button.
  Draw({background});
  button->UpdateWorldTransform(nullptr);  // as the frame's own pass would
  int wx, wy;
  WindowPixel(512, 300, wx, wy);
  r->SetPicking(true);
  r->BeginPick(static_cast<float>(wx), static_cast<float>(wy));
  Draw({button}, true);
  r->ReadPickPixels();
  EXPECT_TRUE(GWEntity::IsPicked(button));
  // Away from the box the frame is untouched, also once EndPick has cleared the box.
  EXPECT_COLOUR(AtLayout(100, 100), 255, 0, 0);
  r->EndPick();
  r->SetPicking(false);
  EXPECT_COLOUR(AtLayout(100, 100), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(512, 300), 0, 0, 0);
  EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(Pass2D, AMaterialsUVAnimationScrollsItsTexture) {
  // Two texels, red then green, repeated; a UV animation moves u by 0.5 over 1000 ms.
  const unsigned char texels[] = {255, 0, 0, 255, 0, 255, 0, 255};
  GWFixedMaterial* m = Flat(1, 1, 1);
  m->SetTexture(0, TextureOf(2, 1, texels));
  GWSprite2D* strip = Sprite(100, 100, 300, 300, m);
  strip->name = "strip";

  GWAnimationUV* scroll = Keep(new GWAnimationUV());
  scroll->length = 1000;
  scroll->SetInterpolation(GW_INTERPOLATION_KEYED, GWAnimationTRS::kTranslation);
  scroll->SetChannelFlags(GW_CHANNEL_INTERPOLATE, GWAnimationTRS::kTranslation);
  scroll->AllocKeys(GWAnimationTRS::kTranslation, 2);
  scroll->TranslationKeys()[1].time = 1000;
  scroll->TranslationKeys()[1].value = GWVector3(0.5f, 0.0f, 0.0f);
  scroll->SetInterpolation(GW_INTERPOLATION_KEYED, GWAnimationUV::kByteChannel);
  scroll->LinkKeys();
  GWAnimationSet* set = Keep(new GWAnimationSet());
  ASSERT_TRUE(set->AddAnimation("strip", GW_TYPE_SPRITE_2D, scroll));
  set->Bind(strip, 1.0f);
  ASSERT_EQ(m->animationEntry, set->GetEntry(0));
  set->Play(0, 0, 1.0f, nullptr, -1);

  std::vector<GWNode*> list{strip};
  r->Draw2DNodes(0, list.data(), 1, false);
  EXPECT_COLOUR(AtLayout(125, 200), 255, 0, 0);
  EXPECT_COLOUR(AtLayout(275, 200), 0, 255, 0);
  r->Draw2DNodes(1000, list.data(), 1, false);
  EXPECT_COLOUR(AtLayout(125, 200), 0, 255, 0);
  EXPECT_COLOUR(AtLayout(275, 200), 255, 0, 0);
  // Unbound, the material lets go of it.
  set->Unbind(nullptr);
  EXPECT_EQ(m->animationEntry, nullptr);
  EXPECT_EQ(m->TextureMatrix(), nullptr);
}

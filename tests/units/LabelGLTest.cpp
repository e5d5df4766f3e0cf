// A labelled unit drawn by real GL through the interface's 2D pass, in the generated
// font: the health bar in its colour and length over the unit, the action-point number
// beside it, the rising text above it while it shows and gone once it has risen. The
// picture is written to the build folder as label_shot.png to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWWindow.h"
#include "tests/support/GLFrameTest.h"
#include "tests/units/CharacterFixtures.h"

using namespace GlimmerwickGfx;
using namespace Vulmoth;

namespace {

// The label over a unit at layout (512, 300); UI scale 2, as the game's file variant has it.
constexpr float kX = 512.0f, kY = 300.0f;

class LabelGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    UnitsTest::SetRuleTexts();
    UIMetrics::Apply(true);
    ASSERT_TRUE(Open(1024, 600, 0.15f));
    battle = std::make_unique<UnitsTest::Battle>();
    const std::string data = GW_TEST_DATA_DIR;
    GlimmerwickFramework::GWFileSystem::Instance()->Mount("Fonts.pkg", data + "/Platform/Win32/Fonts", "Fonts", true);
    GlimmerwickFramework::GWFileSystem::Instance()->Mount("Textures.pkg", data + "/Platform/Win32/Textures",
                                                          "Textures", true);
    font = Keep(new GWFont());
    font->owner = &fontLoader;
    ASSERT_EQ(font->LoadBMFont("Body.fnt"), 0);
    // The template's text panels in the font, beside and above the bar.
    GWSprite2D* bar = battle->hud->hpLabelTemplate;
    ASSERT_NE(bar, nullptr);
    for (GWRef* child = bar->firstChild; child; child = child->nextSibling) {
      auto* panel = static_cast<GWTextPanel2D*>(child);
      panel->SetFont(font);
      panel->scale = 10.0f;
      panel->panelFlags |= GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE;
      if (std::string(panel->GetName()) == "ap_float_textX") GWNode::SetPosition(panel, -400.0f, -1.0f, 0.0f);
      if (std::string(panel->GetName()) == "ap_floatX_symbol01") GWNode::SetPosition(panel, -600.0f, -1.0f, 0.0f);
      if (std::string(panel->GetName()) == "HP_Text") GWNode::SetPosition(panel, 0.0f, -1.0f, 0.0f);
    }
    unit = std::make_unique<Character>(6);
    unit->SetTypeName("Tom Birch");
    unit->HP = unit->MaxHP = 20;
    unit->POW = 10;
    unit->SAN = 50;
    unit->AP = 6;
    battle->hud->CreateHPLabel(unit.get());
    ASSERT_NE(unit->labelNode, nullptr);
    GWNode::SetPosition(unit->labelNode, kX * 10.0f, 0.0f, -kY * 10.0f);
    // The unit itself: a dark figure under its label.
    figure = Sprite(kX - 20, kY + 10, kX + 20, kY + 90, Flat(0.35f, 0.3f, 0.25f));
  }
  void TearDown() override {
    unit.reset();
    GLFrameTest::TearDown();
    battle.reset();
    UIMetrics::Apply(false);
  }
  void Frame() {
    Clear(0.15f);
    std::vector<GWNode*> list{figure};
    r->Draw2DNodes(0, list.data(), 1, false);
    battle->hud->Render();
  }
  // Whether a pixel near the colour lies in the layout box around (x, y).
  bool Lit(float x, float y, float halfW, float halfH, int red, int green, int blue) const {
    for (float ly = y - halfH; ly <= y + halfH; ly += 1.0f)
      for (float lx = x - halfW; lx <= x + halfW; lx += 1.0f) {
        const GLTest::Colour c = AtLayout(lx, ly);
        if (std::abs(c.r - red) < 40 && std::abs(c.g - green) < 40 && std::abs(c.b - blue) < 40) return true;
      }
    return false;
  }

  // The font's loader outlives the battle, whose labels hold the font to the end.
  AssetLoaderClass fontLoader;
  std::unique_ptr<UnitsTest::Battle> battle;
  GWFont* font = nullptr;
  GWSprite2D* figure = nullptr;
  std::unique_ptr<Character> unit;
};

}  // namespace

TEST_F(LabelGL, BarNumberAndRisingText) {
  Character::SetHP(unit.get(), 15, true);  // a wound: "- 5" rises over the bar
  Character::SetAP(unit.get(), 6, false);
  Frame();
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/label_shot.png");

  // The bar: 3/4 of 200 units at scale 2, 15 pixels wide and 3 high, in the health colour.
  EXPECT_COLOUR_NEAR(AtLayout(kX, kY), 255, 200, 83, 3);
  EXPECT_COLOUR_NEAR(AtLayout(kX - 6, kY), 255, 200, 83, 3);
  EXPECT_COLOUR_NEAR(AtLayout(kX + 10, kY), 38, 38, 38, 3);
  EXPECT_COLOUR_NEAR(AtLayout(kX, kY + 4), 38, 38, 38, 3);
  // The figure under it.
  EXPECT_COLOUR_NEAR(AtLayout(kX, kY + 50), 89, 77, 64, 3);
  // The number 40 pixels to the left, in the action-point colour.
  EXPECT_TRUE(Lit(kX - 40, kY, 8, 8, 32, 200, 255));
  EXPECT_FALSE(Lit(kX - 40, kY, 8, 8, 255, 200, 83));
  // The rising text 56 pixels up (280 x 2 units), in the health colour.
  EXPECT_TRUE(Lit(kX, kY - 56, 20, 8, 255, 200, 83));
  EXPECT_FALSE(Lit(kX, kY - 56, 20, 8, 32, 200, 255));

  // Risen past its top, the text is gone; the bar and the number stay.
  battle->level->frameClock.frameSeconds = 1.25f;
  GWTextPanel2D* text = Character::LabelText(unit.get(), "HP_Text");
  ASSERT_NE(text, nullptr);
  Character::RiseFloatingText(text);
  battle->level->frameClock.frameSeconds = 0.0f;
  Frame();
  EXPECT_FALSE(Lit(kX, kY - 56, 30, 30, 255, 200, 83));
  EXPECT_FALSE(Lit(kX, kY - 75, 30, 30, 255, 200, 83));
  EXPECT_COLOUR_NEAR(AtLayout(kX, kY), 255, 200, 83, 3);
  EXPECT_TRUE(Lit(kX - 40, kY, 8, 8, 32, 200, 255));

  // Down to a sixteenth of its health the bar turns to the warning colour.
  Character::SetHP(unit.get(), 1, false);
  Frame();
  EXPECT_TRUE(Lit(kX, kY, 1, 1, 255, 0, 0));
}

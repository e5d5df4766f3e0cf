// The guide menu made and loaded over the sample data without a window: its heading and
// buttons, its slower fades, the guide each button opens, and its ways back.
#include <gtest/gtest.h>

#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameGuideSelection.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {
class GuideMenu : public MenuFixture {};
}  // namespace

TEST_F(GuideMenu, HeadingButtonsAndFades) {
  LoadFrontEndTexts();
  GameGuideSelection menu;
  menu.Load();
  EXPECT_STREQ(menu.name.c_str(), "FE_GAME_GUIDE");
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(menu, "game_guides_txt"))), "Field Guides");
  struct Row {
    GWTextPanel2D* panel;
    uint8_t green;
    const char* text;
  };
  const Row rows[] = {
      {menu.fieldManualButton, 10, "Field Manual"}, {menu.unitGuideButton, 20, "Unit Guide"},
      {menu.weaponsButton, 30, "Weapons"},          {menu.armourButton, 50, "Armour"},
      {menu.grimoireButton, 40, "Grimoire"},        {menu.equipmentButton, 60, "Equipment"},
  };
  for (const Row& r : rows) {
    ASSERT_NE(r.panel, nullptr) << r.text;
    SCOPED_TRACE(r.text);
    EXPECT_STREQ(TextOf(r.panel), r.text);
    EXPECT_TRUE(IsPickable(r.panel, r.green));
  }
  EXPECT_TRUE(IsPickable(menu.backButton, 0));
  EXPECT_FLOAT_EQ(menu.appearSpeed, 1.0f);
  EXPECT_FLOAT_EQ(menu.leaveSpeed, 1.0f);
  EXPECT_FALSE(menu.IsActive());
  ASSERT_NE(menu.fadePlane, nullptr);
  ASSERT_NE(menu.leaveAnimation, nullptr);
}

TEST_F(GuideMenu, EscapeLeavesForTheMainMenuAndKeepsTakingInput) {
  LoadFrontEndTexts();
  GameGuideSelection menu;
  menu.Load();
  menu.SetActive(true);
  app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(menu.Update());
  auto* first = dynamic_cast<FrontEnd*>(menu.nextSection);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(menu.IsActive());
  EXPECT_EQ(app->keyCount, 0u);
  // Escape returns at once: the pointer is left as it was.
  EXPECT_EQ(app->pointerPhase, GlimmerwickFramework::GW_POINTER_CLICK);
  // A second Escape during the fade makes the main menu the switch goes to anew.
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(menu.Update());
  EXPECT_NE(menu.nextSection, nullptr);
}

TEST_F(GuideMenu, EachButtonOpensItsGuideAndTheLastChoiceWins) {
  LoadFrontEndTexts();
  GameGuideSelection menu;
  menu.Load();
  menu.SetActive(true);
  struct Case {
    uint8_t green;
    const char* section;
  };
  // The grimoire, sixth in the order the buttons are tested, opens the spells guide.
  const Case cases[] = {{10, "FE_FIELD_MANUAL"}, {20, "FE_UNIT_GUIDE"},  {30, "FE_WEAPON_GUIDE"},
                        {50, "FE_ARMOUR_GUIDE"}, {40, "FE_MAGIC_GUIDE"}, {60, "FE_EQUIPMENT_GUIDE"},
                        {0, "FE_FRONTEND"}};
  // Each choice is made while the last one's fade runs: it replaces the pending section.
  for (const Case& c : cases) {
    ASSERT_TRUE(menu.Choose(c.green)) << c.section;
    ASSERT_NE(menu.nextSection, nullptr);
    EXPECT_EQ(menu.nextSection->name, c.section);
    EXPECT_TRUE(menu.IsActive());
  }
  EXPECT_FALSE(menu.Choose(70));
}

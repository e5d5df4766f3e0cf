// The main menu made and loaded over the sample data without a window: the progress file
// it stores, the resume file it picks, its buttons, and the state it puts the application in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWFileSystem;

namespace {

class MainMenu : public testing::Test {
 protected:
  void SetUp() override {
    app = new VulmothApp();
    GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    MountDataFolders();
    saves = testing::TempDir() + "gw_front_end_saves";
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    InitDatabases("English");
    LoadStartTables();
  }
  void TearDown() override {
    delete app;
    std::filesystem::remove_all(saves);
  }
  void Touch(const char* name) { std::ofstream(saves + "/" + name) << "x"; }

  VulmothApp* app = nullptr;
  std::string saves;
};

const char* TextOf(const GWTextPanel2D* p) { return p && p->textReference ? p->textReference : ""; }

// The greyed clones the menu showed, by the button each covers.
int ShownVeils(FrontEnd& menu) {
  int shown = 0;
  for (uint32_t i = 0; i < menu.loader.GetCount(GW_TYPE_SPRITE_2D); ++i) {
    auto* s = dynamic_cast<GWSprite2D*>(menu.loader.GetAsset(GW_TYPE_SPRITE_2D, i));
    if (s && std::string(s->GetName()) == "greyed_button" && !(s->nodeFlags & GW_NODE_HIDDEN)) ++shown;
  }
  return shown;
}

}  // namespace

TEST_F(MainMenu, MakingItStoresTheProgressFile) {
  EXPECT_FALSE(std::filesystem::exists(saves + "/app.data"));
  FrontEnd menu;
  EXPECT_EQ(std::filesystem::file_size(saves + "/app.data"), 50u);
}

TEST_F(MainMenu, ResumeTakesTheNewestMainCampaignSave) {
  struct Case {
    std::vector<const char*> present;
    const char* resume;  // null: none
  };
  const Case cases[] = {
      {{"lastTurn.data", "levelStart.data"}, "lastTurn.data"},
      {{"lastObjective.data", "levelStart.data"}, "lastObjective.data"},
      {{"levelStart.data"}, "levelStart.data"},
      {{"lastTurn.data", "lastObjective.data", "levelStart.data"}, "lastTurn.data"},
      // The add-on campaign's saves and the previous turn are never resumed from here.
      {{"qd_lastTurn.data", "qd_levelStart.data", "prevLastTurn.data"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    for (const char* f : c.present) Touch(f);
    app->campaign = 1;
    app->AddRosterEntry(RosterEntryFor(new Character(6)));
    FrontEnd menu;
    menu.Load();
    SCOPED_TRACE(c.resume ? c.resume : "none");
    if (c.resume)
      EXPECT_STREQ(menu.resumeFileName, c.resume);
    else
      EXPECT_EQ(menu.resumeFileName, nullptr);
    // Without a save to resume the button is veiled and cannot be picked.
    EXPECT_EQ(static_cast<bool>(menu.resumeButton->entityFlags & GW_ENTITY_PICKABLE), c.resume != nullptr);
    // Entering the menu always returns to the main campaign, with an empty roster.
    EXPECT_EQ(app->campaign, 0u);
    EXPECT_TRUE(app->roster.empty());
  }
}

TEST_F(MainMenu, ButtonsTheirTextsColoursAndWhatIsOffered) {
  FrontEnd menu;
  menu.Load();
  struct Button {
    GWTextPanel2D* panel;
    uint8_t green;
    const char* text;
  };
  const Button buttons[] = {
      {menu.addOnButton, 80, "The Warden's Diary"},
      {menu.newGameButton, 10, "New Campaign"},
      {menu.resumeButton, 40, "Resume Campaign"},
      {menu.aboutButton, 50, "Credits"},
      {menu.optionsButton, 20, "Options"},
      {menu.guidesButton, 0, "Field Guides"},
      {menu.exitButton, 90, "Quit"},
  };
  for (const Button& b : buttons) {
    ASSERT_NE(b.panel, nullptr) << b.text;
    SCOPED_TRACE(b.text);
    EXPECT_STREQ(TextOf(b.panel), b.text);
    EXPECT_EQ(b.panel->pickColour[0], 255);
    EXPECT_EQ(b.panel->pickColour[1], b.green);
    EXPECT_EQ(b.panel->pickColour[2], 0);
    EXPECT_FALSE(b.panel->nodeFlags & GW_NODE_HIDDEN);
  }
  // A new campaign, quit, the add-on campaign, the credits, the options and the guides can
  // be chosen; the resume is veiled and cannot be picked (no resume file here).
  for (const Button& b : buttons) {
    const bool offered = b.panel == menu.newGameButton || b.panel == menu.exitButton ||
                         b.panel == menu.addOnButton || b.panel == menu.aboutButton ||
                         b.panel == menu.optionsButton || b.panel == menu.guidesButton;
    EXPECT_EQ(static_cast<bool>(b.panel->entityFlags & GW_ENTITY_PICKABLE), offered) << b.text;
  }
  EXPECT_EQ(ShownVeils(menu), 1);
  // The service buttons stay hidden; the footer lines are shown; the menu waits for its
  // fade before it takes input.
  ASSERT_NE(menu.serviceButton1, nullptr);
  EXPECT_TRUE(menu.serviceButton1->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_TRUE(menu.serviceButton2->nodeFlags & GW_NODE_HIDDEN);
  for (const char* footer : {"about_05", "about_06"}) {
    auto* s = dynamic_cast<GWSprite2D*>(menu.loader.FindAsset(GW_TYPE_SPRITE_2D, footer));
    ASSERT_NE(s, nullptr) << footer;
    EXPECT_FALSE(s->nodeFlags & GW_NODE_HIDDEN) << footer;
  }
  EXPECT_FALSE(menu.IsActive());
  ASSERT_NE(menu.fadePlane, nullptr);
  EXPECT_NE(menu.appearAnimation, nullptr);
  EXPECT_NE(menu.leaveAnimation, nullptr);
  EXPECT_FLOAT_EQ(GameSettings::gameSpeed, 1.0f);
}

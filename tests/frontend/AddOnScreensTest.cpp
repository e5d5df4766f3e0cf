// The add-on campaign's menu and difficulty screen made and loaded over the sample data
// without a window: their texts and buttons, the save the menu resumes, the campaign they
// put the application in, and what each choice and Escape do to the saves, the
// difficulty, the level and the counters, and where they lead.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "game/frontend/DLC.h"
#include "game/frontend/DLCLevelDiff.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/frontend/DifficultyFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

class AddOn : public DifficultyFixture {
 protected:
  void ClearSaves() {
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
  }
  // Escape, as the window puts it in the queue.
  void Escape(MenuScreen& screen) {
    PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
    EXPECT_TRUE(screen.Update());
    EXPECT_EQ(app->keyCount, 0u);
  }
};

}  // namespace

TEST_F(AddOn, TheMenuShowsTheDiaryAndPutsTheApplicationInTheAddOnCampaign) {
  Touch("qd_levelStart.data");
  app->campaign = 0;
  DLC menu;
  EXPECT_EQ(menu.name, "FE_DLC");
  menu.Load();
  EXPECT_EQ(app->campaign, 1u);
  struct Button {
    GWSprite2D* node;
    uint8_t green;
    const char* text;  // null: a sprite
  };
  const Button buttons[] = {{menu.backButton, 0, nullptr},
                            {menu.resumeButton, 4, "Resume Campaign"},
                            {menu.newCampaignButton, 2, "New Campaign"}};
  for (const Button& b : buttons) {
    EXPECT_TRUE(IsPickable(b.node, b.green)) << int(b.green);
    if (b.text) {
      EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(b.node)), b.text);
    }
  }
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(menu, "orlesk_title_txt"))), "The Warden's Diary");
  EXPECT_NE(std::string(TextOf(dynamic_cast<GWTextPanel2D*>(Node(menu, "orlesk_main_textbox")))).find("St Molay"),
            std::string::npos);
  // The template stays hidden; nothing is veiled while there is a save to resume.
  GWSprite2D* greyed = Node(menu, "greyed_button");
  ASSERT_NE(greyed, nullptr);
  EXPECT_TRUE(greyed->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_EQ(greyed->pickColour[2], 255);
  EXPECT_FALSE(menu.IsActive());
  // The main menu's music goes on; this menu starts none.
  EXPECT_EQ(app->menuMusic, nullptr);
}

TEST_F(AddOn, ResumeTakesTheNewestAddOnSaveAndIsVeiledWithoutOne) {
  struct Case {
    std::vector<const char*> present;
    const char* resume;  // null: none
  };
  const Case cases[] = {
      {{"qd_lastTurn.data", "qd_lastObjective.data", "qd_levelStart.data"}, "qd_lastTurn.data"},
      {{"qd_lastObjective.data", "qd_levelStart.data"}, "qd_lastObjective.data"},
      {{"qd_levelStart.data"}, "qd_levelStart.data"},
      // The main campaign's saves and the previous turn are never resumed from here.
      {{"lastTurn.data", "lastObjective.data", "levelStart.data", "qd_prevLastTurn.data"}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resume ? c.resume : "none");
    ClearSaves();
    for (const char* f : c.present) Touch(f);
    DLC menu;
    menu.Load();
    if (c.resume) {
      EXPECT_STREQ(menu.resumeFileName, c.resume);
      EXPECT_TRUE(IsPickable(menu.resumeButton, DLC::kResumeGreen));
    } else {
      EXPECT_EQ(menu.resumeFileName, nullptr);
      EXPECT_FALSE(menu.resumeButton->entityFlags & GW_ENTITY_PICKABLE);
      EXPECT_FALSE(menu.Choose(DLC::kResumeGreen));
      EXPECT_EQ(menu.nextSection, nullptr);
    }
  }
}

TEST_F(AddOn, TheMenuChoicesAndEscapeLeadOnAndSetTheCampaign) {
  Touch("qd_lastObjective.data");
  struct Case {
    const char* name;
    uint8_t green;  // 255: Escape
    uint32_t campaign;
    const char* next;
    bool staysActive;
  };
  const Case cases[] = {
      {"back", DLC::kBackGreen, 0, "FE_FRONTEND", false},
      {"resume", DLC::kResumeGreen, 1, "FE_LOADING", false},
      {"new campaign", DLC::kNewCampaignGreen, 1, "FE_DLCLEVELDIFF", true},
      {"Escape", 255, 0, "FE_FRONTEND", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DLC menu;
    menu.Load();
    menu.SetActive(true);
    if (c.green == 255)
      Escape(menu);
    else
      ASSERT_TRUE(menu.Choose(c.green));
    ASSERT_NE(menu.nextSection, nullptr);
    EXPECT_EQ(menu.nextSection->name, c.next);
    EXPECT_EQ(app->campaign, c.campaign);
    EXPECT_EQ(menu.IsActive(), c.staysActive);
  }
  DLC menu;
  menu.Load();
  menu.Choose(DLC::kResumeGreen);
  auto* loading = dynamic_cast<LoadingScreen*>(menu.nextSection);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->nextSection, nullptr);
  EXPECT_STREQ(loading->saveName, "qd_lastObjective.data");
  EXPECT_FALSE(menu.Choose(9));
}

TEST_F(AddOn, AResumeDuringEscapesFadeStillResumesTheAddOnCampaign) {
  // Escape leaves the menu taking choices while it fades, and takes the application back
  // to the main campaign; the resumed save must go on in the add-on campaign's files.
  Touch("qd_lastTurn.data");
  DLC menu;
  menu.Load();
  menu.SetActive(true);
  Escape(menu);
  EXPECT_EQ(app->campaign, 0u);
  ASSERT_TRUE(menu.IsActive());
  ASSERT_TRUE(menu.Choose(DLC::kResumeGreen));
  EXPECT_EQ(app->campaign, 1u);
  // The last choice is the one switched to.
  ASSERT_NE(dynamic_cast<LoadingScreen*>(menu.nextSection), nullptr);
  // A second new-campaign click while fading replaces the pending screen again.
  menu.Choose(DLC::kNewCampaignGreen);
  menu.Choose(DLC::kNewCampaignGreen);
  EXPECT_NE(dynamic_cast<DLCLevelDiff*>(menu.nextSection), nullptr);
}

TEST_F(AddOn, TheDifficultyScreenShowsItsChoicesAndTheOrangeWarning) {
  app->campaign = 0;
  DLCLevelDiff screen;
  EXPECT_EQ(screen.name, "FE_DLCLEVELDIFF");
  screen.Load();
  EXPECT_EQ(app->campaign, 1u);
  EXPECT_TRUE(IsPickable(screen.normalButton, 0));
  EXPECT_TRUE(IsPickable(screen.hardButton, 10));
  EXPECT_TRUE(IsPickable(screen.backButton, 20));
  EXPECT_STREQ(TextOf(screen.normalButton), "Normal");
  EXPECT_STREQ(TextOf(screen.hardButton), "Hard");
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(screen, "difficulty_level_txt"))), "Choose the difficulty");
  ASSERT_NE(screen.warningMaterial, nullptr);
  EXPECT_EQ(screen.warningText->material, screen.warningMaterial);
  EXPECT_STREQ(screen.warningMaterial->GetName(), "warnmat");
  float c[4];
  screen.warningMaterial->GetDiffuseColour(c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  EXPECT_FALSE(screen.IsActive());
  EXPECT_NE(app->menuMusic, nullptr);
}

TEST_F(AddOn, NormalAndHardStartTheAddOnCampaignAtItsFirstMission) {
  for (bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard" : "normal");
    for (const std::string& f : kAllSaves) Touch(f);
    app->campaign = 0;
    app->difficulty = 7;
    app->SetLevel(12);
    app->counters.experience = 300;
    app->counters.experienceBeforeMission = 1;
    app->counters.money = 120;
    app->counters.score = 45;
    app->surnames = {{"Ashdown", 1}};
    GameSettings::difficultyFactor = 0.5f;
    DLCLevelDiff screen;
    screen.Load();
    screen.SetActive(true);
    ASSERT_TRUE(screen.Choose(hard ? DLCLevelDiff::kHardGreen : DLCLevelDiff::kNormalGreen));
    // Only the add-on campaign's resume files go; its previous turn and every file of the
    // main campaign stay.
    const std::vector<std::string> deleted = {"qd_lastObjective.data", "qd_lastTurn.data", "qd_levelStart.data"};
    for (const std::string& f : kAllSaves)
      EXPECT_EQ(Exists(f), std::find(deleted.begin(), deleted.end(), f) == deleted.end()) << f;
    EXPECT_EQ(app->campaign, 1u);
    EXPECT_FLOAT_EQ(GameSettings::difficultyFactor, hard ? 1.0f : 0.75f);
    EXPECT_EQ(app->difficulty, hard ? 1u : 0u);
    EXPECT_EQ(app->levelId, 13u);
    EXPECT_EQ(app->levelFile, "Level_DLC_OrlesksDiary_CaptureStMolay_1.json");
    ASSERT_NE(dynamic_cast<GameIntro*>(screen.nextSection), nullptr);
    EXPECT_FALSE(screen.IsActive());
    // The add-on campaign goes on from what the player has.
    EXPECT_EQ(app->counters.experience, 300u);
    EXPECT_EQ(app->counters.experienceBeforeMission, 1u);
    EXPECT_EQ(app->counters.money, 120u);
    EXPECT_EQ(app->counters.score, 45u);
    EXPECT_EQ(app->surnames[0].used, 1);
  }
}

TEST_F(AddOn, BackAndEscapeLeadToANewAddOnMenuOutOfTheCampaign) {
  Touch("qd_lastTurn.data");
  app->SetLevel(5);
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape ? "Escape" : "back");
    DLCLevelDiff screen;
    screen.Load();
    screen.SetActive(true);
    if (escape)
      Escape(screen);
    else
      ASSERT_TRUE(screen.Choose(DLCLevelDiff::kBackGreen));
    EXPECT_NE(dynamic_cast<DLC*>(screen.nextSection), nullptr);
    EXPECT_FALSE(screen.IsActive());
    EXPECT_EQ(app->campaign, 0u);
    EXPECT_TRUE(Exists("qd_lastTurn.data"));
    EXPECT_EQ(app->levelId, 5u);
  }
  DLCLevelDiff screen;
  screen.Load();
  EXPECT_FALSE(screen.Choose(30));
  EXPECT_EQ(screen.nextSection, nullptr);
}

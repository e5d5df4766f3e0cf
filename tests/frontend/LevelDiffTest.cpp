// The difficulty screen made and loaded over the sample data without a window: its texts
// and buttons with the orange warning, and what each choice does to the saves, the
// difficulty, the level and the campaign's counters, and where it leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/frontend/DifficultyFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

using Difficulty = DifficultyFixture;

}  // namespace

TEST_F(Difficulty, TextsButtonsAndTheOrangeWarning) {
  LevelDiff screen;
  EXPECT_EQ(screen.name, "FE_LEVELDIFF");
  screen.Load();
  struct Button {
    // Held as a sprite so that the back button fits in the same table as the three text buttons,
    // which are cast to text panels when their label is compared.
    GWSprite2D* node;
    uint8_t green;
    const char* text;  // null: a sprite
  };
  // The green values are also what Choose takes as the choice made: 0 normal, 10 hard, 20 back, 30
  // tutorial.
  const Button buttons[] = {{screen.tutorialButton, 30, "Tutorial"},
                            {screen.normalButton, 0, "Normal"},
                            {screen.hardButton, 10, "Hard"},
                            {screen.backButton, 20, nullptr}};
  for (const Button& b : buttons) {
    EXPECT_TRUE(IsPickable(b.node, b.green)) << int(b.green);
    if (b.text) {
      EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(b.node)), b.text);
    }
  }
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(screen, "difficulty_level_txt"))),
               "Choose the difficulty");
  // A fatal check, since the material is read through this pointer further down.
  ASSERT_NE(screen.warningText, nullptr);
  EXPECT_STREQ(TextOf(screen.warningText),
               "Starting a campaign deletes the saved games of the campaign in progress.");
  // The warning has a material of its own, orange, drawn the way the file's was.
  ASSERT_NE(screen.warningMaterial, nullptr);
  EXPECT_EQ(screen.warningText->material, screen.warningMaterial);
  EXPECT_STREQ(screen.warningMaterial->GetName(), "warnmat");
  float c[4];
  screen.warningMaterial->GetDiffuseColour(c);
  EXPECT_FLOAT_EQ(c[0], 1.0f);
  EXPECT_FLOAT_EQ(c[1], 0.5f);
  EXPECT_FLOAT_EQ(c[2], 0.0f);
  // The tutorial button's material serves as the reference for the flags a text of this screen is
  // drawn with.
  EXPECT_EQ(screen.warningMaterial->materialFlags,
            dynamic_cast<GWTextPanel2D*>(Node(screen, "tutorial_button"))->material->materialFlags);
  // The other texts keep theirs.
  dynamic_cast<GWTextPanel2D*>(Node(screen, "tutorial_button"))->material->GetDiffuseColour(c);
  // Orange has no blue at all, so a blue above one half shows that the colour change did not reach
  // the material of the other texts.
  EXPECT_GT(c[2], 0.5f);
  EXPECT_FALSE(screen.IsActive());
  EXPECT_NE(app->menuMusic, nullptr);
}

TEST_F(Difficulty, EachChoiceSetsTheCampaignAndLeadsOn) {
  struct Case {
    uint8_t green;
    const char* name;
    // Decides which save names the choice deletes: 0 goes with the plain names, 1 with those
    // starting "qd_".
    uint32_t campaign;
    float factor;
    uint32_t flag;
    uint32_t level;
    const char* levelFile;
    const char* next;
    // True where each counter moves into its "before" field and restarts at 0; the tutorial leaves
    // the counters as they were.
    bool rollsOver;
    std::vector<std::string> deleted;
  };
  const Case cases[] = {
      {30,
       "tutorial",
       0,
       0.75f,
       0,
       1,
       "LevelTutorial.json",
       "FE_LOADING",
       false,
       {"lastObjective.data", "lastTurn.data", "levelStart.data"}},
      {0,
       "normal",
       0,
       0.75f,
       0,
       2,
       "LevelTheBattleOfPuddingLane.json",
       "FE_GameIntro",
       true,
       {"lastObjective.data", "lastTurn.data", "levelStart.data"}},
      {10,
       "hard",
       0,
       1.0f,
       1,
       2,
       "LevelTheBattleOfPuddingLane.json",
       "FE_GameIntro",
       true,
       {"lastObjective.data", "lastTurn.data", "levelStart.data"}},
      // The files are the current campaign's.
      {0,
       "normal in the add-on campaign",
       1,
       0.75f,
       0,
       2,
       "LevelTheBattleOfPuddingLane.json",
       "FE_GameIntro",
       true,
       {"qd_lastObjective.data", "qd_lastTurn.data", "qd_levelStart.data"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Renewed for each case, as the case before has deleted some. Without this the normal case
    // would find the tutorial's three files already gone and pass even if its choice deleted
    // nothing.
    for (const std::string& f : kAllSaves) Touch(f);
    app->campaign = c.campaign;
    // The starting difficulty 7, level 5 and factor 0.5 match no expected result, so a value the
    // choice fails to set shows up.
    app->difficulty = 7;
    app->SetLevel(5);
    // Six different numbers tell the fields apart and fix the order of the roll-over: clearing
    // experience before copying it would leave 0 in experienceBeforeMission, not 300.
    app->counters.experience = 300;
    app->counters.experienceBeforeMission = 1;
    app->counters.money = 120;
    app->counters.moneyBeforeChange = 2;
    app->counters.score = 45;
    app->counters.scoreBeforeMission = 3;
    GameSettings::difficultyFactor = 0.5f;
    LevelDiff screen;
    screen.Load();
    screen.SetActive(true);
    ASSERT_TRUE(screen.Choose(c.green));

    // Checked both ways: a listed file must be gone, and a file the row does not list must still
    // be there.
    for (const std::string& f : kAllSaves) {
      const bool gone = std::find(c.deleted.begin(), c.deleted.end(), f) != c.deleted.end();
      EXPECT_EQ(Exists(f), !gone) << f;
    }
    EXPECT_FLOAT_EQ(GameSettings::difficultyFactor, c.factor);
    EXPECT_EQ(app->difficulty, c.flag);
    EXPECT_EQ(app->levelId, c.level);
    EXPECT_EQ(app->levelFile, c.levelFile);
    ASSERT_NE(screen.nextSection, nullptr);
    EXPECT_EQ(screen.nextSection->name, c.next);
    EXPECT_FALSE(screen.IsActive());
    const CampaignCounters& k = app->counters;
    if (c.rollsOver) {
      EXPECT_EQ(k.experience, 0u);
      EXPECT_EQ(k.experienceBeforeMission, 300u);
      EXPECT_EQ(k.money, 0u);
      EXPECT_EQ(k.moneyBeforeChange, 120u);
      EXPECT_EQ(k.score, 0u);
      EXPECT_EQ(k.scoreBeforeMission, 45u);
    } else {
      // The values set before the choice, untouched.
      EXPECT_EQ(k.experience, 300u);
      EXPECT_EQ(k.experienceBeforeMission, 1u);
      EXPECT_EQ(k.money, 120u);
      EXPECT_EQ(k.score, 45u);
    }
  }
}

TEST_F(Difficulty, TheTutorialHandsANewBattleOfLevelOneToTheLoadingScreen) {
  LevelDiff screen;
  screen.Load();
  // Chosen without activating the screen first; the next section is set all the same.
  screen.Choose(LevelDiff::kTutorialGreen);
  auto* loading = dynamic_cast<LoadingScreen*>(screen.nextSection);
  ASSERT_NE(loading, nullptr);
  ASSERT_NE(loading->nextSection, nullptr);
  // The battle waits as the loading screen's own next section and is the same object the
  // application holds as its current level.
  EXPECT_EQ(loading->nextSection, app->currentLevel);
  // No save name comes with it, as the loading screen gets a section to load and not a save to
  // resume.
  EXPECT_EQ(loading->saveName[0], '\0');
}

TEST_F(Difficulty, BackAndEscapeLeaveForTheMainMenuAndChangeNothing) {
  Touch("lastTurn.data");
  // Neither 1 nor 2, the levels the other choices set, so a change of level by either way out
  // would be seen.
  app->SetLevel(5);
  LevelDiff screen;
  screen.Load();
  screen.SetActive(true);
  ASSERT_TRUE(screen.Choose(LevelDiff::kBackGreen));
  EXPECT_NE(dynamic_cast<FrontEnd*>(screen.nextSection), nullptr);
  EXPECT_FALSE(screen.IsActive());

  // A fresh screen for Escape, since the first one already has its next section.
  LevelDiff again;
  again.Load();
  again.SetActive(true);
  // A click left waiting together with the key: leaving by Escape has to clear both, so that
  // neither reaches the next section.
  app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(again.Update());
  EXPECT_NE(dynamic_cast<FrontEnd*>(again.nextSection), nullptr);
  EXPECT_EQ(app->keyCount, 0u);
  EXPECT_EQ(app->pointerPhase, GlimmerwickFramework::GW_POINTER_IDLE);
  // Checked after both ways out, so it covers the button and the key alike.
  EXPECT_TRUE(Exists("lastTurn.data"));
  EXPECT_EQ(app->levelId, 5u);
  // No button carries 40, so the choice is refused.
  EXPECT_FALSE(again.Choose(40));
}

// The two screens after a mission, made and loaded over the sample data without a window:
// the level complete screen's figures, the squad's recovery and the achievements it
// unlocks once it has appeared, and where its tick leads; the level failed screen's
// reason, its buttons as the campaign's saves allow them, the saves it deletes and the
// ways back into the mission.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWScene.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameComplete.h"
#include "game/frontend/LevelComplete.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/Achievements.h"
#include "game/shell/SaveFiles.h"
#include "game/squad/TeamManagement.h"
#include "game/units/Character.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

// Drives the two screens after a mission from the application's counters, roster and save files to
// their texts, buttons and next sections. The animations do not run here: a test calls
// OnAnimationNotify itself, with 3 as the third argument for an animation's end, to make a screen
// appear or hand over. Confirm and Choose then set nextSection, which the tests inspect by its
// type. The achievements are reset both before and after a test, so that unlocked rows do not pass
// from one to the next.
class Results : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    InitAchievements();
  }
  void TearDown() override {
    InitAchievements();
    MenuFixture::TearDown();
  }
  // A squad member in the roster, as a campaign has it, under a name of its own.
  Character* Hire(const char* typeName, const char* name = nullptr) {
    Character* unit = CreateCharacterByName(typeName);
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded here
    // and null returned below.
    EXPECT_NE(unit, nullptr) << typeName;
    if (!unit) return nullptr;
    // The name is set before the roster entry is made from the unit.
    unit->SetTypeName(name ? name : typeName);
    app->AddRosterEntry(RosterEntryFor(unit));
    return unit;
  }
  std::string PanelText(MenuScreen& screen, const char* name) {
    return TextOf(dynamic_cast<GWTextPanel2D*>(Node(screen, name)));
  }
  // One byte is enough, because the tests here only need the save to exist. The temporary stream
  // closes at the end of the statement, so the file is complete before a screen looks for it.
  void Touch(uint32_t slot) const { std::ofstream(saves + "/" + SaveFileName(0, slot)) << "x"; }
  bool SlotExists(uint32_t slot) const {
    return std::filesystem::exists(saves + "/" + SaveFileName(0, slot));
  }
  // Looks at the node's own flag only; a hidden parent is not noticed, and a missing node counts
  // as not shown.
  static bool Shown(const GWNode* n) { return n && !(n->nodeFlags & GW_NODE_HIDDEN); }
  // Unlike IsPickable in the base class this ignores the pick colour.
  static bool Pickable(const GWEntity* e) { return e && (e->entityFlags & GW_ENTITY_PICKABLE); }
};

}  // namespace

TEST_F(Results, TheLevelCompleteScreenShowsTheMissionsShareOfTheCampaign) {
  app->SetLevel(3);
  CampaignCounters& c = app->counters;
  c.investigatorsLost = 2;
  c.enemiesKilled = 17;
  // The screen shows differences: 1350 - 1000 gives 350 experience, and 4787 - 4000 gives a
  // mission score of 787 beside the campaign's 4787.
  c.experienceBeforeMission = 1000;
  c.experience = 1350;
  // The money before the last change is above the money when the squad spent more than
  // the mission paid.
  c.moneyBeforeChange = 500;
  // 450 - 500 must come out as -50, so the difference has to be shown as a signed number.
  c.money = 450;
  c.scoreBeforeMission = 4000;
  c.score = 4787;
  LevelComplete screen;
  EXPECT_EQ(screen.name, "LEVEL_COMPLETE");
  screen.Load();
  const struct {
    const char* panel;
    const char* text;
  } expected[] = {
      {"level_comp_text", "Mission Complete"},    {"level_comp_text_invlost", "Investigators Lost"},
      {"level_comp_text_invlost_num", "2"},       {"level_comp_text_enemy", "Enemies Killed"},
      {"level_comp_text_enemy_num", "17"},        {"level_comp_text_xp", "Experience Gained"},
      {"level_comp_text_xp_num", "350"},          {"level_comp_text_money", "Money Earned"},
      {"level_comp_text_money_num", "-50"},       {"level_comp_text_levelscore", "Mission Score"},
      {"level_comp_text_levelscore_num", "787"},  {"level_comp_text_totalscore", "Campaign Score"},
      {"level_comp_text_totalscore_num", "4787"},
  };
  // A panel that is missing reads as an empty string and fails with its name in the message.
  for (const auto& e : expected) EXPECT_EQ(PanelText(screen, e.panel), e.text) << e.panel;
  EXPECT_TRUE(IsPickable(screen.tickButton, 0));
  EXPECT_NE(screen.fadePlane, nullptr);
  EXPECT_FALSE(screen.IsActive());
}

TEST_F(Results, TheLevelCompleteScreenSetsTheSquadsMindsRight) {
  Character* first = Hire("Captain Zuve");  // unit type 1
  Character* second = Hire("Female Investigator", "Ada Crane");
  Character* broken = Hire("Male Investigator", "Bram Hale");
  ASSERT_TRUE(first && second && broken);
  // The firstWhole column below is about this investigator, so the test stops if the sample data
  // gives another type.
  ASSERT_EQ(first->unitTypeId, 1);
  const uint32_t madness =
      Character::kFlagInsane | Character::kFlagPanic | Character::kFlagItemUsed | Character::kFlagFrenzy;
  const struct {
    uint32_t level;
    bool firstWhole;  // the first investigator's sanity made whole though it had not broken
  } cases[] = {{4, true}, {10, true}, {5, false}, {2, false}};
  // The same three units go through each case, so their sanity and flags are set anew every time.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    app->SetLevel(c.level);
    // 12 and 20 are low but not broken, while 0 is broken, so a restore that simply healed
    // everyone would be caught.
    first->SAN = 12;
    second->SAN = 20;
    broken->SAN = 0;
    // kFlagFixed is set along with the four marks as a control: clearing all the flags would
    // remove it too.
    for (Character* u : {first, second, broken}) u->flags |= madness | Character::kFlagFixed;
    Character::SetAP(broken, 0, false);
    LevelComplete::RestoreSanity(c.level);
    // A whole mind is five times POW, cut to the byte that SAN is compared as; a POW of 10 gives
    // 50. At levels 5 and 2 the 12 must stay.
    EXPECT_EQ(first->SAN, c.firstWhole ? static_cast<uint8_t>(5 * first->POW) : 12);
    EXPECT_EQ(second->SAN, 20) << "a mind that held keeps its sanity";
    EXPECT_EQ(broken->SAN, static_cast<uint8_t>(5 * broken->POW));
    for (const RosterEntry& e : app->roster) {
      EXPECT_EQ(e.character->flags & madness, 0u) << e.character->GetName();
      EXPECT_TRUE(e.character->flags & Character::kFlagFixed) << "only the four marks of the mind go";
      // The roster entry holds sanity values of its own, and both must follow the character or the
      // two would disagree.
      EXPECT_EQ(e.sanBase, e.character->SAN);
      EXPECT_EQ(e.sanCurrent, e.character->SAN);
    }
  }
}

TEST_F(Results, TheAchievementsComeWhenTheScreenHasAppeared) {
  // The first two cases lie on either side of a limit: at level 2 a score of 1100 brings row 2 and
  // 1099 does not, while row 1 comes with both. At level 4 the high score adds nothing and 25
  // kills bring row 24. In the last case 50 kills bring row 25 without row 24.
  const struct {
    uint32_t level, score, reanimateKills;
    std::vector<int> unlocked;
  } cases[] = {
      {2, 1100, 0, {1, 2}},
      {2, 1099, 0, {1}},
      {4, 99999, 25, {24}},
      {12, 40000, 50, {17, 18, 21, 25}},  // not every main investigator is in the roster
  };
  Hire("Captain Zuve");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // Rows unlocked by the previous case would otherwise make the check for locked rows after Load
    // fail.
    InitAchievements();
    app->SetLevel(c.level);
    app->counters.score = c.score;
    app->counters.reanimateKills = c.reanimateKills;
    LevelComplete screen;
    screen.Load();
    // Loading the screen must not unlock anything yet; that waits for the end of the appearance.
    for (int row = 0; row < Achievements::kCount; ++row) EXPECT_FALSE(IsAchievementUnlocked(row)) << row;
    screen.OnAnimationNotify(0, 500, 1, screen.appearAnimation);
    EXPECT_FALSE(screen.IsActive()) << "only the end of the appearance counts";
    screen.OnAnimationNotify(0, 500, 3, screen.appearAnimation);
    EXPECT_TRUE(screen.IsActive());
    // Goes through all the rows, so one unlocked by mistake fails as surely as one that is
    // missing.
    for (int row = 0; row < Achievements::kCount; ++row) {
      const bool expected = std::find(c.unlocked.begin(), c.unlocked.end(), row) != c.unlocked.end();
      EXPECT_EQ(IsAchievementUnlocked(row), expected) << row;
    }
  }
}

TEST_F(Results, TheTickLeadsToTheHubAndAfterTheLastMissionToTheEnding) {
  // 11 is the last level that still leads to the hub, 12 the one that leads to the ending.
  for (uint32_t level : {2u, 11u, 12u}) {
    SCOPED_TRACE(level);
    app->SetLevel(level);
    LevelComplete screen;
    screen.Load();
    // The screen must be active before Confirm, or the check that it is inactive afterwards would
    // prove nothing.
    screen.OnAnimationNotify(0, 500, 3, screen.appearAnimation);
    screen.Confirm();
    if (level == 12)
      EXPECT_NE(dynamic_cast<GameComplete*>(screen.nextSection), nullptr);
    else
      EXPECT_NE(dynamic_cast<TeamManagement*>(screen.nextSection), nullptr);
    EXPECT_FALSE(screen.IsActive());
    // The end of the leaving hands the next section over.
    GlimmerwickFramework::GWGameSection* next = screen.nextSection;
    // The pending section was noted beforehand, because the handover clears nextSection.
    screen.OnAnimationNotify(0, 500, 3, screen.leaveAnimation);
    EXPECT_EQ(app->currentSection, next);
    EXPECT_EQ(screen.nextSection, nullptr);
  }
}

TEST_F(Results, TheFailedScreenShowsTheReasonAndDeletesTheLastTurn) {
  // Both files are made once, before the loop. The first screen deletes the last turn, and the
  // second must also cope with finding it gone.
  Touch(kSaveLastTurn);
  Touch(kSavePrevLastTurn);
  const struct {
    uint32_t reason;
    const char* text;
  } reasons[] = {{LevelFailed::kSquadLost, "The squad is lost"},
                 {LevelFailed::kObjectiveFailed, "An objective"}};
  for (const auto& r : reasons) {
    LevelFailed screen(r.reason);
    EXPECT_EQ(screen.name, "LEVEL_FAILED");
    screen.Load();
    // A result of 0 means the text starts with the expected words, so the rest of the sentence is
    // free. An empty panel text gives npos and fails.
    EXPECT_EQ(PanelText(screen, "FE_animated_lose_text").rfind(r.text, 0), 0u) << r.text;
    EXPECT_EQ(PanelText(screen, "fail_restart_button_text"), "Restart Mission");
    EXPECT_EQ(PanelText(screen, "fail_lastobject_button_text"), "Last Objective");
    EXPECT_EQ(PanelText(screen, "fail_quit_button_text"), "Quit to Main Menu");
    EXPECT_TRUE(IsPickable(screen.restartButton, 0));
    EXPECT_TRUE(IsPickable(screen.quitButton, 20));
    // The screen has to have its sounds before the volume of the loop is read through the pointer.
    ASSERT_NE(screen.music, nullptr);
    ASSERT_NE(screen.loopSound, nullptr);
    EXPECT_FLOAT_EQ(screen.loopSound->volume, 0.5f);
    EXPECT_TRUE(screen.scene3D->IsRegistered(screen.loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top")));
    EXPECT_FALSE(SlotExists(kSaveLastTurn));
    EXPECT_TRUE(SlotExists(kSavePrevLastTurn));
    EXPECT_FALSE(screen.IsActive());
  }
}

TEST_F(Results, TheFailedScreensButtonsFollowTheSavesThatExist) {
  const struct {
    bool lastObjective, levelStart;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lastObjective << c.levelStart);
    // Clears what the previous case left; removing a file that does not exist is not an error.
    std::filesystem::remove(saves + "/" + SaveFileName(0, kSaveLastObjective));
    std::filesystem::remove(saves + "/" + SaveFileName(0, kSaveLevelStart));
    if (c.lastObjective) Touch(kSaveLastObjective);
    if (c.levelStart) Touch(kSaveLevelStart);
    LevelFailed screen(LevelFailed::kSquadLost);
    screen.Load();
    // Without its save the last objective cannot be chosen: its grey covers it.
    EXPECT_EQ(Pickable(screen.lastObjectiveButton), c.lastObjective);
    EXPECT_EQ(Shown(screen.lastObjectiveGrey), !c.lastObjective);
    // The grey stays pickable even while hidden, so it is its visibility that decides whether it
    // blocks the button.
    EXPECT_TRUE(Pickable(screen.lastObjectiveGrey));
    // Without its save the restart looks unavailable but its grey lets the click through.
    EXPECT_TRUE(Pickable(screen.restartButton));
    EXPECT_EQ(Shown(screen.restartGrey), !c.levelStart);
    // The opposite arrangement to the last objective: here the grey is visible exactly when it
    // cannot be picked, so the restart button beneath it stays within reach.
    EXPECT_EQ(Pickable(screen.restartGrey), c.levelStart);
  }
}

TEST_F(Results, TheFailedScreenResumesASaveOrStartsTheMissionAgain) {
  app->SetLevel(3);
  Touch(kSaveLevelStart);
  LevelFailed screen(LevelFailed::kObjectiveFailed);
  screen.Load();
  screen.OnAnimationNotify(0, 500, 3, screen.appearAnimation);
  ASSERT_TRUE(screen.IsActive());

  // With the level start save present the loading screen gets the file's name and no section to go
  // on to.
  ASSERT_TRUE(screen.Choose(screen.restartButton));
  auto* resume = dynamic_cast<LoadingScreen*>(screen.nextSection);
  ASSERT_NE(resume, nullptr);
  EXPECT_STREQ(resume->saveName, "levelStart.data");
  EXPECT_EQ(resume->nextSection, nullptr);
  EXPECT_TRUE(screen.IsActive()) << "the screen stays active while it leaves";

  // A later choice replaces the pending one; the save removed since Load means a new
  // battle of the same mission.
  std::filesystem::remove(saves + "/levelStart.data");
  // The save is looked for when the button is chosen, not when the screen loads, so removing it in
  // between changes the result.
  ASSERT_TRUE(screen.Choose(screen.restartButton));
  auto* again = dynamic_cast<LoadingScreen*>(screen.nextSection);
  ASSERT_NE(again, nullptr);
  EXPECT_STREQ(again->saveName, "");
  auto* battle = dynamic_cast<Level*>(again->nextSection);
  ASSERT_NE(battle, nullptr);
  // The new battle takes its number from the application's level, set to 3 at the start of the
  // test.
  EXPECT_EQ(battle->levelNumber, 3u);

  // The last objective without its save: the same new battle.
  ASSERT_TRUE(screen.Choose(screen.lastObjectiveButton));
  auto* retry = dynamic_cast<LoadingScreen*>(screen.nextSection);
  ASSERT_NE(retry, nullptr);
  EXPECT_NE(dynamic_cast<Level*>(retry->nextSection), nullptr);

  ASSERT_TRUE(screen.Choose(screen.quitButton));
  EXPECT_NE(dynamic_cast<FrontEnd*>(screen.nextSection), nullptr);
  EXPECT_FALSE(screen.Choose(nullptr));
  // A grey is not a choice of its own: like null it returns false.
  EXPECT_FALSE(screen.Choose(screen.restartGrey));
}

// The end of a mission: the campaign's share of a win against the worked example, the
// section that follows by level, the tutorial's achievement, a defeat that moves nothing;
// and the surviving squad taken back into the roster from the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/AISpawnEvent.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/frontend/LevelFailed.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/Achievements.h"
#include "game/units/Weapon.h"
#include "tests/battle/BattleFixtures.h"

using Vulmoth::Character;
using Vulmoth::GameSettings;
using Vulmoth::Level;

namespace {

// Checks what `Level::EndLevel` does to the application around it. `Battle` puts the application
// on a level and builds a small grid level with known tallies; a test then ends it with a result
// and a reason, and reads the campaign counters, the current section or the roster. Achievements
// and the difficulty factor are shared by the whole process, so they are set before each test and
// put back after it.
class LevelEnd : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test's body from running, so the tests can use `app` without
    // checking it.
    ASSERT_TRUE(data.loaded);
    Vulmoth::InitAchievements();
    GameSettings::difficultyFactor = 0.75f;
  }
  void TearDown() override {
    // The battle is destroyed while the application in `data` still exists.
    level.reset();
    Vulmoth::InitAchievements();
    GameSettings::difficultyFactor = 0.75f;
  }
  // A battle of level `id` with its tallies.
  void Battle(uint32_t id, uint32_t experience = 0, uint32_t score = 0, uint32_t money = 0) {
    // `GridLevel` is given only the grid's size, so the level number comes from the application.
    app->SetLevel(id);
    // On a second call the new level is built before the assignment destroys the old one, so for a
    // moment both exist.
    level = BattleTest::GridLevel(8, 6);
    level->battleActive = 1;
    level->experience = experience;
    level->score = score;
    level->money = money;
  }

  // The order of these members matters: `app` is read from `data`, and `level`, declared last, is
  // destroyed first.
  BattleTest::SampleApp data;
  Vulmoth::VulmothApp* app = data.app.get();
  std::unique_ptr<Level> level;
};

}  // namespace

TEST_F(LevelEnd, TheSectionAfterAWinByLevel) {
  using A = Level::AfterVictory;
  // Both ends of each range are tried, 2 and 12 for the results, 13 and 16 for the next mission,
  // so a limit moved by one shows up.
  const struct {
    uint32_t level;
    A next;
  } cases[] = {{1, A::kDifficultyChoice}, {2, A::kResults},      {12, A::kResults},
               {13, A::kNextMission},     {16, A::kNextMission}, {17, A::kMainMenu}};
  for (const auto& c : cases) EXPECT_EQ(Level::NextAfterVictory(c.level), c.next) << c.level;
}

TEST_F(LevelEnd, AWinMovesTheTalliesWithTheScoreLessThePointsLostAndScaled) {
  // The gain is the score less the points lost, held at zero, times the factor, with the fraction
  // dropped: 1200 - 150 = 1050, and 1050 * 0.75 = 787.5 gives 787. The values are unsigned, so
  // 1200 - 1500 without the hold at zero would wrap to a huge gain.
  const struct {
    uint32_t score, pointsLost;
    float factor;
    uint32_t tally, gain;
  } cases[] = {
      {1200, 150, 0.75f, 1050, 787},  // the worked example
      {1200, 1500, 0.75f, 0, 0},      // more points lost than scored: no gain, never a loss
      {1200, 150, 1.0f, 1050, 1050},
      {1200, 1200, 1.0f, 0, 0},
  };
  for (const auto& c : cases) {
    Battle(2, 300, c.score, 450);
    // Fresh counters for each case, with starting values that all differ, so that a total or a
    // "before" value taken from the wrong counter is noticed.
    app->counters = Vulmoth::CampaignCounters();
    app->counters.experience = 1000;
    app->counters.money = 2000;
    app->counters.score = 5000;
    app->counters.pointsLost = c.pointsLost;
    GameSettings::difficultyFactor = c.factor;
    level->EndLevel(0, 0);
    const Vulmoth::CampaignCounters& k = app->counters;
    // The level keeps the tally before scaling; only the campaign's score gets the scaled gain.
    EXPECT_EQ(level->score, c.tally) << c.score << " " << c.pointsLost;
    EXPECT_EQ(k.score, 5000 + c.gain) << c.score << " " << c.pointsLost;
    EXPECT_EQ(k.scoreBeforeMission, 5000u);
    // Experience and money are added whole, whatever the factor: 1000 + 300 here, and 2000 + 450
    // below.
    EXPECT_EQ(k.experience, 1300u);
    EXPECT_EQ(k.experienceBeforeMission, 1000u);
    EXPECT_EQ(k.money, 2450u);
    EXPECT_EQ(k.moneyBeforeChange, 2000u);
    EXPECT_EQ(k.pointsLost, c.pointsLost) << "the points lost grow over the whole campaign";
    EXPECT_EQ(level->battleActive, 0);
    EXPECT_EQ(level->IsActive(), 0);
    EXPECT_EQ(level->hud->IsActive(), 0);
  }
}

TEST_F(LevelEnd, TheTutorialUnlocksItsAchievementOnceAndMovesNothing) {
  // Achievements are not reset between the rounds, so the second win finds this one already
  // unlocked and must end the same way.
  for (int round = 0; round < 2; ++round) {
    Battle(1, 300, 1200, 450);
    app->counters = Vulmoth::CampaignCounters();
    level->EndLevel(0, 0);
    EXPECT_TRUE(Vulmoth::IsAchievementUnlocked(0));
    EXPECT_EQ(app->counters.experience, 0u);
    EXPECT_EQ(app->counters.score, 0u);
    EXPECT_EQ(app->counters.money, 0u);
    EXPECT_EQ(level->score, 1200u);
    EXPECT_EQ(app->levelId, 1u);
  }
}

TEST_F(LevelEnd, DefeatsAndOtherResultsMoveNoTallies) {
  // On a win this battle would add 1200 * 0.75 = 900 to the score, so the zeros below come from
  // the result alone.
  for (uint32_t result : {1u, 2u}) {
    Battle(5, 300, 1200, 450);
    app->counters = Vulmoth::CampaignCounters();
    level->EndLevel(result, 0x2007e);
    EXPECT_EQ(app->counters.experience, 0u) << result;
    EXPECT_EQ(app->counters.score, 0u);
    EXPECT_EQ(app->counters.money, 0u);
    EXPECT_EQ(level->score, 1200u);
    EXPECT_EQ(level->IsActive(), 0);
    EXPECT_EQ(app->levelId, 5u);
  }
}

TEST_F(LevelEnd, TheSecondCampaignGoesOnToItsNextMissionAndEndsInTheMainMenu) {
  Battle(13, 0, 100, 0);
  level->EndLevel(0, 0);
  EXPECT_EQ(app->levelId, 14u);
  EXPECT_EQ(app->levelFile, "Level_DLC_OrlesksDiary_HorrorFromShadow_2.json");
  // 100 * 0.75 = 75, with no points lost.
  EXPECT_EQ(app->counters.score, 75u) << "the tallies are moved on the way";

  Battle(17, 0, 100, 0);
  level->EndLevel(0, 0);
  EXPECT_EQ(app->levelId, 17u);
  // Without a fade in the interface the switch is asked for at once.
  ASSERT_NE(app->currentSection, nullptr);
  EXPECT_EQ(app->currentSection->name, "FE_FRONTEND");
  EXPECT_EQ(app->deleteOld, 1);
}

TEST_F(LevelEnd, TheInterfaceFadesOutToTheScreenOfTheOutcome) {
  const struct {
    uint32_t level, result, reason;
    const char* section;
  } cases[] = {
      {2, 0, 0, "LEVEL_COMPLETE"},     {12, 0, 0, "LEVEL_COMPLETE"},    {1, 0, 0, "FE_LEVELDIFF"},
      {13, 0, 0, "FE_LOADING"},        {16, 0, 0, "FE_LOADING"},        {17, 0, 0, "FE_FRONTEND"},
      {5, 1, 0x2007e, "LEVEL_FAILED"}, {1, 1, 0x2007f, "LEVEL_FAILED"},
  };
  // Level 1 appears with a win and with a defeat: the result is decided before the level number,
  // so a lost tutorial also leads to the failure screen.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " result " << c.result);
    Battle(c.level);
    level->EndLevel(c.result, c.reason);
    ASSERT_NE(app->currentSection, nullptr);
    EXPECT_EQ(app->currentSection->name, c.section);
    if (auto* failed = dynamic_cast<Vulmoth::LevelFailed*>(app->currentSection)) {
      EXPECT_EQ(failed->reason, c.reason);
    }
    if (auto* loading = dynamic_cast<Vulmoth::LoadingScreen*>(app->currentSection)) {
      // The battle of the next mission, which the application is on already.
      auto* next = dynamic_cast<Level*>(loading->nextSection);
      ASSERT_NE(next, nullptr);
      EXPECT_EQ(next->levelNumber, c.level + 1);
      EXPECT_EQ(app->levelId, c.level + 1);
    }
  }
}

TEST_F(LevelEnd, TheSecondCampaignsSquadIsBackInTheRosterBeforeItsNextBattleIsMade) {
  Battle(14);
  // Tiles are stored row by row, so `width + 1` is column 1 of row 1.
  Character* captain = level->SpawnCharacter(&level->tiles[level->width + 1], "Captain Zuve");
  ASSERT_NE(captain, nullptr);
  // The guest a cut scene brought in leaves and is not taken into the roster.
  Character* guest = level->SpawnCharacter(&level->tiles[level->width + 3], "British Sergeant");
  ASSERT_NE(guest, nullptr);
  // This link from the spawn message is what marks the unit as a guest.
  level->GetSpawnMessage(1)->cutScene.spawnedUnit = guest;
  app->ClearRoster();
  level->EndLevel(0, 0);
  // The fixture still owns the finished battle, so its address can be compared with the new one's.
  ASSERT_NE(app->currentLevel, level.get()) << "the next battle is made";
  ASSERT_EQ(app->roster.size(), 1u);
  EXPECT_STREQ(app->roster[0].character->GetName(), captain->GetName());
  EXPECT_EQ(level->GetSpawnMessage(1)->cutScene.spawnedUnit, nullptr);
}

TEST_F(LevelEnd, TheSurvivingSquadGoesBackToTheRosterWithoutTheBattlesModels) {
  Battle(3);
  auto tile = [&](int x, int y) { return &level->tiles[y * level->width + x]; };
  Character* captain = level->SpawnCharacter(tile(1, 1), "Captain Zuve");
  Character* sergeant = level->SpawnCharacter(tile(2, 1), "British Sergeant");
  // An enemy on the field, which must not turn up in the roster.
  ASSERT_NE(level->SpawnCharacter(tile(5, 5), "German Soldier"), nullptr);
  ASSERT_NE(captain, nullptr);
  ASSERT_NE(sergeant, nullptr);
  // Unusual values, so that the checks below can tell carried-over health from a fresh unit's.
  captain->HP = 5;
  captain->MaxHP = 31;
  const Vulmoth::Weapon* gun = captain->weapons[0];
  ASSERT_NE(gun, nullptr);
  ASSERT_NE(gun->model, nullptr) << "a battle weapon has its model";
  // Copied out, because `gun` is gone once the level is reset below.
  const std::string gunName = gun->GetName();
  const uint8_t gunCost = gun->APcost;

  // The captain was in the roster before the mission; the sergeant is new to it.
  auto* before = new Character(1);
  before->SetTypeName(captain->GetName());
  app->AddRosterEntry(Vulmoth::RosterEntryFor(before));
  app->StoreSquadFromLevel();

  // The captain's entry is updated in place instead of added twice, the sergeant is appended after
  // it, and the enemy is left out.
  ASSERT_EQ(app->roster.size(), 2u);
  EXPECT_STREQ(app->roster[0].character->GetName(), captain->GetName());
  EXPECT_STREQ(app->roster[1].character->GetName(), sergeant->GetName());
  const Vulmoth::RosterEntry& e = app->roster[0];
  EXPECT_EQ(e.maxHPBase, 31);
  EXPECT_EQ(e.maxHPCurrent, 31);
  Character* back = e.character;
  EXPECT_EQ(back->unitTypeId, 1);
  EXPECT_EQ(back->HP, 5);
  EXPECT_EQ(back->tile, nullptr);
  EXPECT_EQ(back->rootModel, nullptr);
  EXPECT_EQ(back->bodyModel, nullptr);
  ASSERT_NE(back->weapons[0], nullptr);
  EXPECT_EQ(back->weapons[0]->model, nullptr);
  EXPECT_EQ(back->weapons[0]->muzzleNode, nullptr);
  EXPECT_EQ(back->weapons[0]->prototype, nullptr);
  EXPECT_EQ(back->weapons[0]->APcost, gunCost);
  EXPECT_NE(gun->model, nullptr) << "the battle's weapon keeps its model";

  // The battle goes; the roster's units stand on their own.
  level.reset();
  // With the battle destroyed, this read only works if the roster's weapon is a separate object.
  EXPECT_EQ(app->roster[0].character->weapons[0]->GetName(), gunName);
  EXPECT_EQ(app->roster[1].character->unitTypeId, 9);
}

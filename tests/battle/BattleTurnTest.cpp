// The battle's turn controller on a small grid: reaction shots fire only on a hit estimate
// of at least 1 and once a turn, the side switches start the other side's turn with its
// work (action points refilled, reaction readiness, revival count-down, the carrier
// pigeon's return, the queue, the camera) and the turn save keeps the previous one, the
// dream levels survive a squad that is all down, and the dead are credited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "game/battle/Objective.h"
#include "game/units/GameRules.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using TurnsTest::Actor;
using TurnsTest::Field;

namespace {

constexpr uint32_t kDone = Character::kFlagTurnDone;
constexpr uint32_t kReady = Character::kFlagReactionReady;
constexpr uint32_t kReacting = Character::kFlagReactionShot;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class BattleTurns : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
    GameRules::Reset();
    level().battleActive = 1;
    level().levelNumber = 2;
  }
  void TearDown() override { GameRules::Reset(); }
  Level& level() { return *f.level; }
  // A rifleman of the squad with 10 action points, ready to react, rifle skill 60.
  Actor* Rifleman(int x, int y, int32_t type = 1) {
    Actor* a = f.Add(type, x, y);
    TurnsTest::Give(a, 0, kWeaponLeeEnfield, 20);
    a->skills[Character::kFirearmRifleSkill] = 60;
    a->flags |= kReady;
    return a;
  }
  // An enemy walking towards the squad: its move is its current action.
  Actor* Walker(int x, int y) {
    Actor* e = f.Add(14, x, y);
    e->MoveTo(f.Tile(x - 1, y), 10, 0.0f);
    return e;
  }
  void Frame() { level().UpdateBattle(level().frameClock); }

  Field f{{"............", "............", "............"}};
};

}  // namespace

TEST_F(BattleTurns, AReactionShotFiresOnlyWhenTheHitEstimateIsAtLeastOne) {
  const struct {
    const char* what;
    uint8_t skill;
    uint8_t rangeModifier;
    bool trench;
    bool indirect;
    uint8_t coverBonus;
    bool fires;
  } cases[] = {
      {"open ground", 60, 0, false, false, 20, true},
      // 6 tiles at 12 a tile: 60 - 60 = 0.
      {"falloff eats the skill", 60, 12, false, false, 20, false},
      {"falloff leaves 1", 61, 12, false, false, 20, true},
      // 10 - trunc(0.9 x 10) = 1; with CoverBonus 100 nothing is left.
      {"trench leaves 1", 10, 0, true, false, 90, true},
      {"trench, full cover", 60, 0, true, false, 100, false},
      {"trench, indirect weapon", 60, 0, true, true, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field field{{"..........", ".........."}};
    field.level->sideToMove = 1;
    Actor* u = field.Add(1, 0, 0);
    Weapon* rifle = TurnsTest::Give(u, 0, kWeaponLeeEnfield, 20);
    rifle->RangeModifier = c.rangeModifier;
    rifle->IndirectAttack = c.indirect ? 1 : 0;
    u->skills[Character::kFirearmRifleSkill] = c.skill;
    u->flags |= kReady;
    Actor* t = field.Add(14, 6, 0);
    t->MoveTo(field.Tile(5, 0), 10, 0.0f);
    if (c.trench) t->tile->terrain = kTerrainTrench;
    field.level->turnQueue = {t};
    GameRules::CoverBonus = c.coverBonus;
    EXPECT_EQ(field.level->FireReaction(), c.fires);
    if (!c.fires) {
      EXPECT_EQ(u->currentAction, nullptr);
      EXPECT_EQ(field.level->GetActiveCharacter(), t);
      continue;
    }
    ASSERT_NE(u->currentAction, nullptr);
    EXPECT_EQ(u->currentAction->kind, CharacterAction::kAttack);
    EXPECT_EQ(u->currentAction->targetUnit, t);
    EXPECT_TRUE(u->flags & kReacting);
    EXPECT_FALSE(u->flags & kDone);
    // The walker stops where it is and the shooter acts first.
    EXPECT_EQ(t->currentAction, nullptr);
    EXPECT_EQ(field.level->GetActiveCharacter(), u);
  }
}

TEST_F(BattleTurns, AUnitReactsOnceATurnAndOnlyWhenItCanPay) {
  level().sideToMove = 1;
  Actor* u = Rifleman(0, 1);
  Actor* first = Walker(8, 1);
  level().turnQueue = {first};
  EXPECT_TRUE(level().FireReaction());
  // A unit already reacting fires no second shot.
  EXPECT_FALSE(level().FireReaction());
  // The shot ends: the unit is done for this turn, and leaves the queue to the walker.
  Character::UpdateMovement(u, level().frameClock);
  u->Finish();
  first->Finish();
  EXPECT_EQ(level().GetActiveCharacter(), first);
  EXPECT_TRUE(u->flags & kDone);
  EXPECT_FALSE(u->flags & (kReady | kReacting));
  Actor* second = Walker(9, 2);
  EXPECT_FALSE(level().FireReaction());
  EXPECT_NE(second->currentAction, nullptr);

  // Three action points do not pay for a rifle of 4.
  Actor* poor = Rifleman(0, 2);
  poor->AP = 3;
  EXPECT_FALSE(level().FireReaction());
  poor->AP = 4;
  EXPECT_TRUE(level().FireReaction());
}

TEST_F(BattleTurns, NoOneReactsInTheTutorial) {
  for (uint32_t number : {1u, 2u}) {
    SCOPED_TRACE(number);
    Field field{{"..........", ".........."}};
    field.level->battleActive = 1;
    field.level->levelNumber = number;
    field.level->sideToMove = 1;
    Actor* u = field.Add(1, 0, 0);
    TurnsTest::Give(u, 0, kWeaponLeeEnfield, 20);
    u->skills[Character::kFirearmRifleSkill] = 60;
    u->flags |= kReady;
    Actor* t = field.Add(14, 6, 0);
    t->MoveTo(field.Tile(5, 0), 10, 0.0f);
    field.level->turnQueue = {t};
    field.level->UpdateBattle(field.level->frameClock);
    EXPECT_EQ(u->currentAction != nullptr, number != 1);
  }
}

TEST_F(BattleTurns, TheSquadsEndStartsTheEnemiesTurnWithItsWork) {
  Actor* a = Rifleman(0, 0);
  Actor* downSoon = f.Add(2, 1, 0);
  Actor* downLong = f.Add(3, 2, 0);
  Actor* e1 = f.Add(14, 8, 0);
  Actor* e2 = f.Add(15, 9, 0);
  for (Actor* s : {a, downSoon, downLong}) s->flags = kDone;
  downSoon->flags |= Character::kFlagIncapacitated;
  downSoon->RevivalTime = 1;
  downLong->flags |= Character::kFlagIncapacitated;
  downLong->RevivalTime = 0;
  for (Actor* e : {e1, e2}) {
    e->flags = kDone;
    e->AP = 0;
  }
  level().turnQueue = {a};
  for (Actor* u : {a, downSoon, downLong, e1, e2}) u->plays.clear();

  Frame();
  EXPECT_EQ(level().sideToMove, 1);
  // The enemies start their turn: done no more, action points refilled.
  for (Actor* e : {e1, e2}) {
    EXPECT_FALSE(e->flags & kDone);
    EXPECT_EQ(Character::GetAP(e), Character::GetMaxAP(e));
  }
  // The count-down that reaches 0 plays the death; one at 0 already stays as it is.
  EXPECT_TRUE(downSoon->Played(kAnimDeath));
  EXPECT_EQ(downSoon->RevivalTime, 0);
  EXPECT_FALSE(downLong->Played(kAnimDeath));
  // Every squad member may react in the enemies' turn.
  for (Actor* s : {a, downSoon, downLong}) EXPECT_TRUE(s->flags & kReady);
  EXPECT_EQ(level().turnQueue, (std::vector<Character*>{e1}));

  // The next frame the enemies act: nothing switches back.
  Frame();
  EXPECT_EQ(level().sideToMove, 1);
}

TEST_F(BattleTurns, TheEnemiesEndStartsTheSquadsTurnWithTheTurnSave) {
  const std::string saves = testing::TempDir() + "gw_battle_turn_saves";
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  const struct {
    uint32_t level;
    uint32_t campaign;
    const char* last;
    const char* previous;
  } cases[] = {{2, 0, "lastTurn.data", "prevLastTurn.data"},
               {13, 1, "qd_lastTurn.data", "qd_prevLastTurn.data"},
               {1, 0, nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    Field field{{"..........", ".........."}};
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    field.app->campaign = c.campaign;
    Level& l = *field.level;
    l.battleActive = 1;
    l.levelNumber = c.level;
    l.sideToMove = 1;
    Actor* other = field.Add(2, 0, 0);
    Actor* leader = field.Add(1, 1, 0);
    Actor* e = field.Add(14, 8, 0);
    for (Actor* s : {other, leader}) {
      s->flags = kDone;
      s->AP = 0;
    }
    e->flags = kDone;
    l.turnQueue = {e};
    for (const auto& entry : std::filesystem::directory_iterator(saves))
      std::filesystem::remove(entry.path());
    if (c.last) std::ofstream(saves + "/" + c.last) << "the turn before";

    l.UpdateBattle(l.frameClock);
    EXPECT_EQ(l.sideToMove, 0);
    for (Actor* s : {other, leader}) {
      EXPECT_FALSE(s->flags & kDone);
      EXPECT_EQ(Character::GetAP(s), Character::GetMaxAP(s));
    }
    EXPECT_TRUE(e->flags & kReady);
    // The unit of type 1 leads, and the camera is on it.
    EXPECT_EQ(l.turnQueue, (std::vector<Character*>{leader}));
    EXPECT_EQ(l.cameraUnit, leader);
    if (c.last) {
      EXPECT_EQ(ReadFile(saves + "/" + c.previous), "the turn before");
      const std::string written = ReadFile(saves + "/" + c.last);
      EXPECT_FALSE(written.empty());
      EXPECT_NE(written, "the turn before");
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(saves));
    }
  }
  std::filesystem::remove_all(saves);
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

TEST_F(BattleTurns, WithoutEnemiesTheSquadsTurnBeginsInTheSameFrame) {
  level().levelNumber = 1;
  Actor* a = f.Add(1, 0, 0);
  a->flags = kDone;
  level().sideToMove = 1;
  Frame();
  EXPECT_EQ(level().sideToMove, 0);
  EXPECT_EQ(level().GetActiveCharacter(), a);
}

TEST_F(BattleTurns, ACarrierPigeonComesBackAtTheSecondSwitchAfterItWasSent) {
  level().levelNumber = 1;
  Actor* a = f.Add(1, 0, 0);
  Weapon* pigeon = TurnsTest::Give(a, 1, kWeaponPigeon, 20);
  pigeon->ResetTime = 2;
  auto enemiesEnd = [&] {
    level().sideToMove = 1;
    a->flags |= kDone;
    Frame();
    EXPECT_EQ(level().sideToMove, 0);
  };
  enemiesEnd();
  EXPECT_EQ(pigeon->ResetTime, 1);
  EXPECT_NE(f.hud->mode, LevelCharacterHUD::kModePigeon);
  enemiesEnd();
  EXPECT_EQ(pigeon->ResetTime, 0);
  EXPECT_EQ(f.hud->mode, LevelCharacterHUD::kModePigeon);
  // The camera is on the unit at once.
  EXPECT_EQ(level().cameraUnit, a);
}

TEST_F(BattleTurns, TheDreamLevelsGoOnWhenTheWholeSquadIsDown) {
  for (uint32_t number : {4u, 10u, 2u}) {
    SCOPED_TRACE(number);
    Field field{{"......", "......"}};
    field.level->battleActive = 1;
    field.level->levelNumber = number;
    for (int x : {0, 1}) field.Add(1 + x, x, 0)->flags |= Character::kFlagIncapacitated;
    field.Add(14, 5, 0);
    field.level->UpdateBattle(field.level->frameClock);
    EXPECT_EQ(field.level->IsActive(), number == 2 ? 0 : 1);
  }
}

TEST_F(BattleTurns, TheDeadLeaveTheBattleAndAreCredited) {
  for (uint32_t number : {2u, 4u}) {
    SCOPED_TRACE(number);
    Field field{{"......", "......"}};
    Level& l = *field.level;
    l.levelNumber = number;
    Actor* lost = field.Add(2, 0, 0);
    field.Add(1, 1, 0);
    Actor* killed = field.Add(14, 4, 0);
    killed->XPValue = 5;
    killed->PointsValue = 7;
    killed->Value = 30;
    lost->flags |= Character::kFlagDead;
    killed->flags |= Character::kFlagDead;
    l.ProcessDeaths();
    EXPECT_EQ(l.players.count, 1u);
    EXPECT_EQ(l.enemies.count, 0u);
    EXPECT_EQ(l.allUnits.count, 1u);
    EXPECT_EQ(field.app->counters.investigatorsLost, 1u);
    EXPECT_EQ(field.app->counters.enemiesKilled, 1u);
    EXPECT_EQ(l.experience, 5u);
    EXPECT_EQ(l.score, 7u);
    // Enemies of a dream bring no money.
    EXPECT_EQ(l.money, number == 4 ? 0u : 30u);
  }
}

TEST_F(BattleTurns, ADeathTheMissionCannotBearFailsItAtOnce) {
  Actor* a = f.Add(1, 0, 0);
  Actor* guest = f.Add(5, 1, 0);
  Actor* dead = f.Add(14, 5, 0);
  level().mustSurvive[1] = 5;  // an empty entry before it is no end of the list
  dead->flags |= Character::kFlagDead;
  guest->flags |= Character::kFlagDead;
  level().ProcessDeaths();
  EXPECT_EQ(level().IsActive(), 0);
  EXPECT_EQ(f.hud->IsActive(), 0);
  EXPECT_EQ(level().players.count, 1u);
  EXPECT_EQ(level().GetActiveCharacter(), nullptr);
  (void)a;
}

TEST_F(BattleTurns, TheCurrentObjectiveHandsOverToTheNextWinsOrLoses) {
  const struct {
    const char* what;
    uint32_t kind;
    bool withNext;
    bool active;  // the battle goes on
    bool nextCurrent;
  } cases[] = {
      {"done, with a next one", Objective::kSelectCharacter, true, true, true},
      {"done, the last", Objective::kSelectCharacter, false, false, false},
      // Out of turns before the area is reached.
      {"failed", Objective::kCompleteInX, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field field{{"......", "......"}};
    Level& l = *field.level;
    l.battleActive = 1;
    l.levelNumber = 1;
    Actor* leader = field.Add(1, 0, 0);
    field.Add(14, 5, 0);
    l.turnQueue = {leader};
    Objective* first = l.GetObjective(1);
    Objective* second = l.GetObjective(2);
    first->kind = c.kind;
    first->unitType = 1;
    first->unit = leader;
    first->turnCount = 0;
    first->unitTypes[0] = 1;
    first->next = c.withNext ? second : nullptr;
    l.currentObjective = first;
    l.UpdateBattle(l.frameClock);
    EXPECT_EQ(l.IsActive(), c.active ? 1 : 0);
    EXPECT_EQ(l.currentObjective == second, c.nextCurrent);
  }
}

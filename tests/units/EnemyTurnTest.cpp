// The enemy's decision on small grids: the "?" and the wait without a target, the best
// target with its hit-point tie-break, a target that is down, the attack in range with the
// entry's weapon and its cost, the approach out of range (destination, stop distance), the
// unit that holds its ground, the one walk a turn, and a running action left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/GridQueries.h"
#include "game/shell/VulmothApp.h"
#include "game/units/EnemyClasses.h"
#include "game/units/StatTables.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using TurnsTest::Field;
using TurnsTest::Give;

namespace {

// The tests here let an enemy on a small text-drawn grid take its turn decision and then look at
// what it asked for. The Soldier overrides note the arguments of a wait, a walk or an attack and
// pass them on to Character, so the action really starts and a later Walk can finish it. The
// fixture fixes the random seed, the rule texts and the action point row before a test body runs,
// so the expected costs and budgets hold. Game speed is a global that feeds into the length of a
// wait, so it has to be put back between tests.
struct Move {
  LevelTile* tile;
  uint8_t budget;
  float stop;
};
// Filled by brace lists in the Attack override, so the member order must stay target, cost,
// distance.
struct Strike {
  Character* target;
  uint8_t cost;
  float distance;
};

// A soldier whose waits, moves and attacks are recorded on their way through.
class Soldier : public GermanSoldier {
 public:
  // The request is recorded before it is passed on, so one that Character turns down shows up as
  // well. The qualified call is needed: a plain QueueDelay would come back into this override
  // without end.
  bool QueueDelay(float speed) override {
    delays.push_back(speed);
    return Character::QueueDelay(speed);
  }
  bool MoveTo(LevelTile* tile, uint8_t budget, float stop) override {
    moves.push_back({tile, budget, stop});
    return Character::MoveTo(tile, budget, stop);
  }
  bool Attack(Character* target, uint8_t cost, float distance) override {
    strikes.push_back({target, cost, distance});
    return Character::Attack(target, cost, distance);
  }
  // Entries stay in call order. Tests compare this whole vector or check the others' sizes, so a
  // surplus request fails them just as a missing one does.
  std::vector<float> delays;
  std::vector<Move> moves;
  std::vector<Strike> strikes;
};

class EnemyTurn : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
    // The 10 set here is the walk budget expected further down, in tests that leave AP untouched.
    UnitsTest::OnlyRow(StatTables::actionPoints, StatTables::kActionPointsRows, 0, 255, 10);
  }
  // The first test ends with game speed 2. Left so, a later test that expects a wait of 1.0 would
  // see 2.0.
  void TearDown() override { GameSettings::gameSpeed = 1.0f; }
  static Soldier* Enemy(Field& f, int x, int y) { return f.Put(new Soldier(), x, y); }
  // As a member it is built before SetUp writes the table row and destroyed after TearDown.
  UnitsTest::TablesScope tables;
};

}  // namespace

TEST_F(EnemyTurn, WithoutATargetAQuestionMarkAndAWaitThatEndsTheTurn) {
  const struct {
    float gameSpeed;
    uint8_t actions;
    // With no action taken yet the wait equals the game speed: 1.0 gives 1.0 and 2.0 gives 2.0.
    // Once an action has been taken it is 1000 and no longer follows the speed, as the last row
    // shows with speed 2.
    float delay;
  } cases[] = {{1.0f, 0, 1.0f}, {2.0f, 0, 2.0f}, {1.0f, 1, 1000.0f}, {2.0f, 2, 1000.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.gameSpeed) + " " + std::to_string(c.actions));
    GameSettings::gameSpeed = c.gameSpeed;
    Field f({".....", "....."});
    auto* box = static_cast<GlimmerwickGfx::GWTextPanel2D*>(
        f.hud->loader.CreateAsset("text_box_main_horiz", GlimmerwickGfx::GW_TYPE_TEXT_PANEL_2D, false, nullptr));
    auto* colour = static_cast<GlimmerwickGfx::GWFixedMaterial*>(
        f.hud->loader.CreateAsset("box_colour", GlimmerwickGfx::GW_TYPE_FIXED_MATERIAL, false, nullptr));
    // The box needs its material before UpdateTurn runs, because the "?" label is expected to
    // carry this same material pointer afterwards.
    box->SetMaterial(colour);
    f.hud->textBoxMainHoriz = box;
    Soldier* e = Enemy(f, 0, 0);
    e->actionsThisTurn = c.actions;
    EXPECT_TRUE(e->UpdateTurn());
    EXPECT_EQ(e->delays, std::vector<float>{c.delay});
    ASSERT_NE(e->currentAction, nullptr);
    EXPECT_EQ(e->currentAction->kind, CharacterAction::kPause);
    EXPECT_EQ(e->animState, kAnimPause);
    GlimmerwickGfx::GWTextPanel2D* text = Character::LabelText(e, "HP_Text");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText(), "?");
    EXPECT_EQ(text->material, colour);
    EXPECT_TRUE(e->moves.empty());
    EXPECT_TRUE(e->strikes.empty());
  }
}

TEST_F(EnemyTurn, TheNearestTargetAndOfTheFirstTwoEquallyNearTheWeaker) {
  const struct {
    const char* what;
    // The enemy stands on (2, 2), so the first two are 1 away and the third is 2 away. Hit points
    // decide between equals but do not outweigh distance: with {20, 15, 5} the third is weakest,
    // yet the second is chosen.
    uint8_t hp[3];  // of the squad members on (1, 2), (3, 2) and (2, 4)
    int chosen;
  } cases[] = {
      {"equally near, the second weaker", {20, 10, 20}, 1},
      {"equally near, the first weaker", {10, 20, 20}, 0},
      {"equally strong: the first", {20, 20, 20}, 0},
      {"the weakest is farther", {20, 15, 5}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({".....", ".....", ".....", ".....", "....."});
    Soldier* e = Enemy(f, 2, 2);
    // A range of 20 covers the whole 5 by 5 grid, so reach plays no part in the choice.
    Give(e, 0, kWeaponLeeEnfield, 20);
    Character* squad[3] = {f.Add(1, 1, 2), f.Add(2, 3, 2), f.Add(3, 2, 4)};
    for (int i = 0; i < 3; ++i) squad[i]->HP = c.hp[i];
    EXPECT_TRUE(e->UpdateTurn());
    ASSERT_EQ(e->strikes.size(), 1u);
    EXPECT_EQ(e->strikes[0].target, squad[c.chosen]);
    EXPECT_EQ(e->strikes[0].cost, 4);
    EXPECT_FLOAT_EQ(e->strikes[0].distance, c.chosen == 2 ? 2.0f : 1.0f);
    EXPECT_EQ(e->currentAction->kind, CharacterAction::kAttack);
  }
}

TEST_F(EnemyTurn, ATargetThatIsDownIsNeverAttacked) {
  Field f({"......", "......"});
  Soldier* e = Enemy(f, 0, 0);
  Give(e, 0, kWeaponLeeEnfield, 20);
  Character* down = f.Add(1, 1, 0);
  // Down means HP has sunk to MinHP, not to zero. With both at 5 this neighbour is passed over,
  // and the enemy waits as if there were no target.
  down->MinHP = 5;
  down->HP = 5;
  EXPECT_TRUE(e->UpdateTurn());
  EXPECT_TRUE(e->strikes.empty());
  EXPECT_EQ(e->delays, std::vector<float>{1.0f});
  // With one still standing further off, that one.
  Field g({"......", "......"});
  Soldier* e2 = Enemy(g, 0, 0);
  Give(e2, 0, kWeaponLeeEnfield, 20);
  Character* fallen = g.Add(1, 1, 0);
  fallen->HP = fallen->MinHP = 3;
  Character* standing = g.Add(2, 5, 1);
  EXPECT_TRUE(e2->UpdateTurn());
  ASSERT_EQ(e2->strikes.size(), 1u);
  EXPECT_EQ(e2->strikes[0].target, standing);
}

TEST_F(EnemyTurn, InRangeItTakesTheEntrysWeaponAndPaysItsCost) {
  const struct {
    const char* what;
    int targetX;
    uint8_t ap;
    uint8_t slot;  // the weapon it attacks with
    bool attacks;
  } cases[] = {
      {"a blow next to it", 1, 10, 0, true},
      {"a shot further off", 4, 10, 1, true},
      {"a shot it cannot pay", 4, 2, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({"......", "......"});
    Soldier* e = Enemy(f, 0, 0);
    Weapon* blade = Give(e, 0, kWeaponBayonet, 1);
    blade->APcost = 3;
    Weapon* rifle = Give(e, 1, kWeaponLeeEnfield, 20);
    rifle->APcost = 5;
    // The other slot is selected first, so the check of currentWeapon passes only if UpdateTurn
    // itself switched weapons.
    e->SelectWeaponSlot(c.slot == 0 ? 1 : 0, false);
    e->AP = c.ap;
    Character* s = f.Add(1, c.targetX, 0);
    EXPECT_TRUE(e->UpdateTurn());
    // This holds for the unpaid shot too: with 2 points against a cost of 5 the rifle is still
    // taken in hand, but a wait of 1.0 follows instead of an attack.
    EXPECT_EQ(e->currentWeapon, c.slot);
    if (c.attacks) {
      ASSERT_EQ(e->strikes.size(), 1u);
      EXPECT_EQ(e->strikes[0].target, s);
      EXPECT_EQ(e->strikes[0].cost, c.slot == 0 ? 3 : 5);
      EXPECT_FLOAT_EQ(e->strikes[0].distance, static_cast<float>(c.targetX));
      EXPECT_TRUE(e->delays.empty());
    } else {
      EXPECT_TRUE(e->strikes.empty());
      EXPECT_EQ(e->delays, std::vector<float>{1.0f});
    }
  }
}

TEST_F(EnemyTurn, OutOfRangeItWalksTowardsTheTarget) {
  const struct {
    const char* what;
    WeaponTypeId weapon;  // Club: a blow; Lee Enfield: a shot of range 5
    uint8_t apCost;
    uint32_t flags;
    uint8_t actions;
    bool walks;
    // The target is 7 tiles away and the rifle reaches 5, so 2 tiles of walking are enough. At a
    // shot cost of 4 the walk is cheaper and stops at 2.0. At a cost of 2 it is not, and 0.0
    // leaves the path uncut.
    float stop;
    std::vector<float> delays;
  } cases[] = {
      {"a blow: to the target's side", kWeaponClub, 4, 0, 0, true, 0.0f, {}},
      {"a shot: stops in range when the walk is cheaper than the shot",
       kWeaponLeeEnfield,
       4,
       0,
       0,
       true,
       2.0f,
       {}},
      {"a shot: walks as far as it can when it is not", kWeaponLeeEnfield, 2, 0, 0, true, 0.0f, {}},
      {"placed to hold its ground", kWeaponClub, 4, Character::kFlagFixed, 0, false, 0.0f, {1000.0f}},
      {"it has walked this turn", kWeaponLeeEnfield, 4, 0, 1, false, 0.0f, {1000.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({"..........", "..........", ".........."});
    Soldier* e = Enemy(f, 0, 1);
    Weapon* w = Give(e, 0, c.weapon, c.weapon == kWeaponClub ? 1 : 5);
    w->APcost = c.apCost;
    // Set with an or, so flags the soldier already has stay. The fixed unit gets the 1000 wait
    // although it has taken no action.
    e->flags |= c.flags;
    e->actionsThisTurn = c.actions;
    f.Add(1, 7, 1);
    EXPECT_TRUE(e->UpdateTurn());
    EXPECT_TRUE(e->strikes.empty());
    EXPECT_EQ(e->delays, c.delays);
    ASSERT_EQ(e->moves.size(), c.walks ? 1u : 0u);
    if (!c.walks) continue;
    // The target's free neighbour nearest to it.
    EXPECT_EQ(e->moves[0].tile, f.Tile(6, 1));
    EXPECT_EQ(e->moves[0].budget, 10);
    EXPECT_FLOAT_EQ(e->moves[0].stop, c.stop);
    ASSERT_NE(e->currentAction, nullptr);
    EXPECT_EQ(e->currentAction->kind, CharacterAction::kMove);
    // It walks to the end of its path: the stop distance cuts it short.
    f.Walk(e);
    // Stopping on (2, 1) leaves exactly 5 tiles to the target on (7, 1), the rifle's range.
    EXPECT_EQ(e->tile, c.stop > 0.0f ? f.Tile(2, 1) : f.Tile(6, 1));
  }
}

TEST_F(EnemyTurn, WithTheTargetHemmedInItWalksToTheNearestFreeTileOrWaits) {
  // Every neighbour of the target is blocked but one tile beyond the wall's corner.
  Field f({"........", ".....###", ".....#.#", ".....###"});
  Soldier* e = Enemy(f, 0, 0);
  Give(e, 0, kWeaponClub, 1);
  Character* s = f.Add(1, 6, 2);
  EXPECT_TRUE(e->UpdateTurn());
  ASSERT_EQ(e->moves.size(), 1u);
  EXPECT_EQ(e->moves[0].tile, FindNearestFreeTile(s->tile));
  // The comparison above would also pass if both sides were null, so the tile is checked by
  // itself.
  ASSERT_NE(e->moves[0].tile, nullptr);

  // No weapon: nothing to walk for.
  Field g({"........", "........"});
  Soldier* unarmed = Enemy(g, 0, 0);
  g.Add(1, 6, 1);
  EXPECT_TRUE(unarmed->UpdateTurn());
  EXPECT_TRUE(unarmed->moves.empty());
  EXPECT_EQ(unarmed->delays, std::vector<float>{1.0f});
}

TEST_F(EnemyTurn, AfterItsWalkItAttacksWhenInReachElseEndsItsTurn) {
  const struct {
    const char* what;
    WeaponTypeId weapon;
    uint8_t range;
    // With 7 points the club bearer can walk to x 3 and still pay 3 for the blow. With 4 points
    // the rifleman cannot get within 2 tiles of x 9.
    uint8_t ap;
    int targetX;
    bool attacks;
  } cases[] = {
      {"a blow once beside it", kWeaponClub, 1, 7, 4, true},
      {"a shot still out of range", kWeaponLeeEnfield, 2, 4, 9, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({"..........", ".........."});
    Soldier* e = Enemy(f, 0, 0);
    Weapon* w = Give(e, 0, c.weapon, c.range);
    w->APcost = 3;
    e->AP = c.ap;
    Character* s = f.Add(1, c.targetX, 0);
    EXPECT_TRUE(e->UpdateTurn());
    ASSERT_EQ(e->moves.size(), 1u);
    // The action running, the turn leaves it alone.
    EXPECT_TRUE(e->UpdateTurn());
    EXPECT_EQ(e->moves.size(), 1u);
    EXPECT_TRUE(e->delays.empty());
    // A walk of no steps would make the checks below meaningless, so the test stops here in that
    // case.
    ASSERT_GT(f.Walk(e), 0);
    // The finished walk counts as an action, and that count is what bars a second walk in the next
    // UpdateTurn.
    EXPECT_EQ(e->actionsThisTurn, 1);
    EXPECT_TRUE(e->UpdateTurn());
    EXPECT_EQ(e->moves.size(), 1u) << "one walk a turn";
    if (c.attacks) {
      ASSERT_EQ(e->strikes.size(), 1u);
      EXPECT_EQ(e->strikes[0].target, s);
      EXPECT_TRUE(e->delays.empty());
    } else {
      EXPECT_TRUE(e->strikes.empty());
      EXPECT_EQ(e->delays, std::vector<float>{1000.0f});
    }
  }
}

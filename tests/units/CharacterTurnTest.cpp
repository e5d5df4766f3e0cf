// A unit's turn start and end, its placement on a tile, random reachable tiles, and the
// lists of the opposing units each side sees, with distances, weapon slots, range and
// blocking tiles.
#include <gtest/gtest.h>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/LevelGrid.h"
#include "game/units/StatTables.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using TurnsTest::Actor;
using TurnsTest::Field;
using TurnsTest::Give;

namespace {

// Every test starts from the same draw sequence and the same action-point table, so no result
// depends on which tests ran before. The tables member is built before SetUp runs and outlives the
// test body, so the row written in SetUp falls inside its lifetime.
class Turns : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
    // Every squad member's DEX + INT gives 10 action points.
    UnitsTest::OnlyRow(StatTables::actionPoints, StatTables::kActionPointsRows, 0, 255, 10);
  }
  UnitsTest::TablesScope tables;
};

// The list as (target, slot, in range) triples, in its order.
struct Entry {
  const Character* target;
  int32_t slot;
  int inRange;
  bool operator==(const Entry& o) const { return target == o.target && slot == o.slot && inRange == o.inRange; }
};
// Leaves out distance and the blocked mark, so tests that care about those read unit->targets
// directly. The order is kept, which means comparing two of these vectors also checks the sorting.
std::vector<Entry> Listed(const Character* unit) {
  std::vector<Entry> out;
  for (const VisibleTarget& t : unit->targets) out.push_back({t.target, t.weaponSlot, t.inRange});
  return out;
}
// An enemy with a rifle of range 20.
Actor* Rifleman(Field& f, int x, int y) {
  Actor* e = f.Add(14, x, y);
  Give(e, 0, kWeaponLeeEnfield, 20);
  return e;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Entry. A target prints as its unit type, which tells more in a failure message than a pointer; a
// null target prints as 0.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{" << (e.target ? e.target->unitTypeId : 0) << ", slot " << e.slot << ", " << e.inRange << "}";
}

}  // namespace

TEST_F(Turns, TileDistancesRoundHalvesUp) {
  const struct {
    int dx, dy;
    uint32_t distance;
  } cases[] = {{3, 4, 5}, {1, 1, 1}, {1, 2, 2}, {0, 0, 0}, {2, 2, 3}, {4, 0, 4}};
  for (const auto& c : cases) {
    Field f({"......", "......", "......", "......", "......"});
    Actor* a = f.Add(1, 0, 0);
    Actor* b = f.Add(14, c.dx, c.dy);
    // Distance 0 needs both units on one tile, so b is pointed at a's tile directly.
    if (c.dx == 0 && c.dy == 0) b->tile = a->tile;
    EXPECT_EQ(Character::TileDistance(a, b), c.distance) << c.dx << ", " << c.dy;
    EXPECT_EQ(Character::DistanceToLiving(a, b), static_cast<int32_t>(c.distance));
    a->HP = 0;
    // With the first unit at 0 HP the answer is the largest int32_t, so it can never win a search
    // for the nearest.
    EXPECT_EQ(Character::DistanceToLiving(a, b), 0x7FFFFFFF);
  }
}

TEST_F(Turns, ASquadMemberListsWhatItSeesInRangeOfItsWeapon) {
  Field f({"........",
           ".....#..",
           "........"});
  Actor* a = f.Add(1, 0, 1);
  Actor* near = f.Add(14, 1, 0);
  Actor* far = f.Add(15, 7, 2);
  // The viewer stands at (0, 1) and the wall at (5, 1), so the straight line along row 1 is cut
  // just before this unit.
  Actor* hidden = f.Add(16, 6, 1);  // behind the wall
  Actor* down = f.Add(17, 2, 2);
  down->HP = 0;

  Give(a, 0, kWeaponLeeEnfield, 20);
  a->flags |= Character::kFlagTargetsBuilt;  // its own turn: what it cannot reach is marked
  ASSERT_TRUE(Character::UpdateVisibleTargets(a));
  // A squad member's entries carry slot -1, unlike an enemy's, which name the weapon slot. The
  // hidden unit and the one with no HP are both missing.
  EXPECT_EQ(Listed(a), (std::vector<Entry>{{near, -1, 1}, {far, -1, 1}}));
  // From (0, 1) to (7, 2) is the root of 50, about 7.07, which rounds to 7.
  EXPECT_EQ(a->targets[1].distance, 7u);
  EXPECT_FALSE(near->flags & Character::kFlagOutOfReach);
  EXPECT_TRUE(hidden->flags & Character::kFlagOutOfReach);

  // A bayonet reaches tile distance 1 only; the rest are listed, out of range.
  Give(a, 0, kWeaponBayonet, 1);
  Character::UpdateVisibleTargets(a);
  EXPECT_EQ(Listed(a), (std::vector<Entry>{{near, -1, 1}, {far, -1, 0}}));
  EXPECT_TRUE(far->flags & Character::kFlagOutOfReach);

  // An indirect weapon sees over the wall.
  Weapon* mortar = Give(a, 0, kWeaponLeeEnfield, 20);
  mortar->IndirectAttack = 1;
  Character::UpdateVisibleTargets(a);
  // near, far and now hidden; the unit at 0 HP stays out whatever the weapon.
  EXPECT_EQ(a->targets.size(), 3u);

  VisibleTarget found;
  // A marker value, so that the check below can tell whether the lookup touches this field.
  found.weaponSlot = 7;
  ASSERT_TRUE(Character::FindVisibleTarget(a, hidden, &found));
  EXPECT_EQ(found.target, hidden);
  EXPECT_EQ(found.distance, 6u);
  EXPECT_EQ(found.inRange, 1);
  EXPECT_EQ(found.weaponSlot, 7);  // not written
  EXPECT_FALSE(Character::FindVisibleTarget(a, down, &found));

  // A unit that is down keeps the list it had.
  a->HP = 0;
  EXPECT_FALSE(Character::UpdateVisibleTargets(a));
  EXPECT_EQ(a->targets.size(), 3u);
}

TEST_F(Turns, AnEnemyListsATargetOncePerWeaponSlotThatReachesIt) {
  const struct {
    const char* what;
    bool meleeFirst;
    int distance;
    // Slot -1 with in range 0 stands for a target no slot reaches. Slot order matters: at distance
    // 5 a rifle in slot 0 gives a single entry, while a blade in slot 0 lets the rifle's entry
    // through and adds the out-of-reach one after it. At distance 1 the rifle is not listed at
    // all, wherever it sits.
    std::vector<std::pair<int32_t, int>> listed;  // slot, in range
  } cases[] = {
      {"rifle, blade: a blow's reach", false, 1, {{1, 1}}},
      {"rifle, blade: a shot's", false, 5, {{0, 1}}},
      {"blade, rifle: a blow's reach", true, 1, {{0, 1}}},
      {"blade, rifle: the shot, and once out of reach", true, 5, {{1, 1}, {-1, 0}}},
      {"rifle, blade: beyond both", false, 25, {{-1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({"..........................", ".........................."});
    Actor* e = f.Add(14, 0, 0);
    Give(e, c.meleeFirst ? 1 : 0, kWeaponLeeEnfield, 20);
    Give(e, c.meleeFirst ? 0 : 1, kWeaponBayonet, 1);
    // Both units stand in row 0, so the column number is the tile distance.
    Actor* s = f.Add(1, c.distance, 0);
    Character::UpdateVisibleTargets(e);
    std::vector<Entry> expected;
    for (const auto& l : c.listed) expected.push_back({s, l.first, l.second});
    EXPECT_EQ(Listed(e), expected);
  }
}

TEST_F(Turns, AFixedEnemyShootsFarWhileTheArtilleryMayBeCalled) {
  Field f({"..............................", ".............................."});
  Actor* e = Rifleman(f, 0, 0);
  // Distance 25 is beyond the rifle's 20, so only the fixed flag together with available artillery
  // can put this target in range.
  Actor* s = f.Add(1, 25, 0);
  e->flags |= Character::kFlagFixed;
  Character::UpdateVisibleTargets(e);
  EXPECT_EQ(Listed(e), (std::vector<Entry>{{s, 0, 1}}));
  f.level->artilleryAvailable = 0;
  Character::UpdateVisibleTargets(e);
  EXPECT_EQ(Listed(e), (std::vector<Entry>{{s, -1, 0}}));
}

TEST_F(Turns, AnEnemysListPutsTheReachableNearestFirstAndDropsWhatItCannotSee) {
  Field f({"#.#.#.....",
           "..........",
           ".........."});
  Actor* e = Rifleman(f, 3, 2);
  Actor* far = f.Add(1, 9, 2);
  // Added after the farther unit but expected before it: distance 3 against 6. Insertion order
  // alone would fail here.
  Actor* nearer = f.Add(2, 6, 2);
  Character::UpdateVisibleTargets(e);
  EXPECT_EQ(Listed(e), (std::vector<Entry>{{nearer, 0, 1}, {far, 0, 1}}));

  // Behind walls every one is blocked: some are dropped, but never the last.
  Field g({"#.#.#.#",
           "#######",
           "......."});
  Actor* e2 = Rifleman(g, 3, 2);
  Actor* a = g.Add(1, 1, 0);
  Actor* b = g.Add(2, 3, 0);
  Actor* c = g.Add(3, 5, 0);
  (void)a;
  (void)b;
  ASSERT_TRUE(Character::UpdateVisibleTargets(e2));
  ASSERT_FALSE(e2->targets.empty());
  // The survivor is the squad member added last; how many of the others remain is left open, as
  // long as at least one is dropped.
  EXPECT_EQ(e2->targets.back().target, c);
  for (const VisibleTarget& t : e2->targets) {
    EXPECT_TRUE(t.blocked);
    EXPECT_EQ(t.inRange, 0);
  }
  EXPECT_LT(e2->targets.size(), 3u);

  // No squad at all: nothing to list.
  Field h({"...."});
  Actor* lone = Rifleman(h, 0, 0);
  EXPECT_FALSE(Character::UpdateVisibleTargets(lone));
}

TEST_F(Turns, TheBestTargetIsTheNearestAndOfTwoAsNearTheWeaker) {
  Field f({".......", ".......", "......."});
  Actor* e = Rifleman(f, 3, 1);
  // left and right are both 2 tiles from the enemy, which makes health the tie-break; the third
  // unit is at distance 3 and never competes.
  Actor* left = f.Add(1, 1, 1);
  Actor* right = f.Add(2, 5, 1);
  Actor* far = f.Add(3, 6, 2);
  (void)far;
  EXPECT_EQ(Character::GetBestTarget(e, false), nullptr);  // nothing listed yet
  Character::UpdateVisibleTargets(e);
  EXPECT_EQ(Character::GetBestTarget(e, false)->target, left);  // equal health: the first
  // The list is not rebuilt after this change, so the choice must read health at the time of the
  // call.
  right->HP = 5;
  EXPECT_EQ(Character::GetBestTarget(e, false)->target, right);
  // With the second argument true, the lower health of the unit on the right no longer wins the
  // tie.
  EXPECT_EQ(Character::GetBestTarget(e, true)->target, left);
}

TEST_F(Turns, TargetsAreBuiltOnceATurnAndASquadMembersTurnEndsWhenItIsDone) {
  Field f({"......"});
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Give(a, 0, kWeaponLeeEnfield, 20);
  Actor* e = f.Add(14, 4, 0);
  EXPECT_TRUE(Character::EnsureTargetsBuilt(a));
  EXPECT_EQ(a->targets.size(), 1u);
  // The second call in the same turn reports that there was nothing to do.
  EXPECT_FALSE(Character::EnsureTargetsBuilt(a));
  EXPECT_TRUE(Character::EnsureTargetsBuilt(e));  // an enemy builds its own when it acts
  EXPECT_TRUE(e->targets.empty());

  f.level->turnQueue = {a};
  EXPECT_TRUE(a->UpdateTurn());  // ready for an order
  // A pending action makes UpdateTurn answer false, although the unit's turn is not over.
  a->QueueDelay(1.0f);
  EXPECT_FALSE(a->UpdateTurn());
  a->CancelActions();
  a->flags |= Character::kFlagTurnDone;
  EXPECT_FALSE(a->UpdateTurn());
  // Ending the turn takes the finished unit out of the queue and puts the other squad member in.
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{b});
}

TEST_F(Turns, TheStartOfATurnRefillsClearsAndEndsInsanity) {
  Field f({"g.....", "......"});
  f.Tile(1, 0)->flags |= kTileDressingStation;
  Actor* a = f.Add(1, 0, 0);  // on gas
  a->flags |= Character::kFlagTurnDone | Character::kFlagReactionShot | Character::kFlagOutOfReach |
              Character::kFlagRifleSkillRaised | Character::kFlagDead;
  a->reservedAP = 3;
  a->aimBonus = 5;
  a->actionsThisTurn = 2;
  a->AP = 0;
  a->QueueDelay(1.0f);
  // Emptied so that the front entry checked below can only be one that StartTurn queued itself.
  a->plays.clear();
  a->StartTurn();
  // The exact comparison shows that the four per-turn flags go and the dead flag survives.
  EXPECT_EQ(a->flags, Character::kFlagDead);
  EXPECT_EQ(a->AP, 10);
  EXPECT_EQ(a->HP, 17);  // the gas
  EXPECT_EQ(a->reservedAP + a->aimBonus + a->actionsThisTurn, 0);
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->plays.front().state, kAnimIdle);
  EXPECT_TRUE(a->plays.front().force);

  Actor* healed = f.Add(2, 1, 0);
  healed->HP = 10;
  healed->StartTurn();
  EXPECT_EQ(healed->HP, 16);

  // Panic ends with full sanity, and the unit can act.
  Actor* panicking = f.Add(3, 2, 0);
  panicking->SAN = 0;
  panicking->flags |= Character::kFlagPanic | Character::kFlagInsane | Character::kFlagTurnDone;
  panicking->StartTurn();
  EXPECT_EQ(panicking->SAN, 50);
  EXPECT_EQ(panicking->AP, 10);
  EXPECT_FALSE(panicking->flags & (Character::kFlagPanic | Character::kFlagTurnDone));

  // A frenzy ends with the unit knocked out.
  Actor* frenzied = f.Add(4, 3, 0);
  frenzied->SAN = 0;
  frenzied->flags |= Character::kFlagFrenzy | Character::kFlagInsane;
  frenzied->StartTurn();
  EXPECT_EQ(frenzied->SAN, 50);
  EXPECT_TRUE(frenzied->flags & Character::kFlagIncapacitated);
  EXPECT_EQ(frenzied->AP, 0);

  // One still counting down stays insane for this turn.
  Actor* still = f.Add(5, 4, 0);
  still->SAN = 0;
  // The countdown is used up by this turn start, from 1 to 0, and SAN stays 0. The two units above
  // had no count set and recovered at once.
  still->insanityTurns = 1;
  still->flags |= Character::kFlagFrenzy | Character::kFlagInsane;
  still->StartTurn();
  EXPECT_EQ(still->SAN, 0);
  EXPECT_EQ(still->insanityTurns, 0);

  // Back from a knock-out, the unit revives.
  Actor* back = f.Add(6, 5, 0);
  // The previous animation state alone selects the revive animation in place of idle.
  back->previousAnimState = kAnimKnockedOut;
  back->StartTurn();
  EXPECT_EQ(back->plays.front().state, kAnimRevive);
}

TEST_F(Turns, PlacingAUnitMovesItsOccupancyAndParentsItsModels) {
  using namespace GlimmerwickGfx;
  Field f({"....", "...."});
  auto* unit = new Actor(3);
  unit->MaxHP = 15;
  unit->POW = 12;
  unit->Scale = 1.0f;
  auto* root = new GWTriangleModel();
  auto* body = new GWTriangleModel();
  auto* head = new GWTriangleModel();
  auto* bone = new GWBone();
  // PlaceOnTile hangs the head under the bone of this name, found below the body, not under the
  // body itself.
  bone->name = "BONE_head";
  GWRef::AddChild(body, bone);
  head->boxMinimum = GWVector3(-1, -2, -3);
  head->boxMaximum = GWVector3(1, 2, 3);
  // An offset that has to be wiped: once parented, the head sits at the bone's origin.
  head->GetLocalMatrixForWrite().SetTranslation(GWVector3(5, 5, 5));
  unit->rootModel = root;
  unit->bodyModel = body;
  unit->headModel = head;
  f.level->players.PushBack(unit);
  f.level->allUnits.PushBack(unit);

  const uint8_t colour[3] = {16, 0, 1};
  Character::PlaceOnTile(unit, f.Tile(1, 0), colour);
  // The second placement shows that the tile left behind is freed as well as the new one taken.
  Character::PlaceOnTile(unit, f.Tile(2, 1), colour);
  EXPECT_EQ(f.Tile(1, 0)->occupant, nullptr);
  EXPECT_EQ(f.Tile(2, 1)->occupant, unit);
  EXPECT_EQ(unit->tile, f.Tile(2, 1));
  EXPECT_TRUE(f.app->encounteredTypes.met[3]);
  EXPECT_FLOAT_EQ(root->worldMatrix.GetTranslation().x, f.Tile(2, 1)->position[0]);
  EXPECT_FLOAT_EQ(root->worldMatrix.GetTranslation().y, f.Tile(2, 1)->position[1]);
  // The root's box takes its upper z from the head's box, whose maximum was set to 3.
  EXPECT_FLOAT_EQ(root->boxMaximum.z, 3.0f);
  EXPECT_EQ(root->firstChild, body);
  EXPECT_EQ(bone->firstChild, head);
  EXPECT_FLOAT_EQ(head->GetLocalMatrix().GetTranslation().x, 0.0f);
  for (GWNode* n : {static_cast<GWNode*>(body), static_cast<GWNode*>(head)}) {
    EXPECT_TRUE(n->entityFlags & GW_ENTITY_PICKABLE);
    EXPECT_EQ(n->pickColour[0], 16);
    EXPECT_EQ(n->pickColour[2], 1);
  }
  // Placement also fills the unit up: HP to its MaxHP of 15, and SAN to five times its POW, 5 x 12
  // = 60.
  EXPECT_EQ(unit->HP, 15);
  EXPECT_EQ(unit->SAN, 60);
  EXPECT_EQ(unit->animState, kAnimIdle);
  // Drops the reference held here since the bone was created; the bone remains a child of the
  // body.
  GWRef::Release(bone);
}

TEST_F(Turns, ARandomReachableTileIsNeverInTheUnitsRowOrColumn) {
  Field f({"..........", "..........", "..........", "..........", "..........",
           "..........", "..........", "..........", "..........", ".........."});
  Actor* e = f.Add(14, 5, 5);
  int found = 0;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    GlimmerwickFramework::GWSeedRand(seed);
    // A null result is allowed for some seeds, so the count after the loop makes sure that the
    // checks ran for more than half of the 200.
    if (LevelTile* t = e->PickRandomReachableTile(1)) {
      ++found;
      EXPECT_NE(t->x, 5);
      EXPECT_NE(t->y, 5);
      EXPECT_EQ(t->occupant, nullptr);
    }
  }
  EXPECT_GT(found, 100);
  EXPECT_NE(e->PickRandomReachableTile(0), e->tile);  // treated as 1
  // Without action points no tile can be reached, whatever the argument, and the result is null.
  e->AP = 0;
  EXPECT_EQ(e->PickRandomReachableTile(3), nullptr);
}

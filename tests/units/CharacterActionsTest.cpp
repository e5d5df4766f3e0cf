// Units acting on a small grid with no window: the action queue, moves along searched
// paths with their costs, facing and gas, attacks decided at the end of the attack
// animation with damage, armour, sanity, spells and reaction shots, kills that take the
// target out of everything, knock-outs and pauses handing the turn on. Animation events
// are fed to the units as their animation sets would send them; the generator is seeded
// as the game seeds it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/framework/GWRand.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/LevelGrid.h"
#include "game/units/GameRules.h"
#include "game/units/StatTables.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using TurnsTest::Actor;
using TurnsTest::Field;
using TurnsTest::Give;

namespace {

constexpr float kPi = 3.14159265f;

class Actions : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
    UnitsTest::OnlyRow(StatTables::criticalHitThreshold, StatTables::kCriticalHitThresholdRows, 1, 0, 0);
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  UnitsTest::TablesScope tables;
};

// A squad member that hits whatever it aims at, for `damage` with no fall-off.
Actor* Marksman(Field& f, int x, int y, uint8_t damage = 10) {
  Actor* a = f.Add(1, x, y);
  Give(a, 0, kWeaponLeeEnfield, 20, damage);
  a->skills[Character::kFirearmRifleSkill] = 100;
  return a;
}

// The attack from its start to its decision, the end of the attacker's animation.
void Strike(Field& f, Actor* a, Actor* target, float distance) {
  a->Attack(target, 4, distance);
  Character::UpdateMovement(a, f.clock);
  a->Finish();
}

GlimmerwickGfx::GWVector3 RootAt(const Character* u) { return u->rootModel->GetLocalMatrix().GetTranslation(); }

}  // namespace

TEST_F(Actions, AppendingMakesTheLastCurrentAndFinishingRemovesTheFirst) {
  Field f({"....."});
  Actor* a = f.Add(1, 0, 0);
  Actor* e = f.Add(14, 3, 0);
  ASSERT_TRUE(a->QueueAttack(e, 2));
  ASSERT_TRUE(a->QueueDelay(1.0f));
  ASSERT_EQ(a->actions.size(), 2u);
  EXPECT_EQ(a->currentAction, &a->actions.back());
  EXPECT_EQ(a->currentAction->kind, CharacterAction::kPause);

  // The pause is current, but the attack (the first record) is the one that goes.
  a->OnActionFinished();
  ASSERT_EQ(a->actions.size(), 1u);
  EXPECT_EQ(a->currentAction, &a->actions.back());
  EXPECT_EQ(a->currentAction->kind, CharacterAction::kPause);
  EXPECT_EQ(a->actionsThisTurn, 1);

  a->OnActionFinished();
  EXPECT_TRUE(a->actions.empty());
  EXPECT_EQ(a->currentAction, nullptr);

  a->QueueDelay(1.0f);
  a->CancelActions();
  EXPECT_TRUE(a->actions.empty());
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->animState, kAnimIdle);
}

TEST_F(Actions, AnAttackTheUnitCannotPayIsRefusedAndEndsItsTurn) {
  Field f({"....."});
  Actor* a = f.Add(1, 0, 0);
  Actor* e = f.Add(14, 3, 0);
  EXPECT_FALSE(a->Attack(e, 4, 3.0f));  // no weapon
  Give(a, 0, kWeaponLeeEnfield, 20);
  EXPECT_TRUE(a->Attack(e, 11, 3.0f));  // Attack answers for its weapon, not for the price
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_TRUE(a->flags & Character::kFlagTurnDone);
  EXPECT_FALSE(e->flags & Character::kFlagBeingAttacked);

  EXPECT_TRUE(a->Attack(e, 10, 3.0f));
  ASSERT_NE(a->currentAction, nullptr);
  EXPECT_EQ(a->currentAction->targetUnit, e);
  EXPECT_EQ(a->reservedAP, 10);
  EXPECT_EQ(e->attacker, a);
  EXPECT_TRUE(e->flags & Character::kFlagBeingAttacked);
  EXPECT_EQ(f.level->cameraUnit, a);
}

TEST_F(Actions, AMoveSpendsThePathsCostAndEndsOnTheGoalFacingItsLastStep) {
  Field f({"......",
           "......",
           "......"});
  Actor* a = f.Add(1, 0, 1);
  LevelTile* start = a->tile;
  LevelTile* goal = f.Tile(3, 1);
  ASSERT_TRUE(a->MoveTo(goal, 0, 0.0f));
  EXPECT_EQ(a->currentAction->kind, CharacterAction::kMove);
  EXPECT_EQ(a->currentAction->targetTile, goal);
  EXPECT_EQ(a->animState, kAnimWalk);
  EXPECT_FLOAT_EQ(a->yaw, kPi / 2);  // turned at once towards the first step, +x

  // The first frame finds it on its own tile; from the second it walks at its speed.
  EXPECT_FALSE(Character::UpdateMovement(a, f.clock));
  EXPECT_FALSE(Character::UpdateMovement(a, f.clock));
  EXPECT_NEAR(RootAt(a).x - start->position[0], a->WalkDistanceSpeed * 0.1f, 1e-3);
  EXPECT_TRUE(f.level->playersBusy);

  EXPECT_GT(f.Walk(a), 0);
  EXPECT_EQ(a->tile, goal);
  EXPECT_EQ(goal->occupant, a);
  EXPECT_EQ(start->occupant, nullptr);
  EXPECT_EQ(a->AP, 7);
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->animState, kAnimIdle);
  EXPECT_FLOAT_EQ(RootAt(a).x, goal->position[0]);
  EXPECT_FLOAT_EQ(RootAt(a).y, goal->position[1]);
  EXPECT_FLOAT_EQ(a->targetYaw, kPi / 2);
}

TEST_F(Actions, MovesAreAcceptedOnlyWhenTheUnitCanPay) {
  // Mud costs 3, a diagonal step onto it trunc(3 x 1.4) = 4.
  const struct {
    const char* what;
    int gx, gy;
    uint8_t ap;
    bool accepted;
    uint8_t apAfter;
  } cases[] = {
      {"the path costs exactly the points", 3, 0, 3, true, 0},
      {"one point short: the path is cut short", 3, 0, 2, true, 0},
      {"its own tile", 0, 0, 10, false, 10},
      {"a diagonal step onto mud", 1, 1, 10, true, 6},
      {"a blocked tile", 4, 0, 10, false, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Field f({"....#",
             ".~..."});
    f.level->grid.terrainCost[kTerrainMud] = 3;
    Actor* a = f.Add(1, 0, 0);
    a->AP = c.ap;
    EXPECT_EQ(a->MoveTo(f.Tile(c.gx, c.gy), 0, 0.0f), c.accepted);
    if (c.accepted) {
      EXPECT_GT(f.Walk(a), 0);
    }
    EXPECT_EQ(a->AP, c.apAfter);
  }

  // An enemy that cannot go anywhere pauses, so its turn still ends.
  Field f({"....#"});
  Actor* e = f.Add(14, 0, 0);
  EXPECT_TRUE(e->MoveTo(f.Tile(4, 0), 0, 0.0f));
  ASSERT_NE(e->currentAction, nullptr);
  EXPECT_EQ(e->currentAction->kind, CharacterAction::kPause);
  EXPECT_EQ(e->plays.back().state, kAnimPause);
  EXPECT_EQ(e->plays.back().speed, 1000.0f);
  // A fixed unit never moves.
  e->CancelActions();
  e->flags |= Character::kFlagFixed;
  EXPECT_FALSE(e->MoveTo(f.Tile(2, 0), 0, 0.0f));
}

TEST_F(Actions, AMoveThenPauseEndsInAPauseThatEndsTheTurn) {
  Field f({"....."});
  Actor* e = f.Add(14, 0, 0);
  Actor* next = f.Add(15, 4, 0);
  f.level->turnQueue = {e};
  ASSERT_TRUE(e->MoveToAndPause(f.Tile(2, 0), 0));
  EXPECT_EQ(e->currentAction->kind, CharacterAction::kMoveThenPause);
  EXPECT_GT(f.Walk(e), 0);
  EXPECT_EQ(e->tile, f.Tile(2, 0));
  EXPECT_EQ(e->animState, kAnimPause);
  e->Finish();
  EXPECT_TRUE(e->flags & Character::kFlagTurnDone);
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{next});
}

TEST_F(Actions, GasThatKillsOnTheWayEndsTheMoveThatFrame) {
  Field f({".g..."});
  Actor* e = f.Add(14, 0, 0);
  e->HP = 2;
  f.level->turnQueue = {e};
  ASSERT_TRUE(e->MoveTo(f.Tile(4, 0), 0, 0.0f));
  EXPECT_GT(f.Walk(e), 0);
  EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(e->tile, f.Tile(1, 0));
  EXPECT_EQ(e->currentAction, nullptr);
  EXPECT_EQ(f.level->enemies.count, 0u);  // the dead are out of the fight at once
  EXPECT_TRUE(f.level->turnQueue.empty());
  EXPECT_EQ(e->animState, kAnimDeath);
}

TEST_F(Actions, AnAttackIsDecidedAtTheEndOfItsAnimationAndEndsWithTheTargetsReaction) {
  Field f({"......"});
  Actor* a = Marksman(f, 0, 0, 10);
  Actor* e = f.Add(14, 3, 0);
  e->armour[1] = UnitsTest::MakeArmour(3);
  e->SanityLossMin = e->SanityLossMax = 5;
  ASSERT_TRUE(a->Attack(e, 4, 3.0f));

  EXPECT_FALSE(Character::UpdateMovement(a, f.clock));
  EXPECT_EQ(a->animState, kAnimAttack);
  EXPECT_TRUE(a->currentAction->started);
  EXPECT_FLOAT_EQ(a->yaw, kPi / 2);
  Character::UpdateMovement(a, f.clock);  // nothing more until the animation reports
  a->Start();
  EXPECT_EQ(e->HP, 20);

  a->Finish();
  EXPECT_EQ(e->HP, 13);  // 10 less 3 of armour
  EXPECT_EQ(e->animState, kAnimHit);
  EXPECT_EQ(a->animState, kAnimIdle);
  // Not paid and not over until the target's reaction ends.
  ASSERT_NE(a->currentAction, nullptr);
  EXPECT_EQ(Character::GetAP(a), 10);

  e->Finish();
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->AP, 6);
  EXPECT_EQ(a->reservedAP, 0);
  EXPECT_EQ(a->SAN, 45);  // the sight of what it shot at
  EXPECT_FALSE(e->flags & Character::kFlagBeingAttacked);
  EXPECT_EQ(e->attacker, nullptr);
  EXPECT_EQ(e->animState, kAnimIdle);
  EXPECT_EQ(f.hud->selectedUnit, a);
}

TEST_F(Actions, AMissMakesTheTargetFlinchAndItsFlinchEndsTheAttack) {
  Field f({"......"});
  Actor* a = Marksman(f, 0, 0);
  a->skills[Character::kFirearmRifleSkill] = 0;  // every roll misses
  Actor* e = f.Add(14, 3, 0);
  Strike(f, a, e, 3.0f);
  EXPECT_EQ(e->HP, 20);
  EXPECT_EQ(e->animState, kAnimFlinch);
  e->Finish();
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->AP, 6);
}

TEST_F(Actions, ASpellThatHoldsItsTargetTakesActionPointsNowAndAtItsNextTurn) {
  Field f({"......"});
  Actor* a = f.Add(1, 0, 0);
  Weapon* spell = Give(a, 0, kWeaponFixingAttack, 20, 10);
  spell->Incapacitate = 3;
  spell->SanityCostMin = spell->SanityCostMax = 4;
  a->skills[Character::kVulmothMythosSkill] = 100;
  Actor* e = f.Add(14, 2, 0);
  Strike(f, a, e, 2.0f);
  EXPECT_EQ(e->HP, 20);
  EXPECT_EQ(e->AP, 7);
  e->Finish();  // its hit: the hold weighs on it
  EXPECT_EQ(e->apPenalty, 3);
  EXPECT_EQ(e->AP, 4);
  EXPECT_EQ(a->SAN, 46);  // the spell's price
  e->StartTurn();  // an enemy keeps its points without a prototype; the hold takes 3
  EXPECT_EQ(e->AP, 1);
  EXPECT_EQ(e->apPenalty, 0);
}

TEST_F(Actions, APigeonStrikesOnAHitAndOnAMissAndMustFlyHomeBeforeItIsSentAgain) {
  for (bool hit : {true, false}) {
    SCOPED_TRACE(hit ? "hit" : "miss");
    Field f({"......"});
    Actor* a = f.Add(1, 0, 0);
    Weapon prototype;
    prototype.ResetTime = 3;
    Weapon* pigeon = Give(a, 0, kWeaponPigeon, 20, 8);
    pigeon->prototype = &prototype;
    a->skills[Character::kArtilleryStrikeSkill] = hit ? 100 : 0;
    Actor* e = f.Add(14, 4, 0);
    Strike(f, a, e, 4.0f);
    EXPECT_FLOAT_EQ(f.level->shakeTime, 2.0f);
    EXPECT_EQ(e->HP, hit ? 12 : 20);
    e->Finish();
    EXPECT_EQ(a->currentAction, nullptr);
    EXPECT_EQ(pigeon->ResetTime, 3);
  }
}

TEST_F(Actions, AnEnemyOpensItsNextAttackWithAWeaponThatReaches) {
  Field f({"......"});
  Actor* s = f.Add(1, 0, 0);
  Actor* e = f.Add(14, 1, 0);
  Give(e, 0, kWeaponLeeEnfield, 20);
  Give(e, 1, kWeaponBayonet, 1);
  e->skills[Character::kFirearmRifleSkill] = 100;
  e->SelectWeaponSlot(1, false);
  Strike(f, e, s, 1.0f);
  s->Finish();
  EXPECT_EQ(e->currentAction, nullptr);
  EXPECT_EQ(e->currentWeapon, 0);
}

TEST_F(Actions, AReactionShotsEndTakesTheShooterOutOfTheQueueWithItsTurnDone) {
  Field f({"......"});
  Actor* a = Marksman(f, 0, 0);
  Actor* e = f.Add(14, 3, 0);
  a->flags |= Character::kFlagReactionShot | Character::kFlagReactionReady;
  f.level->turnQueue = {a, e};
  Strike(f, a, e, 3.0f);
  e->Finish();
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{e});
  EXPECT_EQ(a->flags & (Character::kFlagReactionShot | Character::kFlagReactionReady), 0u);
  EXPECT_TRUE(a->flags & Character::kFlagTurnDone);
}

TEST_F(Actions, AKillTakesTheTargetOutOfTheQueueTheListsAndEveryActionAimedAtIt) {
  Field f({"......",
           "......"});
  Actor* a = Marksman(f, 0, 0, 30);
  Actor* b = Marksman(f, 0, 1);
  Actor* e = f.Add(14, 3, 0);
  Actor* other = f.Add(15, 5, 1);
  Character::UpdateVisibleTargets(a);
  Character::UpdateVisibleTargets(b);
  ASSERT_TRUE(Character::FindVisibleTarget(b, e, nullptr));
  f.level->turnQueue = {a, e};
  b->QueueAttack(e, 4);  // waiting its turn
  Strike(f, a, e, 3.0f);
  EXPECT_EQ(e->HP, 0);
  EXPECT_EQ(e->animState, kAnimDeath);
  e->Start();
  e->Finish();
  EXPECT_EQ(a->currentAction, nullptr);
  EXPECT_EQ(a->AP, 6);
  EXPECT_EQ(b->currentAction, nullptr);  // its attack on the dead is called off
  EXPECT_TRUE(e->flags & Character::kFlagDead);
  EXPECT_EQ(e->tile->occupant, nullptr);
  EXPECT_EQ(e->labelNode, nullptr);
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{a});
  EXPECT_FALSE(Character::FindVisibleTarget(a, e, nullptr));

  // The battle deletes the dead; nothing of the others points at it afterwards.
  f.level->RemoveCharacter(e);
  EXPECT_EQ(f.level->enemies.count, 1u);
  EXPECT_EQ(f.level->allUnits.count, 3u);
  EXPECT_FALSE(Character::FindVisibleTarget(b, e, nullptr));
  EXPECT_EQ(f.level->enemies.head->element, other);
  Character::UpdateVisibleTargets(b);
  Character::UpdateMovement(b, f.clock);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(Actions, ADeathWithoutTheAttackersActionShowsTheBoxAndStillLeavesPlay) {
  Field f({"......"});
  Actor* a = Marksman(f, 0, 0);
  Actor* e = f.Add(14, 3, 0);
  e->attacker = a;
  Character::SetHP(e, 0, true);
  e->Finish();
  ASSERT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 1u);
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].text, "Character,4017");
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].caption, "");
  EXPECT_TRUE(e->flags & Character::kFlagDead);
}

TEST_F(Actions, ASquadMemberKnockedOutHandsTheTurnOn) {
  Field f({"......"});
  Actor* a = f.Add(1, 0, 0);
  Actor* b = f.Add(2, 1, 0);
  Actor* e = f.Add(14, 5, 0);
  f.level->turnQueue = {a};
  a->attacker = e;
  Character::SetHP(a, 0, true);
  EXPECT_EQ(a->animState, kAnimKnockedOut);
  a->Finish();
  EXPECT_EQ(a->animState, kAnimNone);
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{b});
  EXPECT_EQ(f.hud->selectedUnit, b);
  EXPECT_EQ(f.level->cameraUnit, b);
}

TEST_F(Actions, HitAndPainSoundsFollowTheAttackersWeapon) {
  Field f({"...."});
  Actor* a = f.Add(1, 0, 0);
  Actor* e = f.Add(14, 2, 0);
  EXPECT_EQ(e->GetHitSound(), 25);  // no attacker
  e->attacker = a;
  const struct {
    WeaponTypeId type;
    int32_t hit;
  } cases[] = {{kWeaponBaneOfNyogth, 11}, {kWeaponHeatOfGandeth, 16}, {kWeaponFixingAttack, 17},
               {kWeaponVenomOfIlluyanka, 15}, {kWeaponWrackOfAges, 13}, {kWeaponWrackOfHate, 14},
               {kWeaponLengSpiderWeb, 25}, {kWeaponLeeEnfield, 27}, {kWeaponLewis, 27},
               {kWeaponBayonet, 25}, {kWeaponPigeon, 25}};
  for (const auto& c : cases) {
    Give(a, 0, c.type, 1);
    EXPECT_EQ(e->GetHitSound(), c.hit) << c.type;
  }
  Give(a, 0, kWeaponBayonet, 1);
  EXPECT_EQ(e->GetPainSound(), -1);
  Give(a, 0, kWeaponLeeEnfield, 1);
  int cries = 0;
  for (int i = 0; i < 1000; ++i) cries += e->GetPainSound() == 23;
  EXPECT_GT(cries, 200);
  EXPECT_LT(cries, 320);
}

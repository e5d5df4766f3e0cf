// Level 2 as the game loads it, under the virtual display: the captain, first of the squad
// and the unit whose turn it is, walks three tiles along his searched path and then shoots
// at the sentry in the trench through the interface's attack panel. Pictures from the
// level's own camera before and after the walk (Level2WalkBefore.png, Level2WalkAfter.png)
// show him on his slot and then on his new tile; a picking pass finds him there and not
// on the tile he left. The shot is decided when his attack clip ends, not when it starts.
#include <gtest/gtest.h>

#include "game/battle/LevelGrid.h"
#include "game/units/Weapon.h"
#include "tests/battle/LevelBattleGL.h"

using Vulmoth::Character;
using Vulmoth::LevelCharacterHUD;
using Vulmoth::LevelTile;

namespace {
using LevelWalkGL = BattleTest::LevelBattleGL;
}  // namespace

TEST_F(LevelWalkGL, TheCaptainWalksThreeTilesOnLevelTwoAndShootsTheSentry) {
  Character* captain = SquadMember(1);
  ASSERT_NE(captain, nullptr);
  ASSERT_EQ(level->GetActiveCharacter(), captain) << "the roster's first has the turn";
  LevelTile* start = captain->tile;
  ASSERT_EQ(start, level->grid.GetTile(1, 2)) << "on the slot the level keeps for him";
  LevelTile* goal = level->grid.GetTile(4, 2);
  ASSERT_NE(goal, nullptr);
  ASSERT_EQ(goal->occupant, nullptr);
  Character* sentry = level->grid.GetTile(7, 7)->occupant;
  ASSERT_NE(sentry, nullptr);
  ASSERT_EQ(sentry->unitTypeId, 14);

  Picture("Level2WalkBefore.png");
  EXPECT_TRUE(PickedOnTile(captain, start));
  EXPECT_FALSE(PickedOnTile(captain, goal));

  // The walk: three steps over open ground, paid for one point a step.
  const uint8_t ap = captain->AP;
  ASSERT_GE(ap, 5) << "enough for the walk and a revolver shot";
  ASSERT_TRUE(captain->MoveTo(goal, 0, 0.0f));
  ASSERT_EQ(level->grid.path.size(), 3u);
  const int walked = PlayUntil([&] { return captain->tile == goal && !captain->currentAction; }, 1000);
  EXPECT_LT(walked, 1000);
  EXPECT_EQ(captain->tile, goal);
  EXPECT_EQ(goal->occupant, captain);
  EXPECT_EQ(start->occupant, nullptr);
  EXPECT_EQ(captain->AP, ap - 3);
  // The frame after his arrival, with the interface showing what he has left.
  Step();
  Picture("Level2WalkAfter.png");
  EXPECT_TRUE(PickedOnTile(captain, goal));
  EXPECT_FALSE(PickedOnTile(captain, start));

  // The shot: the sentry is among the targets he sees from his new tile; the attack panel
  // opens on it as a click on the sentry opens it, and its tick button fires at the
  // revolver's price. The aim is made sure, so that the shot hits.
  Vulmoth::VisibleTarget seen;
  ASSERT_TRUE(Character::FindVisibleTarget(captain, sentry, &seen));
  EXPECT_TRUE(seen.inRange);
  const Vulmoth::Weapon* revolver = captain->CurrentWeapon();
  ASSERT_NE(revolver, nullptr);
  LevelCharacterHUD* hud = level->hud;
  hud->SetMode(LevelCharacterHUD::kModeAttack, nullptr, sentry);
  ASSERT_EQ(hud->mode, LevelCharacterHUD::kModeAttack);
  Step();
  captain->aimBonus = 99;
  EXPECT_TRUE(ClickOn(hud->confirmButton));
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone) << "the attack was taken";
  ASSERT_NE(captain->currentAction, nullptr);
  EXPECT_EQ(captain->currentAction->targetUnit, sentry);
  const uint8_t hp = sentry->HP;
  Step();
  Step();
  EXPECT_EQ(captain->animState, Vulmoth::kAnimAttack) << "his class plays the attack's clip";
  EXPECT_EQ(sentry->HP, hp) << "nothing decided while the clip plays";
  const int shot = PlayUntil([&] { return !captain->currentAction; }, 1000);
  EXPECT_LT(shot, 1000);
  EXPECT_LT(sentry->HP, hp);
  EXPECT_EQ(captain->AP, ap - 3 - revolver->APcost);
  EXPECT_EQ(captain->tile, goal);
}

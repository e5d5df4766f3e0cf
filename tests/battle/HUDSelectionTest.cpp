// The selected unit: its ring under its model, its portrait, name and figures, and the
// icons and costs of its weapon and item cut from the atlas; selecting again, and
// clearing the selection.
#include <gtest/gtest.h>

#include "game/battle/Objective.h"
#include "game/units/Equipment.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using HUDTest::HUDBattle;
using TurnsTest::Actor;

namespace {

class HUDSelection : public HUDBattle {};

}  // namespace

TEST_F(HUDSelection, ASquadMemberShowsItsPortraitFiguresAndSlots) {
  Actor* soldier = Add(13, 1, 1);
  Actor* enemy = Add(14, 4, 1);
  soldier->SetTypeName("Sapper Dezov");
  soldier->weapons[0] = UnitsTest::MakeWeapon(kWeaponLeeEnfield, 5, 9);
  soldier->weapons[0]->APcost = 5;
  soldier->weapons[0]->Range = 10;
  soldier->weapons[1] = UnitsTest::MakeWeapon(kWeaponLewis, 5, 9);
  soldier->equipment[1] = UnitsTest::MakeItem(7, 1, 5, 5, 5, 3);
  soldier->currentEquipment = 1;
  hud->SelectCharacter(soldier, false);

  EXPECT_EQ(hud->selectedUnit, soldier);
  EXPECT_EQ(level->selectRing->parent, soldier->rootModel);
  EXPECT_FALSE(Hidden(level->selectRing));
  EXPECT_EQ(level->selectRingMonster->parent, nullptr);
  EXPECT_TRUE(SameQuad(hud->portrait, hud->icons.portraits[13]));
  EXPECT_STREQ(TextOf(hud->nameText), "Sapper Dezov");
  for (GWTextPanel2D* t : {hud->nameText, hud->apText, hud->hpText, hud->sanityText, hud->dexterityText,
                           hud->armourText})
    EXPECT_FALSE(Hidden(t)) << t->GetName();
  EXPECT_STREQ(TextOf(hud->apText), "10");
  EXPECT_STREQ(TextOf(hud->hpText), "20");
  EXPECT_STREQ(TextOf(hud->sanityText), "50");
  EXPECT_STREQ(TextOf(hud->dexterityText), "12");
  // The weapon of slot 0 and the item of slot 1, each with its cost.
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[kWeaponLeeEnfield]));
  EXPECT_STREQ(TextOf(hud->weaponSlotText), "5");
  EXPECT_EQ(hud->weaponSlotText->material, hud->apColour);
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[7]));
  EXPECT_STREQ(TextOf(hud->equipmentCostText), "3");
  EXPECT_FALSE(Hidden(hud->equipmentCostText));
  EXPECT_FALSE(hud->hudFlags & LevelCharacterHUD::kFlagSecondWeapon);
  EXPECT_TRUE(hud->hudFlags & LevelCharacterHUD::kFlagSecondEquipment);
  // Its targets were built: it sees the enemy.
  EXPECT_TRUE(soldier->flags & Character::kFlagTargetsBuilt);
  EXPECT_TRUE(Character::FindVisibleTarget(soldier, enemy, nullptr));
}

TEST_F(HUDSelection, AnEnemyShowsTheMonsterRingAndNoSanity) {
  Actor* soldier = Add(1, 1, 1);
  Actor* enemy = Add(14, 4, 1);
  enemy->weapons[0] = UnitsTest::MakeWeapon(kWeaponGewehr, 5, 9);
  hud->SelectCharacter(soldier, false);
  hud->SelectCharacter(enemy, false);
  EXPECT_EQ(level->selectRingMonster->parent, enemy->rootModel);
  EXPECT_FALSE(Hidden(level->selectRingMonster));
  EXPECT_EQ(level->selectRing->parent, nullptr);
  EXPECT_TRUE(Hidden(level->selectRing));
  EXPECT_STREQ(TextOf(hud->sanityText), "-");
  EXPECT_TRUE(SameQuad(hud->portrait, hud->icons.portraits[14]));
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[kWeaponGewehr]));
  // The soldier it left will build its targets anew; an enemy builds none here.
  EXPECT_FALSE(soldier->flags & Character::kFlagTargetsBuilt);
  EXPECT_TRUE(enemy->targets.empty());
}

TEST_F(HUDSelection, SelectingAgainAndClearing) {
  Actor* soldier = Add(1, 1, 1);
  Add(14, 4, 1);
  Objective* objective = level->GetObjective(1);
  objective->kind = Objective::kSelectCharacter;
  level->currentObjective = objective;
  hud->SelectCharacter(soldier, false);
  EXPECT_EQ(objective->unit, soldier);
  EXPECT_EQ(soldier->targets.size(), 1u);

  // Again without force: only the objective's record.
  soldier->targets.clear();
  objective->unit = nullptr;
  hud->SetMode(LevelCharacterHUD::kModeObjectives, nullptr, nullptr);
  hud->SelectCharacter(soldier, false);
  EXPECT_EQ(objective->unit, soldier);
  EXPECT_TRUE(soldier->targets.empty());
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeObjectives);
  // With force the whole selection again: the targets are rebuilt.
  hud->SelectCharacter(soldier, true);
  EXPECT_EQ(soldier->targets.size(), 1u);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeObjectives);

  // Clearing closes the panel and shows nobody.
  hud->ShowMoveCostMarker(GWVector3(1, 2, 3), true);
  hud->SelectCharacter(nullptr, false);
  EXPECT_EQ(hud->selectedUnit, nullptr);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
  EXPECT_FALSE(hud->hudFlags & LevelCharacterHUD::kFlagMarkerFollows);
  EXPECT_EQ(level->selectRing->parent, nullptr);
  EXPECT_TRUE(Hidden(level->selectRing));
  EXPECT_TRUE(Hidden(level->selectRingMonster));
  EXPECT_TRUE(SameQuad(hud->portrait, hud->icons.portraits[0]));
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[0]));
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[0]));
  for (GWTextPanel2D* t : {hud->nameText, hud->apText, hud->hpText, hud->sanityText, hud->dexterityText,
                           hud->armourText})
    EXPECT_TRUE(Hidden(t)) << t->GetName();
  EXPECT_TRUE(Hidden(hud->weaponSlotText));
  EXPECT_TRUE(Hidden(hud->equipmentCostText));
  EXPECT_FALSE(soldier->flags & Character::kFlagTargetsBuilt);
}

TEST_F(HUDSelection, SlotsOfAnAbsentPigeonAndOfNothing) {
  Actor* soldier = Add(1, 1, 1);
  soldier->weapons[0] = UnitsTest::MakeWeapon(kWeaponPigeon, 5, 9);
  soldier->weapons[0]->APcost = 6;
  soldier->weapons[0]->ResetTime = 2;
  hud->SelectCharacter(soldier, false);
  EXPECT_STREQ(TextOf(hud->weaponSlotText), "X");
  EXPECT_EQ(hud->weaponSlotText->material, hud->warningColour);
  EXPECT_TRUE(SameQuad(hud->weaponIcon, hud->icons.weapons[kWeaponPigeon]));
  // An empty item slot: the empty cell and no cost.
  EXPECT_TRUE(SameQuad(hud->equipmentIcon, hud->icons.equipment[0]));
  EXPECT_TRUE(Hidden(hud->equipmentCostText));
  soldier->weapons[0]->ResetTime = 0;
  hud->SetWeaponSlot(hud->weaponIcon, soldier->weapons[0]);
  EXPECT_STREQ(TextOf(hud->weaponSlotText), "6");
  EXPECT_EQ(hud->weaponSlotText->material, hud->apColour);
  // Portraits of no known type show the empty one.
  hud->SetPortrait(hud->portrait, 99);
  EXPECT_TRUE(SameQuad(hud->portrait, hud->icons.portraits[0]));
}

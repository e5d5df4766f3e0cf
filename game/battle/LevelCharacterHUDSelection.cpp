// The in-battle interface's selected unit: its ring under its model, its portrait, name
// and figures, and the icons and costs of the weapon and the item it uses.
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/HUDNodes.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace HUDNodes;

namespace {

// A shown ring hangs as a child of the selected unit's root model, so it is detached before it is
// hidden and does not stay in that unit's tree. A null ring is passed over. SelectCharacter hides
// just the ring's own node when the selection moves on, and its whole tree when nothing is
// selected.
void TakeRingAway(GWNode* ring, bool wholeTree) {
  if (!ring) return;
  GWRef::Detach(ring);
  if (wholeTree)
    HideTree(ring);
  else
    Hide(ring);
}

}  // namespace

// With force, the same unit goes through the whole change again: its ring is hung anew, its
// targets flag is cleared and set again, and its panel is refilled. Without force, picking the
// unit already selected stops at the early return.
void LevelCharacterHUD::SelectCharacter(Character* unit, bool force) {
  GWNode* ring = level ? level->selectRing : nullptr;
  GWNode* monsterRing = level ? level->selectRingMonster : nullptr;
  // This precedes the early return, so an objective of this kind is given the unit even when it
  // was selected already.
  if (level && unit && level->currentObjective && level->currentObjective->kind == Objective::kSelectCharacter)
    level->currentObjective->unit = unit;
  if (selectedUnit && (selectedUnit != unit || force)) {
    ShowMoveCostMarker(GWVector3(0.0f, 0.0f, 0.0f), false);
    if (level) Hide(level->routeModel);
    // Its targets are rebuilt the next time it is selected.
    selectedUnit->flags &= ~Character::kFlagTargetsBuilt;
    TakeRingAway(ring, false);
    TakeRingAway(monsterRing, false);
  }
  if (unit == selectedUnit && !force) return;
  selectedUnit = unit;

  GWTextPanel2D* const texts[] = {nameText, apText, hpText, sanityText, dexterityText, armourText};
  if (!unit) {
    ClearMode();
    TakeRingAway(ring, true);
    TakeRingAway(monsterRing, true);
    SetPortrait(portrait, 0);
    if (weaponIcon) SetWeaponSlot(weaponIcon, nullptr);
    SetEquipmentSlot(equipmentIcon, nullptr);
    for (GWTextPanel2D* t : texts) Hide(t);
    return;
  }

  // A unit without a root model gets no ring, though its panel is still filled.
  GWNode* shown = Character::IsPlayerSide(unit) ? ring : monsterRing;
  if (shown && unit->rootModel) {
    GWRef::Detach(shown);
    GWRef::AddChild(unit->rootModel, shown);
    Show(shown);
  }
  // The flag is set for either side, but targets are worked out for the player's units alone.
  if (!(unit->flags & Character::kFlagTargetsBuilt)) {
    unit->flags |= Character::kFlagTargetsBuilt;
    if (Character::IsPlayerSide(unit)) Character::UpdateVisibleTargets(unit);
  }
  if (unit->currentWeapon == 1)
    hudFlags |= kFlagSecondWeapon;
  else
    hudFlags &= ~kFlagSecondWeapon;
  if (unit->currentEquipment == 1)
    hudFlags |= kFlagSecondEquipment;
  else
    hudFlags &= ~kFlagSecondEquipment;
  for (GWTextPanel2D* t : texts) Show(t);
  SetText(nameText, unit->displayName);
  SetPortrait(portrait, unit->unitTypeId);
  if (weaponIcon) SetWeaponSlot(weaponIcon, unit->CurrentWeapon());
  SetEquipmentSlot(equipmentIcon, unit->CurrentEquipment());
  UpdateStatsPanel();
}

void LevelCharacterHUD::SetEquipmentSlot(GWSprite2D* icon, const Equipment* item) {
  const uint32_t kind = item ? item->kind : 0;
  if (item) {
    Show(equipmentCostText);
    ShowNumber(equipmentCostText, item->APCost);
  } else {
    Hide(equipmentCostText);
  }
  // An item kind at or past the table's size falls back to icon 0, the one used for no item.
  ApplyIconQuad(icon, icons.equipment[kind < kEquipmentIconCount ? kind : 0]);
}

void LevelCharacterHUD::SetWeaponSlot(GWSprite2D* icon, const Weapon* weapon) {
  const uint32_t type = weapon ? weapon->typeId : 0;
  if (weapon) {
    Show(weaponSlotText);
    if (weapon->IsPigeon() && weapon->ResetTime != 0) {
      // The pigeon has not come back yet.
      SetText(weaponSlotText, "X");
      SetMaterial(weaponSlotText, warningColour);
    } else {
      ShowNumber(weaponSlotText, weapon->APcost);
      // The normal colour has to be set again here, because an absent pigeon may have left the
      // text in the warning colour.
      SetMaterial(weaponSlotText, apColour);
    }
  } else {
    Hide(weaponSlotText);
  }
  ApplyIconQuad(icon, icons.weapons[type < kWeaponIconCount ? type : 0]);
}

// A negative type, or one at or past kPortraitCount, falls back to portrait 0, the same one shown
// when no unit is selected.
void LevelCharacterHUD::SetPortrait(GWSprite2D* sprite, int32_t unitType) {
  const bool known = unitType >= 0 && static_cast<uint32_t>(unitType) < kPortraitCount;
  ApplyIconQuad(sprite, icons.portraits[known ? unitType : 0]);
}

}  // namespace Vulmoth

// The enemy's decision, made one action at a time while the enemy is at the front of the
// turn queue: attack the best target it sees when that target is in reach and the action
// points pay for it, else walk once towards it, else wait. Every wait ends the turn.
#include <algorithm>

#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/GridQueries.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelGrid.h"
#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/EnemyClasses.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
// A pause played this fast ends at the next update.
constexpr float kAtOnce = 1000.0f;

GWFixedMaterial* QuestionMarkColour() {
  LevelCharacterHUD* hud = CurrentHUD();
  return hud && hud->textBoxMainHoriz ? hud->textBoxMainHoriz->material : nullptr;
}
}  // namespace

void NPC::Wait() { QueueDelay(actionsThisTurn > 0 ? kAtOnce : GameSettings::gameSpeed); }

bool NPC::UpdateTurn() {
  if (!Character::UpdateTurn()) return true;
  if (!UpdateVisibleTargets(this)) {
    ShowHPText(this, "?", QuestionMarkColour());
    Wait();
    return true;
  }
  const VisibleTarget* best = GetBestTarget(this, false);
  if (!best || !best->target || best->target->HP <= best->target->MinHP) {
    Wait();
    return true;
  }
  // The list may be rebuilt by what follows; the entry is kept as it was chosen.
  const VisibleTarget entry = *best;
  if (!entry.inRange) {
    Approach(entry);
    return true;
  }
  if (entry.weaponSlot < 0 || entry.weaponSlot > 1) {
    Wait();
    return true;
  }
  SelectWeaponSlot(static_cast<uint8_t>(entry.weaponSlot), false);
  const uint8_t cost = GetAttackCost(entry.target, entry.distance);
  if (GetAP(this) >= cost && Attack(entry.target, cost, static_cast<float>(entry.distance))) return true;
  Wait();
  return true;
}

void NPC::Approach(const VisibleTarget& entry) {
  // One walk a turn: after it the unit ends its turn where it stands.
  if (actionsThisTurn > 0) {
    QueueDelay(kAtOnce);
    return;
  }
  // Placed to hold its ground.
  if (flags & kFlagFixed) {
    QueueDelay(GameSettings::gameSpeed * kAtOnce);
    return;
  }
  const LevelTile* goal = entry.target ? entry.target->tile : nullptr;
  LevelTile* destination = goal ? SortNeighboursByDistance(goal, this, tile) : nullptr;
  if (!destination && goal) destination = FindNearestFreeTile(goal);
  const Weapon* weapon = CurrentWeapon();
  if (!weapon) {
    Wait();
    return;
  }
  const uint8_t ap = GetAP(this);
  if (weapon->IsMelee()) {
    if (!MoveTo(destination, ap, 0.0f)) Wait();
    return;
  }
  const float stop = std::max(0.0f, static_cast<float>(entry.distance) - static_cast<float>(weapon->Range));
  LevelGrid* grid = this->grid ? this->grid : (CurrentLevel() ? &CurrentLevel()->grid : nullptr);
  uint32_t cost = 0;
  if (grid && destination && tile) {
    LevelTile* last = nullptr;
    cost = grid->BuildMovePath(this, ap, stop, tile->x, tile->y, destination->x, destination->y, last);
  }
  if (cost != 0 && MoveTo(destination, ap, cost < weapon->APcost ? stop : 0.0f)) return;
  Wait();
}

}  // namespace Vulmoth

// The turn queue of the battle and the ways a unit leaves the battle: one unit acts at a
// time, the one at the front; units are requeued as their turns end and their side's
// chain hands the turn on; a unit taken out of the battle is let go of by everything
// that pointed at it.
#include <algorithm>

#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/units/Character.h"
#include "game/units/UnitChain.h"

namespace Vulmoth {
using GlimmerwickGfx::GWList;

namespace {

constexpr uint32_t kNotRequeued = Character::kFlagIncapacitated | Character::kFlagDead |
                                  Character::kFlagAtObjective | Character::kFlagPanic | Character::kFlagTurnDone;

bool MayBeRequeued(const Character* unit) { return !(unit->flags & kNotRequeued) && unit->HP > unit->MinHP; }

bool IsEnemy(const Character* unit) { return !Character::IsPlayerSide(unit); }

Character* UnitOf(const GWList::Node* node) { return static_cast<Character*>(node->element); }

bool Holds(const GWList& list, const Character* unit) {
  for (const GWList::Node* n = list.head; n; n = n->next)
    if (n->element == unit) return true;
  return false;
}

// Each unit of the battle once: the all-units list, then any unit of a side list it lacks.
template <class Visit>
void ForEachUnit(Level& level, Visit visit) {
  std::vector<Character*> units;
  for (const GWList* list : {&level.allUnits, &level.players, &level.enemies})
    for (const GWList::Node* n = list->head; n; n = n->next)
      if (std::find(units.begin(), units.end(), UnitOf(n)) == units.end()) units.push_back(UnitOf(n));
  for (Character* unit : units) visit(unit);
}

// A side's removal walks the queue from its front and starts again there after each
// removal.
template <class Pred>
void RemoveFromQueueWhere(std::vector<Character*>& queue, Pred pred) {
  for (size_t i = 0; i < queue.size();) {
    if (pred(queue[i])) {
      queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
}

void DetachRing(GlimmerwickGfx::GWTriangleModel* ring) {
  if (!ring) return;
  GlimmerwickGfx::GWRef::Detach(ring);
  ring->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
}

bool Aims(const Character* unit, const Character* target) {
  for (const CharacterAction& a : unit->actions)
    if (a.targetUnit == target) return true;
  return false;
}

}  // namespace

Character* Level::GetActiveCharacter() const { return turnQueue.empty() ? nullptr : turnQueue.front(); }

bool Level::RemoveFromTurnQueue(Character* unit) {
  auto at = std::find(turnQueue.begin(), turnQueue.end(), unit);
  const bool removed = at != turnQueue.end();
  if (removed) turnQueue.erase(at);
  if (removed && !turnQueue.empty() && hud) hud->SelectCharacter(turnQueue.front(), true);
  if (unit && unit == cameraUnit) {
    FocusCameraOnCharacter(cameraUnit, false);
    cameraUnit = nullptr;
    ResetCameraZoom();
  }
  return removed;
}

void Level::RemoveEnemiesFromTurnQueue() { RemoveFromQueueWhere(turnQueue, IsEnemy); }

void Level::RemovePlayersFromTurnQueue() { RemoveFromQueueWhere(turnQueue, Character::IsPlayerSide); }

bool Level::RequeueCharacter(Character* unit) {
  WalkLinkedUnits(unit, [this](Character* u) {
    auto at = std::find(turnQueue.begin(), turnQueue.end(), u);
    if (at != turnQueue.end()) turnQueue.erase(at);
    if (!MayBeRequeued(u)) return false;
    size_t i = 0;
    while (i < turnQueue.size() && (turnQueue[i]->flags & Character::kFlagReactionShot)) ++i;
    turnQueue.insert(turnQueue.begin() + static_cast<std::ptrdiff_t>(i), u);
    if (Character::IsPlayerSide(u) && hud) hud->SelectCharacter(u, true);
    return true;
  });
  return !turnQueue.empty();
}

void Level::RemoveEnemy(Character* unit) {
  if (!unit) return;
  for (GWList::Node* n = enemies.head; n; n = n->next)
    if (UnitOf(n)->linkedUnit == unit) UnitOf(n)->linkedUnit = unit->linkedUnit == UnitOf(n) ? nullptr : unit->linkedUnit;
  if (Holds(enemies, unit)) {
    if (unit->attacker) unit->attacker->CancelActions();
    RemoveFromTurnQueue(unit);
    unit->CancelActions();
  }
  enemies.Remove(unit);
}

void Level::RemoveDeadEnemies() {
  for (GWList::Node* n = enemies.head; n;) {
    Character* unit = UnitOf(n);
    if (unit->HP > unit->MinHP) {
      n = n->next;
      continue;
    }
    RemoveEnemy(unit);
    n = enemies.head;
  }
}

void Level::RemoveCharacter(Character* unit) {
  if (!unit) return;
  ForEachUnit(*this, [unit](Character* other) {
    if (other == unit) return;
    if (Aims(other, unit)) other->CancelActions();
    if (other->linkedUnit == unit) other->linkedUnit = unit->linkedUnit == other ? nullptr : unit->linkedUnit;
  });
  unit->linkedUnit = nullptr;
  if (Character::IsPlayerSide(unit)) {
    DetachRing(selectRing);
    players.Remove(unit);
  } else {
    DetachRing(selectRingMonster);
    enemies.Remove(unit);
  }
  allUnits.Remove(unit);
  Character::DetachFromScene(unit, &scene);
  // A unit in the queue leaves it the way a turn ends, so the interface moves on to the
  // next unit.
  while (RemoveFromTurnQueue(unit)) {
  }
  if (hud && hud->selectedUnit == unit) {
    if (cameraUnit) FocusCameraOnCharacter(cameraUnit, false);
    ResetCameraZoom();
    cameraUnit = nullptr;
    hud->SelectCharacter(nullptr, true);
  }
  ForgetUnit(unit);
  delete unit;
}

void Level::ForgetUnit(Character* unit) {
  turnQueue.erase(std::remove(turnQueue.begin(), turnQueue.end(), unit), turnQueue.end());
  ForEachUnit(*this, [unit](Character* other) {
    if (other == unit) return;
    if (Aims(other, unit)) other->CancelActions();
    auto& targets = other->targets;
    targets.erase(std::remove_if(targets.begin(), targets.end(),
                                 [unit](const VisibleTarget& t) { return t.target == unit; }),
                  targets.end());
    if (other->attacker == unit) other->attacker = nullptr;
    if (other->linkedUnit == unit) other->linkedUnit = nullptr;
  });
  if (hud) {
    if (hud->selectedUnit == unit) hud->selectedUnit = nullptr;
    if (hud->modeTarget == unit) hud->modeTarget = nullptr;
  }
  if (cameraUnit == unit) cameraUnit = nullptr;
  if (refocusUnit == unit) refocusUnit = nullptr;
  ForgetUnitInMission(unit);
}

}  // namespace Vulmoth

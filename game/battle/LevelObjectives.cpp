// The mission's chain of objectives on the Level: the one made current, its count-down at
// each turn of the squad, the units looked up by type for the objectives and dialogs, and
// the letting go of a unit that leaves the battle.
#include "engine/gfx/GWNode.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickGfx::GWList;
using GlimmerwickGfx::GWNode;

namespace {
Character* FirstOfType(const GWList& list, int32_t type) {
  for (GWList::Node* n = list.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (unit && unit->unitTypeId == type) return unit;
  }
  return nullptr;
}

bool IsEnemyType(int32_t type) { return type >= 14 && type <= 39; }
}  // namespace

Character* Level::FindPlayerByType(int32_t type) const { return FirstOfType(players, type); }

Character* Level::FindEnemyByType(int32_t type) const { return FirstOfType(enemies, type); }

Character* Level::FindCharacterByType(int32_t type) const {
  if (Character* unit = IsEnemyType(type) ? FindEnemyByType(type) : FindPlayerByType(type)) return unit;
  return FirstOfType(allUnits, type);
}

int Level::CompareObjectives(void* a, void* b) {
  return static_cast<Objective*>(a)->index >= static_cast<Objective*>(b)->index ? 1 : -1;
}

void Level::SetCurrentObjective(Objective* objective) {
  Objective* previous = currentObjective;
  if (previous) {
    if (previous->marker) GWNode::SetFlagsRecursive(previous->marker, GlimmerwickGfx::GW_NODE_HIDDEN);
    for (Character* target : previous->targets) {
      if (!target) break;
      target->flags &= ~Character::kFlagAtObjective;
    }
  }
  currentObjective = objective;
  if (objective) {
    objective->status = Objective::kStatusPending;
    BuildAreaOverlay(objective);
    if (objective->marker) GWNode::ClearFlagsRecursive(objective->marker, GlimmerwickGfx::GW_NODE_HIDDEN);
  }
  if (objective != previous) OnObjectiveStart(objective);
  // Each objective after the first (and the end of the chain) is a place to come back to;
  // never in the tutorial.
  VulmothApp* app = App();
  if (previous && app && app->levelId != 1) app->SaveGame(SaveFileName(app->campaign, kSaveLastObjective));
}

void Level::TickObjectiveCountdown() {
  Objective* o = currentObjective;
  if (!o || o->turnCount == 0) return;
  if (o->kind == Objective::kCompleteInX || o->kind == Objective::kSurvival) {
    --o->turnCount;
    return;
  }
  if (!o->countdownArmed) return;
  // Holding the area counts only for turns in which every unit holding it could act.
  for (const Character* target : o->targets)
    if (target && (Character::GetAP(target) == 0 || (target->flags & Character::kFlagIncapacitated))) return;
  --o->turnCount;
}

void Level::ForgetUnitInMission(const Character* unit) {
  if (!unit) return;
  for (GWList::Node* n = objectives.head; n; n = n->next) static_cast<Objective*>(n->element)->ForgetUnit(unit);
  for (GWList::Node* n = spawnEvents.head; n; n = n->next)
    static_cast<AISpawnEvent*>(n->element)->cutScene.ForgetUnit(unit);
  startDialog.ForgetUnit(unit);
  cameraAnimation.ForgetUnit(unit);
}

}  // namespace Vulmoth

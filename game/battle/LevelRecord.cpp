// The battle's record in a campaign save, and the battle rebuilt from it: the mission's
// state, its units on their tiles, the turn queue and the selection, the spawners, the
// objectives and the start dialog. Every count and length is checked against the bytes
// left: a damaged record stops the reading, never the game.
#include <cstdio>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileTake.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelGrid.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {

using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeU32;
using GlimmerwickFramework::TakeU8;
using GlimmerwickGfx::GWList;

namespace {

constexpr uint32_t kNoObjective = 0xFFFFFFFF;
bool IsEnemyType(const Character* unit) { return unit->unitTypeId >= 14 && unit->unitTypeId <= 39; }

// A killed enemy whose death still plays stays in the lists for a while; it is not part
// of the battle a save keeps.
bool LeftOutOfUnits(const Character* unit) {
  return IsEnemyType(unit) && (unit->flags & Character::kFlagDead) && unit->HP <= unit->MinHP;
}
bool LeftOutOfQueue(const Character* unit) { return IsEnemyType(unit) && unit->HP <= unit->MinHP; }

}  // namespace

void Level::SaveState(GWFile* file) {
  if (!file) return;
  GWFile& f = *file;
  for (uint32_t type : mustSurvive) f.WriteU32(type);
  f.WriteU32(experience);
  f.WriteU32(score);
  f.WriteU32(money);
  f.WriteU32(turnCounter);
  f.WriteU8(levelStartSaved);
  f.WriteU8(artilleryAvailable);

  uint32_t units = 0;
  for (GWList::Node* n = allUnits.head; n; n = n->next)
    if (n->element && !LeftOutOfUnits(static_cast<Character*>(n->element))) ++units;
  f.WriteU32(units);
  for (GWList::Node* n = allUnits.head; n; n = n->next) {
    const auto* unit = static_cast<const Character*>(n->element);
    if (unit && !LeftOutOfUnits(unit)) Character::SaveState(unit, f);
  }
  f.WriteU32(hud && hud->selectedUnit ? hud->selectedUnit->uniqueId : 0);

  // From the back of the queue to its front: requeued in that order, the units take their
  // places again as the queue's own rules put them.
  uint32_t queued = 0;
  for (auto it = turnQueue.rbegin(); it != turnQueue.rend(); ++it)
    if (*it && !LeftOutOfQueue(*it)) ++queued;
  f.WriteU32(queued);
  for (auto it = turnQueue.rbegin(); it != turnQueue.rend(); ++it)
    if (*it && !LeftOutOfQueue(*it)) f.WriteU32((*it)->uniqueId);

  f.WriteU32(spawnerTiles.count);
  for (GWList::Node* n = spawnerTiles.head; n; n = n->next) {
    const auto* tile = static_cast<const LevelTile*>(n->element);
    f.WriteU8(tile->x);
    f.WriteU8(tile->y);
    if (tile->spawner)
      tile->spawner->Save(f);
    else
      AISpawner().Save(f);
  }
  f.WriteU32(objectives.count);
  f.WriteU32(currentObjective ? currentObjective->index : kNoObjective);
  for (GWList::Node* n = objectives.head; n; n = n->next) static_cast<const Objective*>(n->element)->Save(f);
  startDialog.Save(f);
}

void Level::LoadState(GWFile* file) {
  if (file) ReadBattleRecord(*file);
}

void Level::PlaceLoadedUnit(Character* unit) {
  if (hud) hud->CreateHPLabel(unit);
  if (unit->rootModel) scene.AddNodeTree(unit->rootModel);
  const uint32_t now = frameClock.now;
  if (unit->animState == kAnimKnockedOut || (unit->animState != kAnimIdle && unit->HP <= unit->MinHP)) {
    // Knocked out as it was saved: the pose at once, and the unit stays down.
    unit->flags &= ~Character::kFlagIncapacitated;
    unit->PlayAnimation(now, kAnimKnockedOut, 1.0f, false, true, 10000.0f);
    unit->flags |= Character::kFlagIncapacitated;
  } else {
    unit->PlayAnimation(now, kAnimIdle, 1.0f, true, true, 1.0f);
  }
}

bool Level::ReadBattleRecord(GWFile& f) {
  uint32_t must[kMustSurvive];
  for (uint32_t& type : must)
    if (!TakeU32(f, type)) return false;
  uint8_t startSaved = 0, artillery = 0;
  if (!TakeU32(f, experience) || !TakeU32(f, score) || !TakeU32(f, money) || !TakeU32(f, turnCounter) ||
      !TakeU8(f, startSaved) || !TakeU8(f, artillery))
    return false;
  for (int i = 0; i < kMustSurvive; ++i) mustSurvive[i] = must[i];
  levelStartSaved = startSaved;
  artilleryAvailable = artillery;

  // Each unit record takes its bytes as it is read: a count larger than the file ends
  // with the first record cut short.
  uint32_t units = 0;
  if (!TakeU32(f, units)) return false;
  for (uint32_t i = 0; i < units; ++i) {
    Character* unit = nullptr;
    if (!Character::LoadState(f, unit)) return false;
    // A record the factory cannot make a unit of is read through and left out.
    if (unit) PlaceLoadedUnit(unit);
  }

  uint32_t selectedId = 0, queued = 0;
  if (!TakeU32(f, selectedId) || !TakeU32(f, queued)) return false;
  for (uint32_t i = 0; i < queued; ++i) {
    uint32_t id = 0;
    if (!TakeU32(f, id)) return false;
    for (GWList::Node* n = allUnits.head; n; n = n->next) {
      auto* unit = static_cast<Character*>(n->element);
      if (unit && id != 0 && unit->uniqueId == id) RequeueCharacter(unit);
    }
  }
  if (hud && !hud->selectedUnit && selectedId != 0) {
    for (GWList::Node* n = players.head; n; n = n->next) {
      auto* unit = static_cast<Character*>(n->element);
      if (unit && unit->uniqueId == selectedId) {
        hud->SelectCharacter(unit, true);
        break;
      }
    }
  }

  // The spawners the grid file made give way to the saved ones.
  for (GWList::Node* n = spawnerTiles.head; n; n = n->next) {
    auto* tile = static_cast<LevelTile*>(n->element);
    delete tile->spawner;
    tile->spawner = nullptr;
  }
  spawnerTiles.Clear();
  uint32_t spawners = 0;
  if (!TakeU32(f, spawners)) return false;
  for (uint32_t i = 0; i < spawners; ++i) {
    uint8_t at[2];
    if (!TakeU8(f, at[0]) || !TakeU8(f, at[1])) return false;
    // A tile outside the grid gives none: its record is read past.
    if (!AISpawner::Load(grid.GetTile(at[0], at[1]), f)) return false;
  }

  // Each objective record takes its bytes as it is read, as the units' do.
  uint32_t objectiveCount = 0, current = kNoObjective;
  if (!TakeU32(f, objectiveCount) || !TakeU32(f, current)) return false;
  currentObjective = nullptr;
  for (uint32_t i = 0; i < objectiveCount; ++i) {
    Objective* objective = Objective::Load(f);
    if (!objective) return false;
    // Level 9's buttons of the objectives already done show their switched-off pose.
    if (levelNumber == kButtonsLevel && objective->completed) SwitchOffButton(objective->index, true);
    // Current again without becoming current: no save is written and no set piece runs.
    if (objective->index == current) currentObjective = objective;
  }
  objectives.Sort(CompareObjectives);
  for (GWList::Node* n = objectives.head; n; n = n->next)
    static_cast<Objective*>(n->element)->next = n->next ? static_cast<Objective*>(n->next->element) : nullptr;
  if (currentObjective) {
    BuildAreaOverlay(currentObjective);
    if (currentObjective->marker)
      GlimmerwickGfx::GWNode::ClearFlagsRecursive(currentObjective->marker, GlimmerwickGfx::GW_NODE_HIDDEN);
  }
  return startDialog.Load(f);
}

void Level::RefreshAfterLoad() {
  if (hud) hud->UpdateTurnCounter();
  // The effect is no part of the record: the mission set-up that started it was skipped.
  PlayBossLevelEffect();
  // The first of the squad still standing, at once.
  for (GWList::Node* n = players.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (unit && unit->HP > unit->MinHP) {
      FocusCameraOnCharacter(unit, true);
      break;
    }
  }
}

}  // namespace Vulmoth

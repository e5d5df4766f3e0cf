// The objectives' evaluation by kind and their record in the battle save. Evaluation
// reads and changes the current Level: its units (held in an area, taken out of the turn
// order, released), its spawners, its running cut scene and its sounds.
#include "game/battle/Objective.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileTake.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeU32;
using GlimmerwickGfx::GWList;

namespace {
// The Level sound played as an objective completes.
constexpr int kObjectiveSoundSlot = 29;
// Bytes of a record between its index and its tile pairs, and after them.
constexpr uint32_t kFixedBytes = 4 + 4 + 4 * Objective::kUnitTypes + 4 + 4 + 3 + 4 + 4 + 4;
constexpr uint32_t kIdBytes = 4 * (1 + Objective::kUnitTypes);

// Null without an application or a running level; callers test for it, and Load then makes an
// objective of its own.
Level* Current() { return App() ? App()->currentLevel : nullptr; }

// Sets a unit's action points to what they are, which shows them again on its label.
void RefreshAP(Character* unit) { Character::SetAP(unit, unit->AP, false); }

template <class F>
void ForEachUnit(const GWList& list, F f) {
  // The next node is read after f returns, so f must not take the visited unit out of the list.
  for (GWList::Node* n = list.head; n; n = n->next)
    if (n->element) f(static_cast<Character*>(n->element));
}

void RefreshSquadAP(Level* level) {
  if (level) ForEachUnit(level->players, RefreshAP);
}

// Every squad member back in the turn order's reach.
void ReleaseSquad(Level* level) {
  if (!level) return;
  // Clears the flag on the whole squad, not just on units this objective held. RequeueCharacter
  // refuses a unit that carries it; nobody is queued here, and kFlagOutOfPlay stays on units that
  // left by an exit.
  ForEachUnit(level->players, [](Character* unit) {
    unit->flags &= ~Character::kFlagAtObjective;
    RefreshAP(unit);
  });
}

// Two bytes a tile, x then y, which is the size Load's pairBytes counts on. Each pointer is
// dereferenced, so the list must hold no null.
void PutTiles(GWFile& file, const std::vector<LevelTile*>& tiles) {
  for (const LevelTile* t : tiles) {
    file.WriteU8(t->x);
    file.WriteU8(t->y);
  }
}

struct Names {
  const char* name;
  uint32_t kind;
} const kKindNames[] = {
    {"Kill", Objective::kKill},
    {"Heal", Objective::kHeal},
    {"SelectCharacter", Objective::kSelectCharacter},
    {"CompleteInX", Objective::kCompleteInX},
    {"Survival", Objective::kSurvival},
    {"Standard Spawn On", Objective::kSpawnOn},
    {"Standard Spawn Off", Objective::kSpawnOff},
};
}  // namespace

// The match is exact, case included: "Heal" gives kHeal, while "heal", an unknown name or null
// gives kReachArea.
uint32_t Objective::KindFromName(const char* name) {
  if (name)
    for (const Names& n : kKindNames)
      if (std::strcmp(n.name, name) == 0) return n.kind;
  return kReachArea;
}

// Keeping duplicates out matters because Evaluate ticks the spawner of each tile in the list, and
// a tile held twice would tick twice.
void Objective::AddTile(LevelTile* tile) {
  if (tile && std::find(spawnerTiles.begin(), spawnerTiles.end(), tile) == spawnerTiles.end())
    spawnerTiles.push_back(tile);
}

bool Objective::IsAreaTile(const LevelTile* tile) const {
  for (GWList::Node* n = areaTiles.head; n; n = n->next)
    if (tile && n->element == tile) return true;
  return false;
}

// Has to run while the pointer can still be compared with the ones held here. For a kill, unitGone
// makes the next Evaluate count the target as dead instead of looking up another enemy of the same
// type.
void Objective::ForgetUnit(const Character* gone) {
  if (!gone) return;
  if (unit == gone) {
    unit = nullptr;
    if (kind == kKill) unitGone = 1;
  }
  for (Character*& target : targets)
    if (target == gone) target = nullptr;
  cutScene.ForgetUnit(gone);
}

uint32_t Objective::Pending() {
  status = kStatusPending;
  completed = 0;
  return kStatusPending;
}

// completed is set first and makes later Evaluate calls return early, so the cut scene, the
// level's reaction and the sound happen once. areaKind tells the level, which drives its doors and
// buttons; silent leaves out only the sound.
uint32_t Objective::Done(bool areaKind, bool silent) {
  completed = 1;
  status = kStatusDone;
  Level* level = Current();
  if (cutScene.HasSteps() && cutScene.Start() && level) level->runningCutScene = &cutScene;
  if (!level) return kStatusDone;
  if (areaKind) level->OnObjectiveComplete(this);
  GWAudio* audio = GWAudio::PeekInstance();
  if (!silent && audio && level->sounds[kObjectiveSoundSlot])
    audio->Play(level->sounds[kObjectiveSoundSlot], false, GWAudio::kNoEffect);
  return kStatusDone;
}

// True when each listed type, up to the first zero, has a unit standing idle in the area. Units
// stay held even when the answer is false, so a squad can gather over several calls: with types
// {3, 5}, unit 3 arriving first is held and the result is false until 5 stands there too.
bool Objective::HoldUnitsInArea() {
  Level* level = Current();
  if (!level) return false;
  bool everyType = true;
  bool anyHeld = false;
  for (int i = 0; i < kUnitTypes && unitTypes[i]; ++i) {
    std::vector<Character*> candidates;
    if (unitTypes[i] == kAnyone) {
      ForEachUnit(level->players, [&](Character* u) { candidates.push_back(u); });
    } else if (Character* u = level->FindCharacterByType(static_cast<int32_t>(unitTypes[i]))) {
      candidates.push_back(u);
    }
    bool held = false;
    for (Character* c : candidates) {
      // A unit in the middle of an action is passed over, so one walking across the area is not
      // caught on its way.
      if (c->currentAction || !IsAreaTile(c->tile)) continue;
      // The flag keeps RequeueCharacter from putting the unit back once it is removed from the
      // queue below.
      c->flags = (c->flags & ~Character::kFlagTargetsBuilt) | Character::kFlagAtObjective;
      RefreshAP(c);
      level->RemoveFromTurnQueue(c);
      if (exit) c->flags |= Character::kFlagOutOfPlay;
      // With kAnyone several units can be held for one slot; the slot keeps the last of them.
      targets[i] = c;
      held = anyHeld = true;
    }
    // The squad's turn goes on with someone who can still act.
    if (anyHeld && level->turnQueue.empty() && level->players.head)
      level->RequeueCharacter(static_cast<Character*>(level->players.head->element));
    if (!held) everyType = false;
  }
  return everyType;
}

// Kinds that depend on a unit or a survivor list are settled inside the switch; the others fall
// through to the area rules. A failed objective is not marked completed, so the next call judges
// it afresh.
uint32_t Objective::Evaluate() {
  if (completed) {
    status = kStatusDone;
    return kStatusDone;
  }
  Level* level = Current();
  switch (kind) {
    case kSelectCharacter:
      if (unit && static_cast<uint32_t>(unit->unitTypeId) == unitType) return Done(false, false);
      return Pending();
    case kHeal:
      // The first call only finds the unit and stays pending; its item use is looked at from the
      // next call on.
      if (!unit) {
        if (level) unit = level->FindPlayerByType(static_cast<int32_t>(unitType));
        return Pending();
      }
      if (!(unit->flags & Character::kFlagItemUsed)) return Pending();
      RefreshSquadAP(level);
      // The use is consumed here, so another heal objective on this unit needs a fresh one.
      unit->flags &= ~Character::kFlagItemUsed;
      return Done(false, false);
    case kKill:
      if (!unit && !unitGone) {
        if (level) unit = level->FindEnemyByType(static_cast<int32_t>(unitType));
        return Pending();
      }
      // unitGone is tested first because unit may be null by then.
      if (!unitGone && !(unit->flags & Character::kFlagDead)) return Pending();
      RefreshSquadAP(level);
      return Done(false, false);
    case kSurvival:
      // Nothing is judged while turns remain. At zero one missing type fails the objective, and an
      // empty type list succeeds.
      if (turnCount > 0) return Pending();
      for (int i = 0; i < kUnitTypes && unitTypes[i]; ++i)
        if (!level || !level->FindCharacterByType(static_cast<int32_t>(unitTypes[i]))) {
          status = kStatusFailed;
          return kStatusFailed;
        }
      return Done(false, true);
    default:
      break;
  }
  // The area kinds.
  if (kind == kCompleteInX && turnCount == 0) {
    // The count is tested before the area, so arriving with turnCount at 1 still succeeds, while
    // at 0 it is too late.
    status = kStatusFailed;
    return kStatusFailed;
  }
  // Without listed types the area is not checked and the turn count alone decides.
  if (unitTypes[0] && !HoldUnitsInArea()) return Pending();
  if (turnCount > 0) {
    if (kind != kCompleteInX) {
      // Here the squad has met the area condition but turns remain. With turnCount 3 the objective
      // arms its countdown and stays pending with its units held; Evaluate itself never lowers the
      // count, and at zero the area must hold them again.
      countdownArmed = 1;
      return Pending();
    }
  } else if (kind == kSpawnOn || kind == kSpawnOff) {
    for (LevelTile* tile : spawnerTiles) {
      AISpawner* s = tile ? tile->spawner : nullptr;
      if (!s) continue;
      if (kind == kSpawnOn) {
        s->counter = s->interval;
        s->enabled = 1;
      } else {
        s->spawned = 255;
        s->enabled = 0;
        s->maximum = 0;
      }
      // Ticked after its fields are set, so the spawner acts on its new state within this
      // evaluation.
      s->Tick(tile);
    }
  }
  // Reached only on success; the pending returns above leave held units held.
  ReleaseSquad(level);
  return Done(true, false);
}

// Load reads these fields back in exactly this order and width, so both must change together,
// along with kFixedBytes and kIdBytes.
void Objective::Save(GWFile& file) const {
  file.WriteU32(index);
  file.WriteU32(status);
  file.WriteU32(kind);
  for (uint32_t type : unitTypes) file.WriteU32(type);
  file.WriteU32(turnCount);
  file.WriteU32(textId);
  file.WriteU8(completed ? 1 : 0);
  file.WriteU8(countdownArmed ? 1 : 0);
  file.WriteU8(exit ? 1 : 0);
  file.WriteU32(unitType);
  // Gathered first because the area count is written ahead of the tiles. The counts go area then
  // spawner, but the pairs go spawner then area.
  std::vector<LevelTile*> area;
  for (GWList::Node* n = areaTiles.head; n; n = n->next) area.push_back(static_cast<LevelTile*>(n->element));
  file.WriteU32(static_cast<uint32_t>(area.size()));
  file.WriteU32(static_cast<uint32_t>(spawnerTiles.size()));
  PutTiles(file, spawnerTiles);
  PutTiles(file, area);
  file.WriteU32(unit ? unit->uniqueId : 0);
  for (const Character* t : targets) file.WriteU32(t ? t->uniqueId : 0);
  cutScene.Save(file);
}

// With a level the record overwrites that level's objective of the same index, which the level
// keeps; without one the caller receives a new object to own.
Objective* Objective::Load(GWFile& file) {
  uint32_t index = 0;
  if (!TakeU32(file, index) || file.Remaining() < kFixedBytes) return nullptr;
  Level* level = Current();
  Objective* own = level ? nullptr : new Objective();
  Objective* o = level ? level->GetObjective(index) : own;
  o->index = index;
  o->status = file.ReadU32();
  o->kind = file.ReadU32();
  for (uint32_t& type : o->unitTypes) type = file.ReadU32();
  // Four bytes in the file but only the low one is kept, so 259 would come back as 3.
  o->turnCount = static_cast<uint8_t>(file.ReadU32());
  o->textId = file.ReadU32();
  o->completed = file.ReadU8() ? 1 : 0;
  o->countdownArmed = file.ReadU8() ? 1 : 0;
  o->exit = file.ReadU8() ? 1 : 0;
  o->unitType = std::min<uint32_t>(file.ReadU32(), kAnyone);
  const uint32_t areaCount = file.ReadU32();
  const uint32_t spawnerCount = file.ReadU32();
  // Summed in 64 bits because two counts of 0x80000000 would wrap to 0 in 32 bits and pass the
  // check below.
  const uint64_t pairBytes = 2ull * (static_cast<uint64_t>(areaCount) + spawnerCount);
  // Checked before either list is cleared; it covers the pairs and ids together, so the loops need
  // not test each read.
  bool good = pairBytes + kIdBytes <= file.Remaining();
  if (good) {
    o->spawnerTiles.clear();
    for (uint32_t i = 0; i < spawnerCount; ++i) {
      uint8_t xy[2];
      TakeBytes(file, xy, 2);
      o->AddTile(TileAtSavedCoordinates(xy[0], xy[1]));
    }
    o->areaTiles.Clear();
    for (uint32_t i = 0; i < areaCount; ++i) {
      uint8_t xy[2];
      TakeBytes(file, xy, 2);
      // Coordinates without a tile are skipped, so the list can end up shorter than areaCount;
      // AddTile drops them likewise for spawners.
      if (LevelTile* tile = TileAtSavedCoordinates(xy[0], xy[1])) o->areaTiles.PushBack(tile);
    }
    o->unit = FindSquadMemberById(file.ReadU32());
    for (Character*& t : o->targets) t = FindSquadMemberById(file.ReadU32());
    o->unitGone = 0;
    good = o->cutScene.Load(file);
  }
  if (good) return o;
  // own is null when a level supplied the objective, so only an object made here is deleted.
  delete own;
  return nullptr;
}

}  // namespace Vulmoth

// The enemy spawners: their turn (switched on by a squad member near the trigger, one unit
// each time the counter reaches the interval, up to the maximum, with the first spawn
// message and, for the boss, its entrance and music), the Level's pass over them, and
// their records in the battle save.
#include "game/battle/AISpawner.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileTake.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/GridQueries.h"
#include "game/battle/Level.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::TakeBytes;
using GlimmerwickFramework::TakeU32;
using GlimmerwickFramework::TakeU8;

namespace {
constexpr int kSpawnSound = 18;
constexpr int32_t kBossType = 34;
constexpr uint32_t kBossTrackFileId = 33;
constexpr float kHalfTile = 0.5f * 48.0f;
constexpr uint8_t kNoCoordinate = 255;
// A saved event is at least its id, flag, unit types and the least spawn-message record
// (two flags, two empty counts, the guest type, four tiles and the spawn tile).
constexpr uint32_t kLeastEventBytes = 4 + 1 + 32 + (1 + 1 + 4 + 4) + 4 + 8 + 2;

Level* Current() { return App() ? App()->currentLevel : nullptr; }

float Distance(const LevelTile* a, const LevelTile* b) {
  const float dx = a->position[0] - b->position[0];
  const float dy = a->position[1] - b->position[1];
  const float dz = a->position[2] - b->position[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The boss's own track replaces the level's.
void PlayBossTrack(Level& level) {
  GWAudio* audio = GWAudio::PeekInstance();
  if (!audio) return;
  if (level.sounds[Level::kBackgroundTrack]) audio->ReleaseSound(level.sounds[Level::kBackgroundTrack]);
  const std::string& name =
      GlimmerwickFramework::GWFileDatabase::GetString(kBossTrackFileId, GlimmerwickFramework::GWFileDatabase::GetInstance());
  level.sounds[Level::kBackgroundTrack] = name.empty() ? nullptr : audio->LoadStream(name);
  level.PlaySoundIfIdle(Level::kBackgroundTrack, true);
}
}  // namespace

void Level::UpdateSpawners() {
  for (GlimmerwickGfx::GWList::Node* n = spawnerTiles.head; n; n = n->next) {
    auto* tile = static_cast<LevelTile*>(n->element);
    if (tile && tile->spawner) tile->spawner->Tick(tile);
  }
}

void AISpawner::Tick(LevelTile* tile) {
  Level* level = Current();
  if (!level || !tile) return;
  if (radius != 0 && !enabled && triggerTile) {
    const float reach = static_cast<float>(radius) * kHalfTile;
    for (GlimmerwickGfx::GWList::Node* n = level->players.head; n; n = n->next) {
      const auto* unit = static_cast<const Character*>(n->element);
      if (!unit || !unit->tile || Distance(triggerTile, unit->tile) > reach) continue;
      counter = interval;
      enabled = 1;
      break;
    }
  }
  if (!enabled) return;
  if (counter != interval) {
    ++counter;
    return;
  }
  if (spawned >= maximum) {
    counter = 0;
    return;
  }
  LevelTile* at = tile->occupant ? FindFreeNeighbourTile(tile) : tile;
  if (!at) at = FindNearestFreeTile(tile);
  // A type without a prototype makes no unit; the factory names the type's prototypes by
  // the type's display name.
  const Character* prototype = at ? level->GetCharacterTemplate(unitType) : nullptr;
  Character* unit = prototype ? level->SpawnCharacter(at, Character::GetTypeName(unitType)) : nullptr;
  if (!unit) {
    counter = 0;
    return;
  }
  level->PlaySoundIfIdle(kSpawnSound, false);
  if (fixed) unit->flags |= Character::kFlagFixed;
  if (level->hud) level->hud->CreateHPLabel(unit);
  if (unit->rootModel) level->scene.AddNodeTree(unit->rootModel);
  AISpawnEvent* event = events[0];
  if (event && event->flag == 0 && event->cutScene.HasSteps()) {
    AISpawnMessageCutScene& scene = event->cutScene;
    if (unitType == kBossType) {
      scene.entranceState = AISpawnMessageCutScene::kBossEntrance;
      scene.animatedUnit = unit;
      PlayBossTrack(*level);
    }
    scene.spawnTile = at;
    if (scene.Start()) level->runningCutScene = &scene;
  }
  ++spawned;
  for (GlimmerwickGfx::GWList::Node* n = level->players.head; n; n = n->next)
    if (n->element) Character::UpdateVisibleTargets(static_cast<Character*>(n->element));
  counter = 0;
}

void AISpawner::Save(GWFile& file) const {
  file.WriteU32(static_cast<uint32_t>(unitType));
  file.WriteU32(interval);
  file.WriteU32(maximum);
  file.WriteU32(spawned);
  file.WriteU32(counter);
  file.WriteU8(radius);
  file.WriteU8(enabled);
  file.WriteU8(fixed);
  file.WriteU8(triggerTile ? triggerTile->x : kNoCoordinate);
  file.WriteU8(triggerTile ? triggerTile->y : kNoCoordinate);
  uint8_t count = 0;
  while (count < kEventSlots && events[count]) ++count;
  file.WriteU8(count);
  for (uint8_t i = 0; i < count; ++i) {
    const AISpawnEvent* event = events[i];
    file.WriteU32(event->id);
    file.WriteU8(event->flag ? 1 : 0);
    for (uint32_t type : event->unitTypes) file.WriteU32(type);
    event->cutScene.Save(file);
  }
}

bool AISpawner::Load(LevelTile* tile, GWFile& file) {
  Level* level = Current();
  uint32_t words[5];
  uint8_t bytes[6];
  for (uint32_t& w : words)
    if (!TakeU32(file, w)) return false;
  if (!TakeBytes(file, bytes, sizeof bytes)) return false;
  const uint8_t count = bytes[5];
  if (count > file.Remaining() / kLeastEventBytes) return false;
  // A record of a tile the battle does not have is read into one of its own and dropped.
  std::unique_ptr<AISpawner> scratch;
  AISpawner* s = nullptr;
  if (tile && level) {
    s = tile->spawner ? tile->spawner : level->AddSpawnerTile(tile);
  } else {
    scratch = std::make_unique<AISpawner>();
    s = scratch.get();
  }
  s->unitType = static_cast<int32_t>(std::min<uint32_t>(words[0], kNoUnitType));
  s->interval = static_cast<uint8_t>(words[1]);
  s->maximum = static_cast<uint8_t>(words[2]);
  s->spawned = static_cast<uint8_t>(words[3]);
  s->counter = static_cast<uint8_t>(words[4]);
  s->radius = bytes[0];
  s->enabled = bytes[1] ? 1 : 0;
  s->fixed = bytes[2] ? 1 : 0;
  // Read as signed bytes: (255, 255) is outside every grid.
  s->triggerTile = level && !scratch ? level->grid.GetTile(static_cast<int8_t>(bytes[3]), static_cast<int8_t>(bytes[4]))
                                     : nullptr;
  for (AISpawnEvent*& slot : s->events) slot = nullptr;
  std::vector<std::unique_ptr<AISpawnEvent>> dropped;
  for (uint8_t i = 0; i < count; ++i) {
    uint32_t id = 0;
    uint8_t flag = 0;
    uint32_t types[AISpawnEvent::kUnitTypes];
    if (!TakeU32(file, id) || !TakeU8(file, flag)) return false;
    for (uint32_t& t : types)
      if (!TakeU32(file, t)) return false;
    AISpawnEvent* event = nullptr;
    if (i < kEventSlots && !scratch) {
      event = level->GetSpawnMessage(id);
      s->events[i] = event;
    } else {
      dropped.push_back(std::make_unique<AISpawnEvent>());
      event = dropped.back().get();
    }
    event->id = id;
    event->flag = flag ? 1 : 0;
    std::copy(std::begin(types), std::end(types), std::begin(event->unitTypes));
    if (!event->cutScene.Load(file)) return false;
  }
  return true;
}

}  // namespace Vulmoth

// The spawner record of a spawner tile: what it spawns, how often and how many, and what
// switches it on. The grid file makes the records; the spawner tick runs them after the
// squad's turn, and the battle save keeps them.
#pragma once
#include <cstdint>

namespace GlimmerwickFramework {
class GWFile;
}

namespace Vulmoth {

class AISpawnEvent;
struct LevelTile;

struct AISpawner {
  static constexpr int kEventSlots = 10;
  // Unit type 42: none; saved types above it come back as it.
  static constexpr int32_t kNoUnitType = 42;

  // One turn of the spawner standing on `tile` (where its units appear): a squad member
  // near its trigger tile switches it on; while on, it creates a unit of its type each time
  // its counter reaches the interval, until it has made its maximum, and the first
  // spawn message it carries plays as the unit appears.
  void Tick(LevelTile* tile);
  // The saved record: the counts, the trigger tile's coordinates and the events with their
  // cut scenes.
  void Save(GlimmerwickFramework::GWFile& file) const;
  // Reads a record into the tile's spawner (made and listed when it has none). With no
  // tile (a saved tile outside the grid) the record is read past and nothing changes. An
  // event beyond the tenth is read past. False when the record is cut short or a count is
  // more than the bytes left could hold; the file is then damaged and the load must stop.
  static bool Load(LevelTile* tile, GlimmerwickFramework::GWFile& file);

  int32_t unitType = 0;  // of the units it creates
  uint8_t interval = 0;  // turns between two spawns
  uint8_t maximum = 0;   // the most units it creates (the grid file's spawn count)
  uint8_t spawned = 0;   // units created so far
  uint8_t counter = 0;   // turns counted since the last spawn
  // A squad member within radius x 0.5 x 48 world units of this tile switches it on.
  LevelTile* triggerTile = nullptr;
  uint8_t radius = 0;   // in half tiles
  uint8_t enabled = 0;  // switched on (a spawner without a trigger starts so)
  uint8_t fixed = 0;    // the units it creates never move
  // Filled from the first; the spawner plays only the first.
  AISpawnEvent* events[kEventSlots] = {};
};

}  // namespace Vulmoth

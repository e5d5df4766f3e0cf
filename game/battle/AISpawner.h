// The spawner record of a spawner tile: what it spawns, how often and how many, and what
// switches it on. The grid file makes the records; the spawner tick runs them after the
// squad's turn.
#pragma once
#include <cstdint>

namespace Vulmoth {

class AISpawnEvent;
struct LevelTile;

struct AISpawner {
  static constexpr int kEventSlots = 10;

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

// The battle grid: one record a tile, held row by row in one array owned by the Level,
// and the grid object with its size, path and terrain costs.
#pragma once
#include <cstdint>
#include <vector>

namespace Vulmoth {

class Character;
struct AISpawner;
struct Objective;

struct LevelTile {
  // Neighbour slots, in the order the tile record keeps them.
  enum Neighbour { kNW = 0, kNE, kSW, kSE, kW, kE, kN, kS, kNeighbourCount };

  Character* occupant = nullptr;
  // Low byte: the squad start slot (0 none); high byte: the unit type the slot is kept
  // for (0 any squad member).
  uint16_t playerSlot = 0;
  float position[3] = {0.0f, 0.0f, 0.0f};
  uint8_t x = 0;
  uint8_t y = 0;
  uint32_t flags = 0;
  AISpawner* spawner = nullptr;
  Objective* objective = nullptr;
  int32_t terrain = 0;
  LevelTile* neighbours[kNeighbourCount] = {};
};

struct LevelGrid {
  static constexpr int kTerrainKinds = 8;

  std::vector<LevelTile*> path;
  uint32_t pathCursor = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t count = 0;
  LevelTile* tiles = nullptr;
  uint8_t terrainCost[kTerrainKinds] = {1, 1, 1, 1, 1, 1, 1, 1};
};

}  // namespace Vulmoth

// The battle grid: one record a tile, held row by row in one array owned by the Level,
// and the grid object with its size, path and terrain costs, with the look-ups, line of
// sight and move paths the battle asks of it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Vulmoth {

class Character;
class Objective;
struct AISpawner;

// Terrain kinds of a tile.
enum TerrainKind : int32_t {
  kTerrainNormal = 0,
  kTerrainMud = 1,
  kTerrainBlocked = 2,     // not walkable, blocks line of sight
  kTerrainCover = 3,       // raised cover, not walkable
  kTerrainTrench = 4,      // walkable, gives cover, floor below ground
  kTerrainOpenTrench = 5,  // walkable, no cover, floor at ground height
  kTerrainCover2 = 6,      // raised cover, as 3
  kTerrainRaised = 7,      // not walkable, surface above ground
};

// The kinds a unit may stand on: normal, mud and both trenches.
inline bool IsWalkableTerrain(int32_t terrain) {
  return terrain == kTerrainNormal || terrain == kTerrainMud || terrain == kTerrainTrench ||
         terrain == kTerrainOpenTrench;
}

// Tile flags: the grid file's flags byte gives bits 0 to 7, its markers add the rest.
constexpr uint32_t kTileGas = 0x08;
constexpr uint32_t kTileGuestStart = 0x10;
constexpr uint32_t kTileGuestEnd = 0x20;
constexpr uint32_t kTileDressingStation = 0x40;
// The spawn tiles of objective n (1 to 20): bits 0x80 to 0x4000000.
constexpr uint32_t TileSpawnObjectiveFlag(uint32_t n) { return 0x80u << (n - 1); }

// A step's action points on a diagonal: the terrain's times the single-precision 1.4
// (1.39999998), truncated. The product is taken in double precision, as the battle has
// always paid it: costs 1 to 10 give 1, 2, 4, 5, 6, 8, 9, 11, 12, 13 (in float, 5 would
// round up to 7).
inline uint32_t DiagonalStepCost(uint32_t cost) {
  return static_cast<uint32_t>(static_cast<double>(1.4f) * static_cast<double>(cost));
}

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
  // The objective whose area holds the tile (the last of its area markers), or null.
  Objective* objective = nullptr;
  int32_t terrain = 0;
  LevelTile* neighbours[kNeighbourCount] = {};

  // True when the tile is one of the four diagonal neighbours of this one.
  bool IsDiagonalNeighbour(const LevelTile* other) const {
    return other && (neighbours[kNW] == other || neighbours[kNE] == other || neighbours[kSW] == other ||
                     neighbours[kSE] == other);
  }
};

struct LevelGrid {
  static constexpr int kTerrainKinds = 8;
  // The path reserves room for this many steps when the grid is made.
  static constexpr size_t kPathReserve = 100;

  LevelGrid() { path.reserve(kPathReserve); }

  // The tile at (x, y), or null outside the grid.
  LevelTile* GetTile(int32_t x, int32_t y) const;
  // True while the path has steps the movement code has not taken yet.
  bool HasPathStepsLeft() const;
  // Moves the cursor one step on while it is short of the path's end; false at the end.
  bool AdvancePathCursor();
  // The step the cursor last moved past (the tile at cursor - 1), or null before the
  // first step or for an empty path.
  LevelTile* GetPathTile() const;
  // True when no tile on the grid line from (x0, y0) to (x1, y1) is blocked terrain; the
  // start tile is never tested, the end tile is. Coordinates are clamped into the grid.
  bool HasLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const;
  // The action points to enter `to` from its neighbour `from`: the terrain's cost, on a
  // diagonal DiagonalStepCost of it.
  uint32_t StepCost(const LevelTile* from, const LevelTile* to) const;
  // The terrain's action-point cost (kinds outside 0 to 7, which no one walks on, cost 0).
  uint32_t TerrainCost(int32_t terrain) const {
    return terrain >= 0 && terrain < kTerrainKinds ? terrainCost[terrain] : 0;
  }
  // Searches a path for the unit from the start to the goal (which must be walkable and
  // free for it), keeps in `path` the part the budget pays for, stopping also before the
  // step at which the straight distance walked from the first step reaches the distance
  // limit (0: none), and resets the cursor. Returns the kept part's cost (0 when nothing
  // is kept) and sets lastTile to its final tile (null when nothing is kept). The unit
  // stands on the start tile; it is only compared with occupants.
  uint32_t BuildMovePath(const Character* unit, uint32_t budget, float distanceLimit, int32_t startX,
                         int32_t startY, int32_t goalX, int32_t goalY, LevelTile*& lastTile);
  // Links every tile's eight neighbours from its stored coordinates (null outside the
  // grid), in the tile record's order.
  void LinkNeighbours();

  std::vector<LevelTile*> path;
  uint32_t pathCursor = 0;
  int32_t height = 0;
  int32_t width = 0;
  int32_t count = 0;
  LevelTile* tiles = nullptr;
  uint8_t terrainCost[kTerrainKinds] = {1, 1, 1, 1, 1, 1, 1, 1};
};

}  // namespace Vulmoth

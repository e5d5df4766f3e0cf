// The small tile queries the battle uses to spawn, park and approach units: free tiles
// next to or near a tile in fixed orders, the free neighbour of a target nearest to a
// unit, and the 2D normalisation used for facing. A null tile is no tile throughout.
#pragma once
#include <cstdint>

namespace Vulmoth {

class Character;
struct LevelTile;

// True when the tile is walkable and empty or held by the unit itself.
bool IsTileFree(const LevelTile* tile, const Character* unit);
// The first neighbour free for the tile's own occupant, in the order W, NW, E, NE, N, S,
// SW, SE; null when none is.
LevelTile* FindFreeNeighbourTile(const LevelTile* tile);
// The tile's free neighbour, else the first free neighbour of its neighbours (taken in the
// order NW, N, NE, W, E, SW, S, SE), else the same search from each of those neighbours in
// turn, depth first; each tile is searched from once. Null when no tile of the grid is
// free. Runs on its own stack, so a grid of any size is searched in full.
LevelTile* FindNearestFreeTile(const LevelTile* tile);

// A neighbour of a target with its squared distance to a unit's tile, and whether it is
// free for that unit.
struct TileDistance {
  float distance = 0.0f;
  LevelTile* tile = nullptr;
  bool free = false;
};
// True when a comes before b: free before not free, then the nearer first.
bool CompareTileDistance(const TileDistance& a, const TileDistance& b);
// The neighbour of `target` free for `unit` and nearest (in the world XY plane) to
// `unitTile`, the tile the unit stands on; among neighbours equally near, the first in the
// order W, E, N, S, NW, NE, SW, SE. Null when no neighbour is free for the unit.
LevelTile* SortNeighboursByDistance(const LevelTile* target, const Character* unit, const LevelTile* unitTile);
// The same from the tile the unit stands on.
LevelTile* SortNeighboursByDistance(const LevelTile* target, const Character* unit);

// Scales (x, y) to unit length and returns the length it had. A zero vector stays zero.
float Normalize2D(float& x, float& y);

}  // namespace Vulmoth

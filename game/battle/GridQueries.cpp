// Free-tile searches and the nearest free neighbour.
#include "game/battle/GridQueries.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "game/battle/LevelGrid.h"
#include "game/units/Character.h"

namespace Vulmoth {
namespace {
using N = LevelTile::Neighbour;

// The order of the neighbours' own searches and of the deeper search.
constexpr N kNearOrder[] = {LevelTile::kNW, LevelTile::kN,  LevelTile::kNE, LevelTile::kW,
                            LevelTile::kE,  LevelTile::kSW, LevelTile::kS,  LevelTile::kSE};

// The first two steps of the search from a tile: its own free neighbour, then one of its
// neighbours' free neighbours.
LevelTile* FreeTileNextTo(const LevelTile* tile) {
  if (LevelTile* r = FindFreeNeighbourTile(tile)) return r;
  for (N n : kNearOrder)
    if (const LevelTile* near = tile->neighbours[n])
      if (LevelTile* r = FindFreeNeighbourTile(near)) return r;
  return nullptr;
}
}  // namespace

bool IsTileFree(const LevelTile* tile, const Character* unit) {
  return tile && IsWalkableTerrain(tile->terrain) && (!tile->occupant || tile->occupant == unit);
}

LevelTile* FindFreeNeighbourTile(const LevelTile* tile) {
  if (!tile) return nullptr;
  static constexpr N kOrder[] = {LevelTile::kW, LevelTile::kNW, LevelTile::kE,  LevelTile::kNE,
                                 LevelTile::kN, LevelTile::kS,  LevelTile::kSW, LevelTile::kSE};
  for (N n : kOrder)
    if (IsTileFree(tile->neighbours[n], tile->occupant)) return tile->neighbours[n];
  return nullptr;
}

LevelTile* FindNearestFreeTile(const LevelTile* tile) {
  if (!tile) return nullptr;
  if (LevelTile* r = FreeTileNextTo(tile)) return r;
  // The depth-first search with its frames on the heap: a frame is a tile being searched
  // from and the next of its neighbours to descend into. A tile is descended into once; the
  // first tile is not marked, since only the descent marks.
  struct Frame {
    const LevelTile* tile;
    int next;
  };
  std::vector<Frame> stack;
  std::unordered_set<const LevelTile*> descended;
  stack.push_back({tile, 0});
  while (!stack.empty()) {
    Frame& top = stack.back();
    const LevelTile* child = nullptr;
    while (top.next < LevelTile::kNeighbourCount && !child) {
      const LevelTile* n = top.tile->neighbours[kNearOrder[top.next++]];
      if (n && descended.insert(n).second) child = n;
    }
    if (!child) {
      stack.pop_back();
      continue;
    }
    if (LevelTile* r = FreeTileNextTo(child)) return r;
    stack.push_back({child, 0});
  }
  return nullptr;
}

bool CompareTileDistance(const TileDistance& a, const TileDistance& b) {
  if (a.free != b.free) return a.free;
  return a.free && a.distance < b.distance;
}

LevelTile* SortNeighboursByDistance(const LevelTile* target, const Character* unit, const LevelTile* unitTile) {
  if (!target) return nullptr;
  static constexpr N kOrder[] = {LevelTile::kW,  LevelTile::kE,  LevelTile::kN,  LevelTile::kS,
                                 LevelTile::kNW, LevelTile::kNE, LevelTile::kSW, LevelTile::kSE};
  TileDistance pairs[LevelTile::kNeighbourCount];
  int count = 0;
  for (N n : kOrder) {
    LevelTile* t = target->neighbours[n];
    if (!t) continue;
    TileDistance& p = pairs[count++];
    p.tile = t;
    p.free = IsTileFree(t, unit);
    if (unitTile) {
      const float dx = t->position[0] - unitTile->position[0];
      const float dy = t->position[1] - unitTile->position[1];
      p.distance = dx * dx + dy * dy;
    }
  }
  // Stable, so that equally near neighbours keep the order above.
  std::stable_sort(pairs, pairs + count, CompareTileDistance);
  return count > 0 && pairs[0].free ? pairs[0].tile : nullptr;
}

LevelTile* SortNeighboursByDistance(const LevelTile* target, const Character* unit) {
  return SortNeighboursByDistance(target, unit, unit ? unit->tile : nullptr);
}

float Normalize2D(float& x, float& y) {
  const float length = std::sqrt(x * x + y * y);
  if (length > 0.0f) {
    x /= length;
    y /= length;
  }
  return length;
}

}  // namespace Vulmoth

// The reach flood: Dijkstra's search with a ring of buckets in place of a heap, since every
// step costs a small whole number of action points.
#include "game/battle/GridReach.h"

#include <algorithm>

#include "game/battle/LevelGrid.h"

namespace Vulmoth {

uint32_t GridReach::Flood(const LevelGrid& grid, const Character* unit, int32_t x, int32_t y, uint32_t budget) {
  grid_ = &grid;
  reached_.clear();
  LevelTile* start = grid.GetTile(x, y);
  cost_.assign(static_cast<size_t>(grid.count > 0 ? grid.count : 0), kUnreached);
  if (!start) return 0;
  // Each kind's price of a straight and of a diagonal step, and the dearest of them, which
  // sets the ring's width.
  uint32_t straight[LevelGrid::kTerrainKinds], diagonal[LevelGrid::kTerrainKinds];
  uint32_t dearest = 0;
  for (int k = 0; k < LevelGrid::kTerrainKinds; ++k) {
    straight[k] = grid.terrainCost[k];
    diagonal[k] = DiagonalStepCost(straight[k]);
    if (IsWalkableTerrain(k)) dearest = std::max(dearest, std::max(straight[k], diagonal[k]));
  }
  const uint32_t ring = dearest + 1;
  if (buckets_.size() < ring) buckets_.resize(ring);
  for (uint32_t b = 0; b < ring; ++b) buckets_[b].clear();

  LevelTile* const tiles = grid.tiles;
  const uint32_t first = static_cast<uint32_t>(start - tiles);
  cost_[first] = 0;
  buckets_[0].push_back(first);
  size_t waiting = 1;
  for (uint32_t at = 0; waiting > 0; ++at) {
    std::vector<uint32_t>& bucket = buckets_[at % ring];
    // Tiles found in this bucket while it is worked through (steps of cost 0) join it.
    for (size_t i = 0; i < bucket.size(); ++i) {
      const uint32_t index = bucket[i];
      --waiting;
      if (cost_[index] != at) continue;  // reached more cheaply since it was put here
      LevelTile* tile = &tiles[index];
      reached_.push_back({tile, at});
      for (int n = 0; n < LevelTile::kNeighbourCount; ++n) {
        LevelTile* next = tile->neighbours[n];
        if (!next || !IsWalkableTerrain(next->terrain) || (next->occupant && next->occupant != unit)) continue;
        const uint32_t step = n <= LevelTile::kSE ? diagonal[next->terrain] : straight[next->terrain];
        const uint32_t cost = at + step;
        const uint32_t j = static_cast<uint32_t>(next - tiles);
        if (cost > budget || cost >= cost_[j]) continue;
        cost_[j] = cost;
        buckets_[cost % ring].push_back(j);
        ++waiting;
      }
    }
    bucket.clear();
  }
  return static_cast<uint32_t>(reached_.size());
}

uint32_t GridReach::CostOf(const LevelTile* tile) const {
  if (!grid_ || !tile || tile < grid_->tiles || tile >= grid_->tiles + cost_.size()) return kUnreached;
  return cost_[static_cast<size_t>(tile - grid_->tiles)];
}

}  // namespace Vulmoth

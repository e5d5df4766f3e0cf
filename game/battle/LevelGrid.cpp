// The grid's look-ups, line of sight, neighbour links and the move path paid for in
// action points.
#include "game/battle/LevelGrid.h"

#include <cmath>
#include <cstdlib>

#include "game/battle/PathSearch.h"

namespace Vulmoth {

// Tiles lie row by row: in a grid 40 wide, (3, 2) is index 83. Coordinates outside the grid give
// null, which LinkNeighbours relies on at the borders.
LevelTile* LevelGrid::GetTile(int32_t x, int32_t y) const {
  if (!tiles || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  return &tiles[y * width + x];
}

// The cursor counts the steps already taken. On a path of three tiles it starts at 0, where
// GetPathTile gives null; one advance makes path[0] current, and at 3 the last tile is current and
// no steps are left.
bool LevelGrid::HasPathStepsLeft() const { return !path.empty() && pathCursor != path.size(); }

bool LevelGrid::AdvancePathCursor() {
  if (pathCursor >= path.size()) return false;
  ++pathCursor;
  return true;
}

LevelTile* LevelGrid::GetPathTile() const {
  if (path.empty() || pathCursor == 0 || pathCursor > path.size()) return nullptr;
  return path[pathCursor - 1];
}

// Walks a line in whole numbers, one tile at a time along the longer axis. The starting tile is
// not tested but the end tile is, so a blocked target is not seen. Coordinates outside the grid
// are moved to its edge.
bool LevelGrid::HasLineOfSight(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
  // With no tiles there is nothing to block the view, and nothing to read.
  if (!tiles || width <= 0 || height <= 0) return true;
  auto clamp = [](int32_t v, int32_t high) { return v < 0 ? 0 : (v > high ? high : v); };
  x0 = clamp(x0, width - 1);
  x1 = clamp(x1, width - 1);
  y0 = clamp(y0, height - 1);
  y1 = clamp(y1, height - 1);
  const int32_t dx = std::abs(x1 - x0);
  const int32_t dy = std::abs(y1 - y0);
  const int32_t xStep = x1 >= x0 ? 1 : -1;
  const int32_t rowStep = y1 >= y0 ? width : -width;
  int32_t x = x0;
  // The row is kept as an index offset, so x + r is the tile's index without a multiplication per
  // step.
  int32_t r = y0 * width;
  auto blocked = [&]() { return tiles[x + r].terrain == kTerrainBlocked; };
  // From (0, 0) to (3, 1) err starts at -1 and the tiles tested are (1, 0), (2, 1) and (3, 1).
  // Exact diagonals take the other branch.
  if (2 * dx > 2 * dy) {
    int32_t err = 2 * dy - ((2 * dx) >> 1);
    while (x != x1) {
      if (err >= 0) {
        r += rowStep;
        err -= 2 * dx;
      }
      x += xStep;
      err += 2 * dy;
      if (blocked()) return false;
    }
    return true;
  }
  int32_t err = 2 * dx - dy;
  if (y0 == y1) return true;
  const int32_t rowEnd = y1 * width;
  while (r != rowEnd) {
    if (err >= 0) {
      x += xStep;
      err -= 2 * dy;
    }
    r += rowStep;
    err += 2 * dx;
    if (blocked()) return false;
  }
  return true;
}

uint32_t LevelGrid::StepCost(const LevelTile* from, const LevelTile* to) const {
  const uint32_t cost = TerrainCost(to->terrain);
  return from && from->IsDiagonalNeighbour(to) ? DiagonalStepCost(cost) : cost;
}

// Keeps the part of the found path that the budget pays for. If each step costs 2 and the budget
// is 5, two steps are kept and 4 is returned. A result of 0 with a null lastTile means no path.
// The old path is cleared before the goal is checked, so a refused goal leaves none behind.
uint32_t LevelGrid::BuildMovePath(const Character* unit, uint32_t budget, float distanceLimit, int32_t startX,
                                  int32_t startY, int32_t goalX, int32_t goalY, LevelTile*& lastTile) {
  lastTile = nullptr;
  path.clear();
  pathCursor = 0;
  const LevelTile* goal = GetTile(goalX, goalY);
  if (!goal || !IsWalkableTerrain(goal->terrain) || (goal->occupant && goal->occupant != unit)) return 0;
  std::vector<LevelTile*> found;
  AStarFindPath(*this, unit, startX, startY, goalX, goalY, found);
  // Every caller moves the unit from the tile it stands on: that tile decides whether the
  // first step is diagonal.
  const LevelTile* previous = GetTile(startX, startY);
  uint32_t cost = 0;
  float walked = 0.0f;
  for (size_t i = 0; i < found.size(); ++i) {
    LevelTile* step = found[i];
    if (!step) break;
    // A limit of 0 means none. The way to the first tile is not counted: with a limit of 2 and
    // straight steps, the third tile brings the sum to 2 and is left out.
    if (distanceLimit != 0.0f && i > 0) {
      const float dx = static_cast<float>(step->x) - static_cast<float>(found[i - 1]->x);
      const float dy = static_cast<float>(step->y) - static_cast<float>(found[i - 1]->y);
      walked += std::sqrt(dx * dx + dy * dy);
      if (walked >= distanceLimit) break;
    }
    if (cost > budget) break;
    const uint32_t c = StepCost(previous, step);
    if (cost + c > budget) break;
    cost += c;
    path.push_back(step);
    previous = step;
  }
  if (path.empty()) return 0;
  lastTile = path.back();
  return cost;
}

void LevelGrid::LinkNeighbours() {
  // The order must match LevelTile's neighbour constants, which index the same array; north is
  // towards smaller y.
  static const int kOffsets[LevelTile::kNeighbourCount][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1},
                                                             {-1, 0},  {1, 0},  {0, -1}, {0, 1}};
  for (int32_t i = 0; i < count && tiles; ++i) {
    LevelTile& t = tiles[i];
    for (int n = 0; n < LevelTile::kNeighbourCount; ++n)
      t.neighbours[n] = GetTile(t.x + kOffsets[n][0], t.y + kOffsets[n][1]);
  }
}

}  // namespace Vulmoth

// Where a unit can walk within a budget of action points: the least cost from its tile to
// every tile it can reach, paying each step as LevelGrid::BuildMovePath pays it (the
// terrain's cost, a diagonal 1.4 times that, truncated) and moving as the path search
// moves (eight ways, diagonals past blocked corners, only onto tiles free for the unit).
// The move itself follows the path search, which heads for its goal rather than taking
// the cheapest way, so a tile's reach cost is the least a move there can cost: the
// battle's "can it get there this turn" asks BuildMovePath, "where could it get to" asks
// this.
//
// One object serves many floods: its buffers are kept between them.
#pragma once
#include <cstdint>
#include <vector>

namespace Vulmoth {

class Character;
struct LevelGrid;
struct LevelTile;

class GridReach {
 public:
  static constexpr uint32_t kUnreached = UINT32_MAX;
  // A budget no flood can spend.
  static constexpr uint32_t kNoLimit = UINT32_MAX;

  struct Reached {
    LevelTile* tile;
    uint32_t cost;
  };

  // Floods the grid from the tile at (x, y), which the unit stands on, up to the budget.
  // Returns how many tiles were reached, the start included (0 for a start off the grid).
  uint32_t Flood(const LevelGrid& grid, const Character* unit, int32_t x, int32_t y, uint32_t budget);
  // The least cost of reaching the tile in the last flood, or kUnreached.
  uint32_t CostOf(const LevelTile* tile) const;
  // The tiles of the last flood in the order their costs became final: cheapest first.
  const std::vector<Reached>& reached() const { return reached_; }

 private:
  const LevelGrid* grid_ = nullptr;
  std::vector<uint32_t> cost_;
  // Tile indices waiting at each cost, in a ring as wide as the dearest step.
  std::vector<std::vector<uint32_t>> buckets_;
  std::vector<Reached> reached_;
};

}  // namespace Vulmoth

// The path search and the move path paid for in action points, on maps built in the test,
// and the reach flood against both.
#include <gtest/gtest.h>

#include "engine/framework/GWRand.h"
#include "game/battle/GridReach.h"
#include "game/battle/PathSearch.h"
#include "tests/battle/TestGrid.h"

using GridTest::TestGrid;
using GridTest::Unit;
using GridTest::Where;
using Vulmoth::GridReach;
using Vulmoth::LevelTile;

namespace {
// The cost BuildMovePath reports for the unit's move to (x, y) with a budget, and the path
// it keeps as a string of tiles.
struct Move {
  uint32_t cost;
  std::string path;
  LevelTile* last;
};
Move MoveTo(TestGrid& g, char unit, int x, int y, uint32_t budget, float limit = 0.0f) {
  const LevelTile* from = g.Of(unit);
  Move m{0, "", nullptr};
  m.cost = g.grid.BuildMovePath(Unit(unit), budget, limit, from->x, from->y, x, y, m.last);
  for (const LevelTile* t : g.grid.path) m.path += Where(t);
  return m;
}
}  // namespace

TEST(PathCost, DiagonalStepsCostOnePointFourTimesTruncated) {
  const uint32_t expected[] = {1, 2, 4, 5, 6, 8, 9, 11, 12, 13};
  for (uint32_t c = 1; c <= 10; ++c) EXPECT_EQ(Vulmoth::DiagonalStepCost(c), expected[c - 1]) << "cost " << c;
  EXPECT_EQ(Vulmoth::DiagonalStepCost(0), 0u);
}

TEST(BuildMovePath, AStepToANeighbourPaysItsTerrain) {
  struct Case {
    int dx, dy;
    uint8_t mudCost;
    uint32_t cost;
  } cases[] = {
      {1, 0, 2, 2},   // straight onto mud
      {0, -1, 3, 3},  //
      {1, 1, 2, 2},   // diagonal: trunc(1.4 x 2) = 2
      {-1, 1, 3, 4},  // trunc(1.4 x 3) = 4
  };
  for (const Case& c : cases) {
    TestGrid g({"~~~", "~U~", "~~~"});
    g.grid.terrainCost[Vulmoth::kTerrainMud] = c.mudCost;
    const Move m = MoveTo(g, 'U', 1 + c.dx, 1 + c.dy, 50);
    EXPECT_EQ(m.cost, c.cost) << c.dx << "," << c.dy;
    EXPECT_EQ(m.path, Where(g.At(1 + c.dx, 1 + c.dy)));
    EXPECT_EQ(m.last, g.At(1 + c.dx, 1 + c.dy));
  }
}

TEST(BuildMovePath, RefusesAGoalItCannotStandOn) {
  TestGrid g({"U.#B", "...."});
  struct Case {
    int x, y;
    const char* why;
  } cases[] = {{0, 0, "its own tile"}, {2, 0, "blocked"}, {3, 0, "another unit's"}, {4, 0, "off the grid"},
               {0, -1, "off the grid"}};
  for (const Case& c : cases) {
    g.grid.path.push_back(g.At(1, 1));  // a previous path is always replaced
    const Move m = MoveTo(g, 'U', c.x, c.y, 50);
    EXPECT_EQ(m.cost, 0u) << c.why;
    EXPECT_EQ(m.path, "") << c.why;
    EXPECT_EQ(m.last, nullptr) << c.why;
    EXPECT_FALSE(g.grid.HasPathStepsLeft());
  }
}

TEST(BuildMovePath, KeepsWhatTheBudgetPaysFor) {
  TestGrid g({"U~~~~"});
  g.grid.terrainCost[Vulmoth::kTerrainMud] = 2;
  Move whole = MoveTo(g, 'U', 4, 0, 8);
  EXPECT_EQ(whole.cost, 8u);
  EXPECT_EQ(whole.path, "(1, 0)(2, 0)(3, 0)(4, 0)");
  EXPECT_EQ(whole.last, g.At(4, 0));
  EXPECT_TRUE(g.grid.HasPathStepsLeft());
  g.grid.pathCursor = static_cast<uint32_t>(g.grid.path.size());
  EXPECT_FALSE(g.grid.HasPathStepsLeft());

  Move short1 = MoveTo(g, 'U', 4, 0, 7);
  EXPECT_EQ(short1.cost, 6u);
  EXPECT_EQ(short1.path, "(1, 0)(2, 0)(3, 0)");
  EXPECT_EQ(short1.last, g.At(3, 0));
  EXPECT_EQ(g.grid.pathCursor, 0u);
  EXPECT_EQ(MoveTo(g, 'U', 4, 0, 1).cost, 0u);
}

TEST(BuildMovePath, ADistanceLimitStopsBeforeTheStepThatReachesIt) {
  TestGrid g({"U....", "....."});
  EXPECT_EQ(MoveTo(g, 'U', 4, 0, 50, 0.0f).path, "(1, 0)(2, 0)(3, 0)(4, 0)");
  // The first step is free of the limit; the second is at least 1 long.
  EXPECT_EQ(MoveTo(g, 'U', 4, 0, 50, 1.0f).path, "(1, 0)");
  EXPECT_EQ(MoveTo(g, 'U', 4, 0, 50, 2.5f).path, "(1, 0)(2, 0)(3, 0)");
}

TEST(BuildMovePath, StepsDiagonallyPastBlockedCorners) {
  TestGrid g({"U#", "#."});
  const Move m = MoveTo(g, 'U', 1, 1, 50);
  EXPECT_EQ(m.path, "(1, 1)");
  EXPECT_EQ(m.cost, 1u);
}

TEST(AStarFindPath, GoesRoundAWallWithinItsStepsAndGivesUpBeyondThem) {
  // A wall the search has to follow down to its end: four rows deep it is found, fifty
  // rows deep the search fills the pocket before it and stops after 201 steps.
  auto wall = [](int depth) {
    std::vector<std::string> rows(static_cast<size_t>(depth + 2), std::string(9, '.'));
    for (int y = 0; y < depth; ++y) rows[static_cast<size_t>(y)][5] = '#';
    return rows;
  };
  for (int depth : {4, 50}) {
    const std::vector<std::string> rows = wall(depth);
    Vulmoth::LevelGrid grid;
    std::vector<LevelTile> tiles(rows.size() * 9);
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < 9; ++x) {
        LevelTile& t = tiles[y * 9 + x];
        t.x = static_cast<uint8_t>(x);
        t.y = static_cast<uint8_t>(y);
        t.terrain = rows[y][x] == '#' ? Vulmoth::kTerrainBlocked : Vulmoth::kTerrainNormal;
      }
    grid.width = 9;
    grid.height = static_cast<int32_t>(rows.size());
    grid.count = static_cast<int32_t>(tiles.size());
    grid.tiles = tiles.data();
    grid.LinkNeighbours();
    std::vector<LevelTile*> path;
    const bool found = Vulmoth::AStarFindPath(grid, nullptr, 2, 0, 8, 0, path);
    GridReach reach;
    reach.Flood(grid, nullptr, 2, 0, GridReach::kNoLimit);
    ASSERT_NE(reach.CostOf(grid.GetTile(8, 0)), GridReach::kUnreached) << "a way exists";
    if (depth == 4) {
      ASSERT_TRUE(found);
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(path.back(), grid.GetTile(8, 0));
      const LevelTile* previous = grid.GetTile(2, 0);
      for (const LevelTile* step : path) {
        EXPECT_TRUE(previous->IsDiagonalNeighbour(step) || std::abs(previous->x - step->x) + std::abs(previous->y - step->y) == 1);
        EXPECT_NE(step->terrain, Vulmoth::kTerrainBlocked);
        previous = step;
      }
    } else {
      EXPECT_FALSE(found);
      EXPECT_TRUE(path.empty());
    }
  }
}

TEST(AStarFindPath, AStartAtTheGoalGivesAnEmptyPath) {
  TestGrid g({"..", ".."});
  std::vector<LevelTile*> path{g.At(1, 1)};
  EXPECT_TRUE(Vulmoth::AStarFindPath(g.grid, nullptr, 1, 0, 1, 0, path));
  EXPECT_TRUE(path.empty());
  // A goal off the grid is never reached.
  EXPECT_FALSE(Vulmoth::AStarFindPath(g.grid, nullptr, 0, 0, 7, 7, path));
}

TEST(AStarSearch, FreesEveryNodeItMade) {
  TestGrid g({"......", ".####.", "......"});
  Vulmoth::AStarContext context{g.grid.tiles, g.grid.width, g.grid.height, nullptr};
  Vulmoth::AStarSearch search(context);
  search.SetStartAndGoal(0, 0, 5, 2);
  uint32_t state = Vulmoth::AStarSearch::kSearching;
  while (state == Vulmoth::AStarSearch::kSearching) state = search.Step();
  ASSERT_EQ(state, Vulmoth::AStarSearch::kSucceeded);
  // Only the solution is left: the start, each step, the goal.
  uint32_t chain = 0;
  for (const Vulmoth::AStarNode* n = search.SolutionStart(); n; n = n->child) ++chain;
  EXPECT_EQ(search.allocatedNodes, chain);
  search.FreeSolutionNodes();
  EXPECT_EQ(search.allocatedNodes, 0u);
  // A search with nowhere to go fails once its open list is empty, and keeps nothing.
  TestGrid walled({".#.", "##.", "..."});
  Vulmoth::AStarSearch stuck(Vulmoth::AStarContext{walled.grid.tiles, 3, 3, nullptr});
  stuck.SetStartAndGoal(0, 0, 2, 2);
  while ((state = stuck.Step()) == Vulmoth::AStarSearch::kSearching) {
  }
  EXPECT_EQ(state, Vulmoth::AStarSearch::kFailed);
  EXPECT_EQ(stuck.allocatedNodes, 0u);
}

TEST(GridReach, GivesEachTileItsLeastCostWithinTheBudget) {
  TestGrid g({"U.~", ".#.", "..B"});
  g.grid.terrainCost[Vulmoth::kTerrainMud] = 3;
  GridReach reach;
  EXPECT_EQ(reach.Flood(g.grid, Unit('U'), 0, 0, GridReach::kNoLimit), 7u);
  const uint32_t u = GridReach::kUnreached;
  // Mud east of (1, 0) costs 3; the tile below it is a diagonal step from (1, 0); the
  // blocked tile and the other unit's are never entered.
  const uint32_t expected[3][3] = {{0, 1, 4}, {1, u, 2}, {2, 2, u}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(reach.CostOf(g.At(x, y)), expected[y][x]) << Where(g.At(x, y));
  // The cheapest come first.
  for (size_t i = 1; i < reach.reached().size(); ++i) EXPECT_LE(reach.reached()[i - 1].cost, reach.reached()[i].cost);

  EXPECT_EQ(reach.Flood(g.grid, Unit('U'), 0, 0, 1), 3u);
  EXPECT_EQ(reach.CostOf(g.At(2, 1)), u);
  EXPECT_EQ(reach.Flood(g.grid, Unit('U'), 9, 9, 5), 0u);
}

// The flood's cost is the least a move can cost: BuildMovePath, which follows the greedy
// search, never pays less, and on open ground of one cost it pays exactly that.
TEST(GridReach, IsTheLeastAMoveThereCosts) {
  GlimmerwickFramework::GWSeedRand(1234);
  std::vector<std::string> rows(12, std::string(12, '.'));
  for (std::string& r : rows)
    for (char& c : r) {
      const int roll = GlimmerwickFramework::GWRand() % 10;
      c = roll == 0 ? '#' : (roll == 1 ? '~' : (roll == 2 ? '=' : '.'));
    }
  rows[6][6] = 'U';
  TestGrid g({rows[0].c_str(), rows[1].c_str(), rows[2].c_str(), rows[3].c_str(), rows[4].c_str(), rows[5].c_str(),
              rows[6].c_str(), rows[7].c_str(), rows[8].c_str(), rows[9].c_str(), rows[10].c_str(),
              rows[11].c_str()});
  g.grid.terrainCost[Vulmoth::kTerrainMud] = 3;
  g.grid.terrainCost[Vulmoth::kTerrainTrench] = 2;
  GridReach reach;
  reach.Flood(g.grid, Unit('U'), 6, 6, GridReach::kNoLimit);
  int compared = 0;
  for (const GridReach::Reached& r : reach.reached()) {
    LevelTile* last = nullptr;
    const uint32_t paid = g.grid.BuildMovePath(Unit('U'), 10000, 0.0f, 6, 6, r.tile->x, r.tile->y, last);
    if (last != r.tile) continue;  // not found within the search's steps
    EXPECT_GE(paid, r.cost) << Where(r.tile);
    ++compared;
  }
  EXPECT_GT(compared, 50);

  TestGrid open({".......", ".......", "...U...", ".......", "......."});
  reach.Flood(open.grid, Unit('U'), 3, 2, GridReach::kNoLimit);
  for (const GridReach::Reached& r : reach.reached()) {
    LevelTile* last = nullptr;
    EXPECT_EQ(open.grid.BuildMovePath(Unit('U'), 100, 0.0f, 3, 2, r.tile->x, r.tile->y, last), r.cost)
        << Where(r.tile);
  }
}

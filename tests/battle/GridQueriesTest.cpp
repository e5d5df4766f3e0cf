// The grid's look-ups on maps built in the test: tiles by coordinates, neighbour links and
// their orders, free tiles next to and near a tile, the nearest free neighbour of a target,
// and line of sight.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/GridQueries.h"
#include "tests/battle/TestGrid.h"

using GridTest::TestGrid;
using GridTest::Unit;
using GridTest::Where;
using Vulmoth::LevelTile;

TEST(GridLookup, TilesByCoordinatesAndTheirNeighbours) {
  TestGrid g({"...", "...", "..."});
  EXPECT_EQ(g.grid.GetTile(2, 2), &g.grid.tiles[8]);
  for (auto [x, y] : {std::pair{3, 0}, {-1, 0}, {0, 3}, {0, -1}}) EXPECT_EQ(g.grid.GetTile(x, y), nullptr) << x << "," << y;

  // The record's order: NW, NE, SW, SE, W, E, N, S.
  const LevelTile* c = g.At(1, 1);
  const int expected[LevelTile::kNeighbourCount][2] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (int n = 0; n < LevelTile::kNeighbourCount; ++n)
    EXPECT_EQ(c->neighbours[n], g.At(expected[n][0], expected[n][1])) << "slot " << n;

  const LevelTile* edge = g.At(0, 1);
  EXPECT_EQ(edge->neighbours[LevelTile::kW], nullptr);
  EXPECT_EQ(edge->neighbours[LevelTile::kNW], nullptr);
  EXPECT_EQ(edge->neighbours[LevelTile::kSW], nullptr);
  EXPECT_EQ(edge->neighbours[LevelTile::kE], g.At(1, 1));

  TestGrid one({"."});
  for (const LevelTile* n : one.At(0, 0)->neighbours) EXPECT_EQ(n, nullptr);
}

TEST(GridLookup, FreeMeansWalkableAndEmptyOrTheUnitsOwn) {
  TestGrid g({".~#+=-*^AB"});
  const bool walkable[] = {true, true, false, false, true, true, false, false};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Vulmoth::IsTileFree(g.At(k, 0), Unit('A')), walkable[k]) << "terrain " << k;
  EXPECT_TRUE(Vulmoth::IsTileFree(g.Of('A'), Unit('A')));
  EXPECT_FALSE(Vulmoth::IsTileFree(g.Of('B'), Unit('A')));
  EXPECT_FALSE(Vulmoth::IsTileFree(nullptr, Unit('A')));
}

// The free neighbour is the first free one of W, NW, E, NE, N, S, SW, SE: with the first k
// of them taken, it is the k-th.
TEST(FindFreeNeighbourTile, TakesTheFirstFreeInItsOrder) {
  const int order[8][2] = {{0, 1}, {0, 0}, {2, 1}, {2, 0}, {1, 0}, {1, 2}, {0, 2}, {2, 2}};
  for (int k = 0; k < 8; ++k) {
    TestGrid g({"...", ".U.", "..."});
    for (int i = 0; i < k; ++i) g.At(order[i][0], order[i][1])->terrain = Vulmoth::kTerrainBlocked;
    EXPECT_EQ(Vulmoth::FindFreeNeighbourTile(g.Of('U')), g.At(order[k][0], order[k][1])) << "with " << k << " taken";
  }
  TestGrid none({"ABC", "DUE", "FGH"});
  EXPECT_EQ(Vulmoth::FindFreeNeighbourTile(none.Of('U')), nullptr);
  EXPECT_EQ(Vulmoth::FindFreeNeighbourTile(nullptr), nullptr);
  // A neighbour is free for the tile's own occupant, so an empty tile takes any free one.
  TestGrid empty({"#.", "##"});
  EXPECT_EQ(Vulmoth::FindFreeNeighbourTile(empty.At(0, 0)), empty.At(1, 0));
}

TEST(FindNearestFreeTile, SearchesTheNorthWestCornerFirst) {
  // A full 3 x 3 block in open ground: the search of the centre's neighbours' neighbours
  // starts at the north-west corner, whose west neighbour is free.
  TestGrid g({".....", ".ABC.", ".DUE.", ".FGH.", "....."});
  EXPECT_EQ(Where(Vulmoth::FindNearestFreeTile(g.Of('U'))), "(0, 1)");
  // A free neighbour of the tile itself comes first.
  TestGrid near({".....", ".AB..", ".DUE.", ".FGH.", "....."});
  EXPECT_EQ(Where(Vulmoth::FindNearestFreeTile(near.Of('U'))), "(3, 1)");
}

TEST(FindNearestFreeTile, GoesDepthFirstWestBeforeANearerEast) {
  // From E the free tile to the east is three steps away, the western one five: the search
  // follows the west all the way down first.
  TestGrid g({".ABCDEFG."});
  EXPECT_EQ(Where(Vulmoth::FindNearestFreeTile(g.Of('E'))), "(0, 0)");
  TestGrid closed({"ABCDEFG"});
  EXPECT_EQ(Vulmoth::FindNearestFreeTile(closed.Of('D')), nullptr);
}

TEST(FindNearestFreeTile, SearchesAWholeFullGridOfTheLargestSizeWithoutRecursing) {
  Vulmoth::LevelGrid grid;
  std::vector<LevelTile> tiles(255 * 255);
  for (int y = 0; y < 255; ++y)
    for (int x = 0; x < 255; ++x) {
      LevelTile& t = tiles[static_cast<size_t>(y * 255 + x)];
      t.x = static_cast<uint8_t>(x);
      t.y = static_cast<uint8_t>(y);
      t.terrain = Vulmoth::kTerrainBlocked;
    }
  grid.width = grid.height = 255;
  grid.count = 255 * 255;
  grid.tiles = tiles.data();
  grid.LinkNeighbours();
  EXPECT_EQ(Vulmoth::FindNearestFreeTile(grid.GetTile(127, 127)), nullptr);
  // One free tile in the far corner is found from the other.
  tiles.back().terrain = Vulmoth::kTerrainNormal;
  EXPECT_EQ(Vulmoth::FindNearestFreeTile(grid.GetTile(0, 0)), &tiles.back());
}

TEST(SortNeighboursByDistance, TakesTheNearestFreeNeighbourInItsTieOrder) {
  // The unit stands two tiles north of the target: N is nearest.
  TestGrid g({".....", "..U..", ".....", "..T..", "....."});
  LevelTile* target = g.Of('T');
  EXPECT_EQ(Where(Vulmoth::SortNeighboursByDistance(target, Unit('U'), g.Of('U'))), "(2, 2)");
  // With N taken, NW and NE are equally near: NW comes first in W, E, N, S, NW, NE, SW, SE.
  g.At(2, 2)->occupant = Unit('X');
  EXPECT_EQ(Where(Vulmoth::SortNeighboursByDistance(target, Unit('U'), g.Of('U'))), "(1, 2)");
  // A taken tile is never chosen, however near.
  g.At(1, 2)->terrain = Vulmoth::kTerrainCover;
  g.At(3, 2)->terrain = Vulmoth::kTerrainBlocked;
  EXPECT_EQ(Where(Vulmoth::SortNeighboursByDistance(target, Unit('U'), g.Of('U'))), "(1, 3)");
  // Standing next to the target on its own tile, the unit's tile counts as free for it.
  TestGrid beside({"#U#", "#T#", "###"});
  EXPECT_EQ(Vulmoth::SortNeighboursByDistance(beside.Of('T'), Unit('U'), beside.Of('U')), beside.Of('U'));
  TestGrid closed({"ABC", "DTE", "FGH"});
  EXPECT_EQ(Vulmoth::SortNeighboursByDistance(closed.Of('T'), Unit('U'), closed.At(0, 0)), nullptr);
}

TEST(CompareTileDistance, FreeBeforeTakenThenNearerFirst) {
  const Vulmoth::TileDistance nearTaken{1.0f, nullptr, false}, farFree{9.0f, nullptr, true},
      nearFree{4.0f, nullptr, true};
  EXPECT_TRUE(Vulmoth::CompareTileDistance(farFree, nearTaken));
  EXPECT_FALSE(Vulmoth::CompareTileDistance(nearTaken, farFree));
  EXPECT_TRUE(Vulmoth::CompareTileDistance(nearFree, farFree));
  EXPECT_FALSE(Vulmoth::CompareTileDistance(nearFree, nearFree));
}

TEST(Normalize2D, ScalesToUnitLengthAndGivesTheLength) {
  float x = 3.0f, y = -4.0f;
  EXPECT_FLOAT_EQ(Vulmoth::Normalize2D(x, y), 5.0f);
  EXPECT_FLOAT_EQ(x, 0.6f);
  EXPECT_FLOAT_EQ(y, -0.8f);
  float zx = 0.0f, zy = 0.0f;
  EXPECT_EQ(Vulmoth::Normalize2D(zx, zy), 0.0f);
  EXPECT_FALSE(std::isnan(zx) || std::isnan(zy));
}

TEST(LineOfSight, OnlyBlockedTerrainBlocksAndTheStartIsNotTested) {
  TestGrid g({
      ".......",  //
      "...#...",  //
      ".......",  //
      "...+...",  //
      ".#.....",  //
      "#......",  //
      "...^*=~",  //
  });
  struct Case {
    int x0, y0, x1, y1;
    bool clear;
  } cases[] = {
      {0, 1, 6, 1, false},   // a blocked tile between them
      {0, 3, 6, 3, true},    // raised cover between them does not block
      {0, 6, 6, 6, true},    // nor the other kinds
      {2, 2, 2, 2, true},    // a tile to itself
      {0, 5, 6, 5, true},    // the start tile is never tested
      {6, 5, 0, 5, false},   // the end tile is
      {-9, 1, 99, 1, false}, // coordinates are clamped into the grid
      {3, 0, 3, 6, false},   // straight down through (3, 1)
      {0, 0, 6, 6, true},    // a diagonal steps the column and the row together
      {0, 3, 3, 0, true},    // the other diagonal: (1, 2), (2, 1), (3, 0)
      {1, 0, 5, 2, false},   // x-major through (3, 1)
  };
  for (const Case& c : cases)
    EXPECT_EQ(g.grid.HasLineOfSight(c.x0, c.y0, c.x1, c.y1), c.clear)
        << "(" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1 << ")";

  // A staircase would touch the blocked tiles beside a diagonal; the diagonal does not.
  EXPECT_TRUE(TestGrid({".#.", "#..", "..."}).grid.HasLineOfSight(0, 0, 2, 2));
  EXPECT_FALSE(TestGrid({"..#", ".#.", "#.."}).grid.HasLineOfSight(0, 0, 2, 2));
}

TEST(LineOfSight, EveryLineOfAGridStaysInsideIt) {
  // Run under AddressSanitizer: no walk may step off the tile array, whatever the ends.
  TestGrid g({".#..#", "..#..", "#...."});
  int blocked = 0;
  for (int x0 = -1; x0 <= 5; ++x0)
    for (int y0 = -1; y0 <= 3; ++y0)
      for (int x1 = -1; x1 <= 5; ++x1)
        for (int y1 = -1; y1 <= 3; ++y1) blocked += g.grid.HasLineOfSight(x0, y0, x1, y1) ? 0 : 1;
  EXPECT_GT(blocked, 0);
  Vulmoth::LevelGrid empty;
  EXPECT_TRUE(empty.HasLineOfSight(0, 0, 3, 3));
}

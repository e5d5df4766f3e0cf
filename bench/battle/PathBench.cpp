// The battle's reach query beside a plain Dijkstra written here over the same 64 x 64
// grid and step costs: 25 action points from the centre, and a flood of the whole grid.
// Prints the times and their ratio; asserts nothing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "bench/BenchReporter.h"
#include "engine/framework/GWRand.h"
#include "game/battle/GridReach.h"
#include "game/battle/LevelGrid.h"
#include "game/battle/PathSearch.h"

using Vulmoth::LevelGrid;
using Vulmoth::LevelTile;

namespace {

constexpr int kSide = 64;
// main looks the results up under names ending in /25, so a new value here needs the same change
// there.
constexpr uint32_t kBudget = 25;

// Ground with one tile in eight blocked and one in eight mud, the unit in the centre.
struct Battlefield {
  // grid.tiles points into this vector, so it must keep its size, and a copied Battlefield would
  // still point at the first one's tiles.
  std::vector<LevelTile> tiles;
  LevelGrid grid;
  int centre = kSide / 2;

  Battlefield() : tiles(kSide * kSide) {
    GlimmerwickFramework::GWSeedRand(1234);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        LevelTile& t = tiles[static_cast<size_t>(y * kSide + x)];
        t.x = static_cast<uint8_t>(x);
        t.y = static_cast<uint8_t>(y);
        const int roll = GlimmerwickFramework::GWRand() % 8;
        t.terrain = roll == 0 ? Vulmoth::kTerrainBlocked : (roll == 1 ? Vulmoth::kTerrainMud : Vulmoth::kTerrainNormal);
      }
    // The start may have rolled blocked or mud; tile 32 * 64 + 32 = 2080 is put back to normal
    // ground.
    tiles[static_cast<size_t>(centre * kSide + centre)].terrain = Vulmoth::kTerrainNormal;
    grid.width = grid.height = kSide;
    grid.count = kSide * kSide;
    grid.tiles = tiles.data();
    grid.terrainCost[Vulmoth::kTerrainMud] = 2;
    grid.LinkNeighbours();
  }
};

// Built on the first call, which is main's, so neither side's timing includes it and both floods
// run over the same tiles.
Battlefield& Field() {
  static Battlefield field;
  return field;
}

// Textbook Dijkstra with a binary heap, over the neighbour links and the costs the game pays.
uint32_t PlainDijkstra(const LevelGrid& grid, int x, int y, uint32_t budget, std::vector<uint32_t>& dist) {
  // UINT32_MAX marks a tile not reached. main compares these values with CostOf directly, so both
  // must use the same mark. Passing the same vector again reuses its storage.
  dist.assign(static_cast<size_t>(grid.count), UINT32_MAX);
  using Entry = std::pair<uint32_t, uint32_t>;
  // std::greater turns the heap round so the cheapest entry is on top, ties going to the lower
  // tile index.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  const uint32_t start = static_cast<uint32_t>(y * grid.width + x);
  dist[start] = 0;
  open.push({0, start});
  uint32_t reached = 0;
  while (!open.empty()) {
    const auto [d, i] = open.top();
    open.pop();
    // Entries stay in the heap when a cheaper way turns up. A tile pushed at 5 and then at 4 is
    // expanded at 4; the later 5 no longer matches dist and is dropped.
    if (d != dist[i]) continue;
    ++reached;
    const LevelTile& t = grid.tiles[i];
    for (int n = 0; n < LevelTile::kNeighbourCount; ++n) {
      const LevelTile* next = t.neighbours[n];
      if (!next || !Vulmoth::IsWalkableTerrain(next->terrain) || next->occupant) continue;
      const uint32_t c = d + grid.StepCost(&t, next);
      const uint32_t j = static_cast<uint32_t>(next - grid.tiles);
      // A cost equal to the budget is still within reach: 25 passes, 26 does not. Demanding a
      // strictly lower cost keeps a tile from being pushed twice at one cost, so reached counts it
      // once.
      if (c > budget || c >= dist[j]) continue;
      dist[j] = c;
      open.push({c, j});
    }
  }
  return reached;
}

void BM_ReachQuery(benchmark::State& state) {
  Battlefield& f = Field();
  Vulmoth::GridReach reach;
  const uint32_t budget = static_cast<uint32_t>(state.range(0));
  uint32_t reached = 0;
  for (auto _ : state) {
    reached = reach.Flood(f.grid, nullptr, f.centre, f.centre, budget);
    benchmark::DoNotOptimize(reached);
  }
  state.counters["tiles"] = reached;
}
// The arguments become part of the names main looks up, and the reporter keeps times in this unit,
// which is why main prints them as microseconds unchanged.
BENCHMARK(BM_ReachQuery)->Arg(kBudget)->Arg(Vulmoth::GridReach::kNoLimit)->Unit(benchmark::kMicrosecond);

void BM_PlainDijkstra(benchmark::State& state) {
  Battlefield& f = Field();
  std::vector<uint32_t> dist;
  const uint32_t budget = static_cast<uint32_t>(state.range(0));
  uint32_t reached = 0;
  for (auto _ : state) {
    reached = PlainDijkstra(f.grid, f.centre, f.centre, budget, dist);
    benchmark::DoNotOptimize(reached);
  }
  state.counters["tiles"] = reached;
}
BENCHMARK(BM_PlainDijkstra)->Arg(kBudget)->Arg(Vulmoth::GridReach::kNoLimit)->Unit(benchmark::kMicrosecond);

// The move the battle plans for a click: the search and its cut to the budget.
void BM_BuildMovePath(benchmark::State& state) {
  Battlefield& f = Field();
  LevelTile* last = nullptr;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f.grid.BuildMovePath(nullptr, kBudget, 0.0f, f.centre, f.centre, f.centre + 12,
                                                  f.centre - 9, last));
  }
}
BENCHMARK(BM_BuildMovePath)->Unit(benchmark::kMicrosecond);

}  // namespace

// The check covers the same two budgets that are timed, and a disagreement returns 1 before any
// benchmark runs.
int main(int argc, char** argv) {
  // The two floods must agree before their times mean anything.
  Battlefield& f = Field();
  Vulmoth::GridReach reach;
  std::vector<uint32_t> dist;
  for (uint32_t budget : {kBudget, Vulmoth::GridReach::kNoLimit}) {
    reach.Flood(f.grid, nullptr, f.centre, f.centre, budget);
    PlainDijkstra(f.grid, f.centre, f.centre, budget, dist);
    for (int i = 0; i < f.grid.count; ++i)
      if (reach.CostOf(&f.tiles[static_cast<size_t>(i)]) != dist[static_cast<size_t>(i)]) {
        std::fprintf(stderr, "path_bench: the floods disagree at tile %d\n", i);
        return 1;
      }
  }
  benchmark::Initialize(&argc, argv);
  GWBench::TimesReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const std::string limit = "/" + std::to_string(Vulmoth::GridReach::kNoLimit);
  // A benchmark left out by a filter is not in times; operator[] then inserts 0, and the tests
  // below skip its line rather than divide by zero.
  const double game = reporter.times["BM_ReachQuery/25"], plain = reporter.times["BM_PlainDijkstra/25"];
  const double flood = reporter.times["BM_ReachQuery" + limit];
  const double plainFlood = reporter.times["BM_PlainDijkstra" + limit];
  if (game > 0 && plain > 0)
    std::printf("reach query, 25 points from the centre of 64 x 64: game %.1f us, plain Dijkstra %.1f us, "
                "ratio %.2f (aim: at most 1.2)\n",
                game, plain, game / plain);
  if (flood > 0 && plainFlood > 0)
    std::printf("full-grid flood: game %.3f ms (aim: under 1 ms), plain Dijkstra %.3f ms, ratio %.2f\n",
                flood / 1000.0, plainFlood / 1000.0, flood / plainFlood);
  benchmark::Shutdown();
  return 0;
}

/*
 * Seeds GWRand with a fixed value, then times one call per iteration.
 */
#include <benchmark/benchmark.h>

#include "engine/framework/GWRand.h"

static void BM_Rand(benchmark::State& state) {
  GlimmerwickFramework::GWSeedRand(1234);
  for (auto _ : state) benchmark::DoNotOptimize(GlimmerwickFramework::GWRand());
}
BENCHMARK(BM_Rand);

// Whole battle frames of level 2 of the sample data in a 1024 x 600 window: the
// application's frame as the game runs it (the battle's Tick with its controller and
// interface, its Render with the scene, the 2D nodes and the interface, the cursor, and the
// buffer swap), without and with the two picking passes a click on the battlefield makes
// (a unit, then a tile). Each frame is timed on its own; the median and its share of the
// 16.7 ms of a frame at 60 per second are reported as counters. Run under a display
// (xvfb-run -s "-screen 0 1024x600x24").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "game/battle/Level.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

namespace {

constexpr uint32_t kStepMs = 16;
constexpr double kBudgetMs = 1000.0 / 60.0;
// Frames run before timing: the level's switch, its interface's fade in, the first uploads.
constexpr int kWarmUpFrames = 120;

// The application with a clock of fixed steps, as a scripted run of the game has it.
class SteppedApp : public Vulmoth::VulmothApp {
 public:
  uint32_t now = 1000;

 protected:
  uint32_t ReadTickCount() const override { return now; }
};

struct Battle {
  std::unique_ptr<SteppedApp> app;
  Vulmoth::Level* level = nullptr;
  bool ready = false;

  Battle() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GW_HEADLESS", "1", 0);
    GlimmerwickGfx::GWRenderer* r = GlimmerwickGfx::GWRenderer::Instance();
    r->SetFullScreen(false);
    if (!r->Init(1024, 600, 1024, 600, 512.0f, 300.0f, 10.0f)) return;
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_BENCH_DATA_DIR;
    Vulmoth::MountDataFolders();
    Vulmoth::InitDatabases("English");
    app = std::make_unique<SteppedApp>();
    app->SetLevel(2);
    level = new Vulmoth::Level(2);
    app->Start(level);
    for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    ready = app->currentSection == level && (level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  }
  ~Battle() {
    app.reset();
    GlimmerwickGfx::GWRenderer::DestroyInstance();
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
  }
  void Frame() {
    app->now += kStepMs;
    app->Tick();
  }
};

Battle& TheBattle() {
  static Battle battle;
  return battle;
}

void Report(benchmark::State& state, std::vector<double>& ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["budget_%"] = 100.0 * median / kBudgetMs;
}

void BM_BattleFrame(benchmark::State& state) {
  Battle& battle = TheBattle();
  if (!battle.ready) {
    state.SkipWithError("level 2 did not load into a window");
    return;
  }
  const bool pick = state.range(0) != 0;
  Vulmoth::Level& level = *battle.level;
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (pick) {
      // Where a click in the middle of the battlefield would look.
      level.pointerPosition[0] = 512.0f;
      level.pointerPosition[1] = 300.0f;
      benchmark::DoNotOptimize(level.PickCharacterUnderCursor(false));
      benchmark::DoNotOptimize(level.PickTileUnderCursor());
    }
    battle.Frame();
    const auto end = std::chrono::steady_clock::now();
    ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  Report(state, ms);
}
BENCHMARK(BM_BattleFrame)->ArgName("pick")->Arg(0)->Arg(1)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

// Emission timing: the windows of the tick step, rate and span modes, birth delays snapped
// to the step, the system's maximum and the pool's 1024 records as limits of a step that
// later steps do not make up, and a stopped system's way off the list and back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/GWParticleEmitter.h"
#include "engine/gfx/GWParticleSystemPlugin.h"
#include "tests/particles/ParticleWorld.h"

using namespace GlimmerwickGfx;
using ParticleTest::TestPlugin;
using ParticleTest::World;

namespace {

// Binds one system to the plug-in and makes it play from the current clock.
std::vector<GWEffectTableEntry>& StartPlaying(World& w, GWParticleSystem* system, TestPlugin* plugin) {
  std::vector<GWEffectTableEntry>& table = w.Table({{system->name.c_str(), plugin}});
  w.manager->StartEffectTable(w.dummy, table.data(), nullptr);
  w.manager->RestartEffectTable(table.data());
  return table;
}

// The particles the plug-in initialised in each of `frames` frames of `ticks`.
std::vector<int> EmittedPerFrame(World& w, TestPlugin* plugin, int frames, float ticks = 320.0f) {
  std::vector<int> out;
  for (int f = 0; f < frames; ++f) {
    const int before = plugin->initialised;
    w.Step(ticks);
    out.push_back(plugin->initialised - before);
  }
  return out;
}

// The birth delays of the `n` particles allocated last, oldest first.
std::vector<float> NewestDelays(const GWParticleManager& m, int n) {
  std::vector<float> out;
  for (const GWParticle* p = m.activeParticles; p && n > 0; p = p->next, --n)
    out.insert(out.begin(), p->birthDelay);
  return out;
}

}  // namespace

TEST(Emission, EachWindowEmitsTheTimesDueInIt) {
  const struct {
    const char* what;
    bool rateMode;
    float rateOrSpan;
    uint32_t count;
    float start, end;
    float frameTicks;
    std::vector<int> perFrame;
  } cases[] = {
      // S = 1440, X = 3040, one emission each 150 ticks: two a window for five windows,
      // never the eleventh.
      {"rate 32/s, 1280 to 2880, count 11",
       true,
       32.0f,
       11,
       1280.0f,
       2880.0f,
       320.0f,
       {0, 0, 0, 0, 2, 2, 2, 2, 2, 0, 0, 0}},
      // Frames two windows long emit what the windows they step over held.
      {"the same in frames of two windows", true, 32.0f, 11, 1280.0f, 2880.0f, 640.0f, {0, 0, 2, 4, 4, 0}},
      // S = 160, X = 1120, interval 320: the times 480, 800 and 1120; S itself never.
      {"span of 4 over 0 to 960", false, 4.0f, 0, 0.0f, 960.0f, 320.0f, {1, 1, 1, 0, 0, 0}},
      {"span of 1 never emits", false, 1.0f, 0, 0.0f, 960.0f, 320.0f, {0, 0, 0, 0, 0, 0}},
      {"span of 1 over no ticks never emits", false, 1.0f, 0, 500.0f, 500.0f, 320.0f, {0, 0, 0, 0}},
      {"rate 0 never emits", true, 0.0f, 11, 0.0f, 640.0f, 320.0f, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    TestPlugin* plugin = w.Plugin();
    if (c.rateMode)
      plugin->Rate(c.rateOrSpan, c.count, c.start, c.end);
    else
      plugin->Span(c.rateOrSpan, c.start, c.end);
    GWParticleSystem* system = w.System("fx_A", 64);
    StartPlaying(w, system, plugin);
    EXPECT_EQ(EmittedPerFrame(w, plugin, static_cast<int>(c.perFrame.size()), c.frameTicks), c.perFrame);
    EXPECT_EQ(system->liveCount, static_cast<uint32_t>(plugin->initialised));
    // Every emitter has stopped by itself once the clock passed its end window.
    EXPECT_TRUE(plugin->emitter.flags & GW_EMITTER_STOPPED);
  }
}

TEST(Emission, ParticlesOfAWindowAreBornOnWholeSteps) {
  // The i-th particle of a window waits i x interval snapped to the nearest multiple of the
  // 320-tick step: 150 and 100 snap to 0, 200 to 320.
  const struct {
    float rate;
    float clock;  // the window spawned in, after the one at 1440
    std::vector<float> delays;
  } cases[] = {
      {32.0f, 1440.0f, {0, 0}},
      {48.0f, 1440.0f, {0, 0, 320}},
      {24.0f, 1760.0f, {0, 320}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    World w;
    TestPlugin* plugin = w.Plugin();
    plugin->Rate(c.rate, 100, 1280.0f, 9600.0f);
    GWParticleSystem* system = w.System("fx_A", 64);
    StartPlaying(w, system, plugin);
    ASSERT_EQ(system->startBase, 160.0f);
    GWParticleSystemPlugin::SpawnParticles(&plugin->emitter, system, 1440.0f);
    const int first = plugin->initialised;
    if (c.clock != 1440.0f) GWParticleSystemPlugin::SpawnParticles(&plugin->emitter, system, c.clock);
    const int n = c.clock != 1440.0f ? plugin->initialised - first : first;
    EXPECT_EQ(NewestDelays(*w.manager, n), c.delays);
  }
}

TEST(Emission, AFullSystemEmitsNothingAndTheWindowsItMissedAreNotMadeUp) {
  World w;
  TestPlugin* plugin = w.Plugin();
  plugin->Rate(32.0f, 11, 1280.0f, 2880.0f);  // two a window from the fifth frame
  plugin->life.lifetimeMinimum = 700.0f;      // a particle lives through three updates
  GWParticleSystem* system = w.System("fx_A", 3);
  StartPlaying(w, system, plugin);
  EmittedPerFrame(w, plugin, 4);
  // 2; 1 (the maximum); none while full, also in the frame whose update frees two; then
  // the 2 of the window of the day, not the 5 held back before.
  EXPECT_EQ(EmittedPerFrame(w, plugin, 6), (std::vector<int>{2, 1, 0, 0, 2, 0}));
  EXPECT_LE(system->liveCount, 3u);
}

TEST(Emission, ThePoolHolds1024AndAnExhaustedPoolEndsTheStepForGood) {
  {
    World w;
    GWParticleSystem* a = w.System("a", 2000);
    GWParticleSystem* b = w.System("b", 2000);
    for (int i = 0; i < 1000; ++i) ASSERT_NE(w.manager->AllocParticle(a), nullptr);
    for (int i = 0; i < 24; ++i) ASSERT_NE(w.manager->AllocParticle(b), nullptr);
    EXPECT_EQ(w.manager->AllocParticle(b), nullptr);
    EXPECT_EQ(w.manager->liveCount, 1024u);
    EXPECT_EQ(w.manager->freeCount, 0u);
    EXPECT_EQ(w.manager->highWater, 1024u);
    // Freed records come back through the free list.
    w.manager->FreeParticles(b);
    EXPECT_EQ(b->liveCount, 0u);
    EXPECT_EQ(w.manager->freeCount, 24u);
    for (int i = 0; i < 24; ++i) ASSERT_NE(w.manager->AllocParticle(a), nullptr);
    EXPECT_EQ(w.manager->AllocParticle(a), nullptr);
    EXPECT_EQ(a->liveCount, 1024u);
  }
  {
    // A system holds 500 records; another emits 640 a window (an emission each half tick).
    World w;
    GWParticleSystem* holder = w.System("holder", 1024);
    for (int i = 0; i < 500; ++i) {
      GWParticle* p = w.manager->AllocParticle(holder);
      ASSERT_NE(p, nullptr);
      p->lifetime = 1e9f;
      p->age = 0.0f;
      p->birthDelay = 0.0f;
    }
    TestPlugin* plugin = w.Plugin();
    plugin->Rate(9600.0f, 1000000, 0.0f, 1e6f);
    GWParticleSystem* system = w.System("fx_A", 2000);
    StartPlaying(w, system, plugin);
    EXPECT_EQ(EmittedPerFrame(w, plugin, 2), (std::vector<int>{524, 0}));
    w.manager->FreeParticles(holder);
    // The next window's 640 get the 500 records there are; the 756 that found none earlier
    // are never emitted.
    EXPECT_EQ(EmittedPerFrame(w, plugin, 1), std::vector<int>{500});
    EXPECT_EQ(system->liveCount, 1024u);
    EXPECT_EQ(w.manager->freeCount, 0u);
  }
}

TEST(Emission, AStoppedSystemLeavesTheListWithItsLastParticleAndARestartBringsItBack) {
  World w;
  TestPlugin* plugin = w.Plugin();
  plugin->Rate(32.0f, 2, 0.0f, 320.0f);  // one particle, in the first window
  plugin->life.lifetimeMinimum = 700.0f;
  GWParticleSystem* system = w.System("fx_A", 8);
  std::vector<GWEffectTableEntry>& table = StartPlaying(w, system, plugin);
  EXPECT_EQ(EmittedPerFrame(w, plugin, 3), (std::vector<int>{1, 0, 0}));
  // The emitter stopped by itself; its particle still lives, so the system stays.
  EXPECT_TRUE(plugin->emitter.flags & GW_EMITTER_STOPPED);
  EXPECT_EQ(w.manager->activeSystems, system);
  w.Step();  // the particle dies
  EXPECT_EQ(system->liveCount, 0u);
  EXPECT_EQ(w.manager->activeSystems, nullptr);
  EXPECT_FALSE(system->systemFlags & (GW_PSYS_LISTED | GW_PSYS_PLAYING));
  EXPECT_EQ(system->manager, w.manager.get());
  w.Step();
  EXPECT_EQ(plugin->initialised, 1);

  w.manager->RestartEffectTable(table.data());
  EXPECT_EQ(w.manager->activeSystems, system);
  EXPECT_TRUE(system->systemFlags & GW_PSYS_PLAYING);
  EXPECT_FALSE(plugin->emitter.flags & GW_EMITTER_STOPPED);
  // The start base is the window of the last update; the next update emits that window's
  // particle although it runs a window later.
  EXPECT_EQ(system->startBase, 1440.0f);
  EXPECT_EQ(EmittedPerFrame(w, plugin, 2), (std::vector<int>{1, 0}));
}

TEST(Emission, NothingEmitsWhileHiddenOrNotPlaying) {
  World w;
  TestPlugin* plugin = w.Plugin();
  plugin->Rate(32.0f, 1000, 0.0f, 1e6f);
  GWParticleSystem* system = w.System("fx_A", 64);
  std::vector<GWEffectTableEntry>& table = w.Table({{"fx_A", plugin}});
  w.manager->StartEffectTable(w.dummy, table.data(), nullptr);
  // Bound and listed, but silent until a restart.
  EXPECT_EQ(w.manager->activeSystems, system);
  EXPECT_EQ(EmittedPerFrame(w, plugin, 3), (std::vector<int>{0, 0, 0}));
  w.manager->RestartEffectTable(table.data());
  system->nodeFlags |= GW_NODE_HIDDEN;
  EXPECT_EQ(EmittedPerFrame(w, plugin, 2), (std::vector<int>{0, 0}));
  system->nodeFlags &= ~GW_NODE_HIDDEN;
  EXPECT_GT(EmittedPerFrame(w, plugin, 1)[0], 0);
}

TEST(Manager, StartsWithAFreePoolStillClockAndItsVertexStorage) {
  GWParticleManager::DestroyInstance();
  GWParticleManager* m = GWParticleManager::Instance();
  EXPECT_EQ(m->freeCount, 1024u);
  EXPECT_EQ(m->liveCount, 0u);
  EXPECT_EQ(m->highWater, 0u);
  EXPECT_EQ(m->activeParticles, nullptr);
  EXPECT_EQ(m->freeParticles, nullptr);
  EXPECT_EQ(m->activeSystems, nullptr);
  EXPECT_EQ(m->clock, 0.0f);
  EXPECT_EQ(m->clockSpeed, 0.0f);  // nothing moves until the game sets a speed
  // Position (3 floats), texture coordinates (2 floats) and colour (4 bytes), 32 a vertex.
  EXPECT_EQ(m->vertexBuffer.attributeMask, GW_VERTEX_POSITION | GW_VERTEX_TEXCOORD | GW_VERTEX_COLOUR);
  EXPECT_EQ(m->vertexBuffer.format[5].offset, 12);
  EXPECT_EQ(m->vertexBuffer.format[10].offset, 20);
  EXPECT_EQ(m->vertexBuffer.stride, 32u);
  EXPECT_EQ(m->vertexBuffer.vertexCount, 6144u);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(m->vertexBuffer.data) % 16, 0u);
  GWParticleManager::DestroyInstance();
}

// A small particle world for the tests: a manager of its own, an effect dummy with particle
// systems under it, and a test plug-in whose records each test sets. The plug-in counts the
// particles it initialises and can report its own destruction.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWSingleSetParticlePlugin.h"

namespace ParticleTest {

using namespace GlimmerwickGfx;

class TestPlugin : public GWSingleSetParticlePlugin {
 public:
  // Emits nothing until a test gives it an emitter. Particles are born at the node, at
  // rest, living 1e6 ticks, 2 units wide in a constant colour at full alpha.
  TestPlugin() {
    look.flags = 0;
    look.startAlpha = 255.0f;
    for (float& k : look.alphaKeys) k = 2.0f;  // never fading within a life
    for (int c = 0; c < 3; ++c) look.startColour[c] = look.endColour[c] = 100.0f + 50.0f * c;
    look.startSize.x = 1.0f;
    velocity.kind = GW_VELOCITY_ANY_DIRECTION;  // with speed 0: at rest
    life.lifetimeMinimum = 1e6f;
    shape.kind = GW_SHAPE_NODE_POSITION;
    layer.SetMaterialName("test_particles.smoke");
    BuildRandomTables(&look);
  }
  ~TestPlugin() override {
    if (onDestroy) onDestroy();
  }
  // Rate mode: `rate` a second, emission indices up to `count`, from start to end ticks.
  void Rate(float rate, uint32_t count, float start, float end) {
    emitter.flags = GW_EMITTER_RATE_MODE;
    emitter.rate = rate;
    emitter.rateModeCount = count;
    emitter.start = start;
    emitter.end = end;
  }
  // Span mode: `count` emission times from start to end.
  void Span(float count, float start, float end) {
    emitter.flags = 0;
    emitter.spanCount = count;
    emitter.start = start;
    emitter.end = end;
  }
  void InitParticle(GWParticle* particle) override {
    ++initialised;
    GWSingleSetParticlePlugin::InitParticle(particle);
  }

  int initialised = 0;
  std::function<void()> onDestroy;
};

class World {
 public:
  World() : manager(std::make_unique<GWParticleManager>()) {
    GlimmerwickFramework::GWSeedRand(1234);
    dummy = new GWDummy();
    dummy->name = "fx";
  }
  ~World() {
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) GWRef::Release(*it);
    GWRef::Release(dummy);
    for (GWParticleSystemPlugin* p : plugins) GWRef::Release(p);
    manager.reset();
  }
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A particle system under the dummy.
  GWParticleSystem* System(const std::string& name, uint32_t maxParticles) {
    auto* s = new GWParticleSystem();
    s->name = name;
    s->maxParticles = maxParticles;
    GWRef::AddChild(dummy, s);
    systems.push_back(s);
    return s;
  }
  // A plug-in the world releases at its end (entries hold it without a reference of their own).
  TestPlugin* Plugin() {
    plugins.push_back(new TestPlugin());
    return static_cast<TestPlugin*>(plugins.back());
  }
  // A table of (system name, plug-in) entries and its terminating entry.
  std::vector<GWEffectTableEntry>& Table(
      std::vector<std::pair<const char*, GWParticleSystemPlugin*>> entries) {
    tables.emplace_back();
    for (const auto& e : entries) tables.back().push_back({e.first, e.second, nullptr});
    tables.back().push_back({});
    return tables.back();
  }
  // One frame of `ticks` particle ticks at clock speed 1, as the render queue runs it.
  void Step(float ticks = 320.0f, GWCamera* camera = nullptr) {
    manager->Update(camera, ticks / GWParticleManager::kTicksPerSecond, manager->clock, 30);
    manager->clock += ticks;
  }
  uint32_t ListedCount() const {
    uint32_t n = 0;
    for (GWParticleSystem* s = manager->activeSystems; s; s = s->next) ++n;
    return n;
  }

  std::unique_ptr<GWParticleManager> manager;
  GWDummy* dummy = nullptr;
  std::vector<GWParticleSystem*> systems;
  std::vector<GWParticleSystemPlugin*> plugins;
  // Tables whose entries stay where they are.
  std::list<std::vector<GWEffectTableEntry>> tables;
};

}  // namespace ParticleTest

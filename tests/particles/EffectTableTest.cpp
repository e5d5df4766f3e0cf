// Effect tables: binding a table's systems under an effect's dummy once, restarting,
// stopping, clearing and detaching them as a whole, the notify's events, layer materials
// found in the scene's loader, and the holder whose destruction hands the particles back
// and takes the systems off before their plug-ins go (also when the scene went first).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleEmitter.h"
#include "engine/gfx/GWParticleSystemNotify.h"
#include "engine/gfx/GWPluginHolder.h"
#include "tests/particles/ParticleWorld.h"

using namespace GlimmerwickGfx;
using ParticleTest::TestPlugin;
using ParticleTest::World;
using Table = std::vector<GWEffectTableEntry>;

namespace {

struct Event {
  uint32_t time, event;
  GWEffectTableEntry* table;
  bool operator==(const Event& o) const { return time == o.time && event == o.event && table == o.table; }
};

class RecordingNotify : public GWParticleSystemNotify {
 public:
  uint32_t OnParticleSystemEvent(uint32_t time, uint32_t event, GWEffectTableEntry* table) override {
    events.push_back({time, event, table});
    return 3;
  }
  std::vector<Event> events;
};

// Two systems, each with a plug-in that emits two particles a window from the start on.
struct TwoSystems {
  World w;
  GWParticleSystem* a = w.System("fx_A", 64);
  GWParticleSystem* b = w.System("fx_B", 64);
  TestPlugin* pa = Emitting(w.Plugin());
  TestPlugin* pb = Emitting(w.Plugin());
  Table& table = w.Table({{"fx_A", pa}, {"fx_B", pb}});

  static TestPlugin* Emitting(TestPlugin* p) {
    p->Rate(32.0f, 100000, 0.0f, 1e7f);
    return p;
  }
  void Start(GWParticleSystemNotify* notify = nullptr) {
    w.manager->StartEffectTable(w.dummy, table.data(), notify);
  }
  void Restart() { w.manager->RestartEffectTable(table.data()); }
};

}  // namespace

TEST(EffectTables, StartingBindsEachSystemOnceWithoutMakingItPlay) {
  TwoSystems t;
  RecordingNotify first, second;
  t.Start(&first);
  ASSERT_EQ(t.table[0].system, t.a);
  ASSERT_EQ(t.table[1].system, t.b);
  EXPECT_EQ(t.w.ListedCount(), 2u);
  EXPECT_EQ(t.a->plugin, t.pa);
  EXPECT_EQ(t.pa->referenceCount, 2);  // the test's and the system's
  EXPECT_EQ(t.a->manager, t.w.manager.get());
  EXPECT_EQ(t.a->effectTable, t.table.data());
  EXPECT_EQ(t.a->notify, &first);
  EXPECT_FALSE(t.a->systemFlags & GW_PSYS_PLAYING);
  ASSERT_EQ(t.a->drawListCount, 1);
  EXPECT_EQ(t.a->drawLists[0].capacity, 64u);

  // Again: the entries are found again, nothing else changes.
  t.table[0].system = nullptr;
  t.Start(&second);
  EXPECT_EQ(t.table[0].system, t.a);
  EXPECT_EQ(t.w.ListedCount(), 2u);
  EXPECT_EQ(t.pa->referenceCount, 2);
  EXPECT_EQ(t.a->notify, &first);
  t.w.Step();
  EXPECT_EQ(t.a->liveCount + t.b->liveCount, 0u);  // silent until restarted
}

TEST(EffectTables, MissingNamesEntriesWithoutPlugInsAndEmptyTablesDoNothing) {
  World w;
  GWParticleSystem* a = w.System("fx_A", 64);
  TestPlugin* p = TwoSystems::Emitting(w.Plugin());
  GWParticleSystem* elsewhere = w.System("fx_C", 64);
  Table& table = w.Table({{"fx_missing", p}, {"fx_A", nullptr}, {"fx_C", nullptr}});
  table[2].system = elsewhere;  // an entry without a plug-in keeps what it holds
  Table& empty = w.Table({});
  for (Table* t : {&table, &empty}) {
    w.manager->StartEffectTable(w.dummy, t->data(), nullptr);
    w.manager->RestartEffectTable(t->data());
    w.Step();
    GWParticleManager::StopEffectTable(t->data());
    w.manager->ClearEffectTable(t->data());
    w.Step();
  }
  w.manager->StartEffectTable(nullptr, table.data(), nullptr);
  w.manager->StartEffectTable(w.dummy, nullptr, nullptr);
  EXPECT_EQ(table[0].system, nullptr);
  EXPECT_EQ(table[1].system, nullptr);
  EXPECT_EQ(table[2].system, elsewhere);
  EXPECT_EQ(a->plugin, nullptr);
  EXPECT_EQ(a->manager, nullptr);
  EXPECT_EQ(w.ListedCount(), 0u);
  EXPECT_EQ(w.manager->liveCount, 0u);
  EXPECT_EQ(p->referenceCount, 1);
  w.manager->DetachEffectTable(table.data());
  EXPECT_EQ(table[2].system, nullptr);
}

TEST(EffectTables, RestartPlaysFromTheWindowOfTheClockAndStopLetsTheParticlesLive) {
  TwoSystems t;
  RecordingNotify notify;
  t.Start(&notify);
  for (int i = 0; i < 4; ++i) t.w.Step();  // the last update ran at 960
  t.Restart();
  EXPECT_EQ(t.a->startBase, 1120.0f);  // the centre of [960, 1280)
  EXPECT_TRUE(t.a->systemFlags & GW_PSYS_PLAYING);
  EXPECT_EQ(t.a->liveCount, 0u);
  // Its particles come with the next update, which runs a window later: those of the
  // restart's window and of the update's own, two each.
  t.w.Step();
  EXPECT_EQ(t.a->liveCount, 4u);
  EXPECT_EQ(t.b->liveCount, 4u);
  t.w.Step();
  EXPECT_EQ(t.a->liveCount, 6u);

  GWParticleManager::StopEffectTable(t.table.data());
  EXPECT_TRUE(t.pa->emitter.flags & GW_EMITTER_STOPPED);
  t.w.Step();
  EXPECT_EQ(t.a->liveCount, 6u);  // no more come; those there live on
  EXPECT_EQ(t.w.ListedCount(), 2u);

  // A restart before they die: they vanish and emission starts again.
  t.Restart();
  EXPECT_EQ(t.a->liveCount, 0u);
  EXPECT_EQ(t.w.manager->liveCount, 0u);
  EXPECT_FALSE(t.pa->emitter.flags & GW_EMITTER_STOPPED);
  t.w.Step();
  EXPECT_EQ(t.a->liveCount, 4u);

  const std::vector<Event> expected = {{960, 1, t.table.data()},  {960, 1, t.table.data()},
                                       {0, 3, t.table.data()},    {0, 3, t.table.data()},
                                       {1920, 1, t.table.data()}, {1920, 1, t.table.data()}};
  EXPECT_EQ(notify.events, expected);
}

TEST(EffectTables, ClearCutsTheParticlesOffAndTheSystemGoesOnEmitting) {
  TwoSystems t;
  t.Start();
  t.Restart();
  t.w.Step();
  t.w.Step();
  ASSERT_EQ(t.a->liveCount, 4u);
  t.w.manager->ClearEffectTable(t.table.data());
  EXPECT_EQ(t.a->liveCount, 0u);
  EXPECT_EQ(t.w.manager->freeCount, GWParticleManager::kPoolSize);
  EXPECT_TRUE(t.a->systemFlags & GW_PSYS_PLAYING);
  EXPECT_EQ(t.w.ListedCount(), 2u);
  t.w.Step();
  EXPECT_EQ(t.a->liveCount, 2u);
}

TEST(EffectTables, NoEventsButForRestartsAndStops) {
  World w;
  GWParticleSystem* a = w.System("fx_A", 8);
  TestPlugin* p = w.Plugin();
  p->Rate(32.0f, 2, 0.0f, 320.0f);   // one particle, then it stops by itself
  p->life.lifetimeMinimum = 700.0f;  // and the particle dies after the stop
  Table& table = w.Table({{"fx_A", p}});
  RecordingNotify notify;
  w.manager->StartEffectTable(w.dummy, table.data(), &notify);
  w.manager->RestartEffectTable(table.data());
  for (int i = 0; i < 5; ++i) w.Step();
  // Stopped by itself and off the list: nobody is told.
  EXPECT_EQ(w.ListedCount(), 0u);
  w.manager->ClearEffectTable(table.data());
  w.manager->DetachEffectTable(table.data());
  EXPECT_EQ(notify.events, (std::vector<Event>{{0, 1, table.data()}}));
  EXPECT_EQ(a->manager, w.manager.get());
}

TEST(EffectTables, DetachTakesTheSystemsOffAndAStartThenFindsThemWithoutBindingThem) {
  TwoSystems t;
  t.Start();
  t.Restart();
  t.w.Step();
  t.w.manager->DetachEffectTable(t.table.data());
  EXPECT_EQ(t.table[0].system, nullptr);
  EXPECT_EQ(t.w.ListedCount(), 0u);
  EXPECT_EQ(t.w.manager->liveCount, 0u);
  EXPECT_EQ(t.a->manager, t.w.manager.get());
  EXPECT_EQ(t.a->systemFlags & GW_PSYS_RUN_TIME_MASK, 0u);
  // They keep their manager: a start finds them but does not bind them again...
  t.Start();
  EXPECT_EQ(t.table[0].system, t.a);
  EXPECT_EQ(t.w.ListedCount(), 0u);
  EXPECT_EQ(t.pa->referenceCount, 2);
  // ...and a restart puts them back on the list.
  t.Restart();
  EXPECT_EQ(t.w.ListedCount(), 2u);
  t.w.Step();
  EXPECT_GT(t.a->liveCount, 0u);
}

TEST(EffectTables, LayerMaterialsComeFromTheLoaderThatOwnsTheNode) {
  World w;
  auto* loader = new AssetLoaderClass();
  GWRef* node = loader->CreateAsset("fx", GW_TYPE_DUMMY, false, nullptr);
  GWRef* system = loader->CreateAsset("fx_A", GW_TYPE_PARTICLE_SYSTEM, false, nullptr);
  GWRef* other = loader->CreateAsset("fx_B", GW_TYPE_PARTICLE_SYSTEM, false, nullptr);
  ASSERT_TRUE(node && system && other);
  GWRef::AddChild(node, system);
  GWRef::AddChild(node, other);
  auto* smoke = dynamic_cast<GWFixedMaterial*>(
      loader->CreateAsset("test_particles.smoke", GW_TYPE_FIXED_MATERIAL, false, nullptr));
  ASSERT_NE(smoke, nullptr);
  TestPlugin* found = w.Plugin();
  TestPlugin* missing = w.Plugin();
  missing->layer.SetMaterialName("test_particles.flash");
  Table& table = w.Table({{"fx_A", found}, {"fx_B", missing}});
  w.manager->StartEffectTable(static_cast<GWNode*>(node), table.data(), nullptr);
  EXPECT_EQ(found->layer.material, smoke);
  EXPECT_EQ(smoke->referenceCount, 2);
  EXPECT_EQ(missing->layer.material, nullptr);
  // A node no loader owns leaves the materials as they are.
  TestPlugin* loose = w.Plugin();
  GWParticleSystem* unowned = w.System("fx_A", 8);
  Table& looseTable = w.Table({{"fx_A", loose}});
  w.manager->StartEffectTable(w.dummy, looseTable.data(), nullptr);
  EXPECT_EQ(looseTable[0].system, unowned);
  EXPECT_EQ(loose->layer.material, nullptr);
  // The scene goes before the plug-ins: the material lives on in the layer that holds it.
  delete loader;
  EXPECT_EQ(table[0].system, nullptr);
  EXPECT_EQ(w.ListedCount(), 1u);
  EXPECT_EQ(smoke->referenceCount, 1);
  EXPECT_EQ(smoke->owner, nullptr);
}

namespace {

// A holder of two systems' table, as the game's effect holders are made.
class TwoEntryHolder : public GWPluginHolderTable<2> {
 public:
  TwoEntryHolder() {
    entries[0] = {"fx_A", TwoSystems::Emitting(new TestPlugin()), nullptr};
    entries[1] = {"fx_B", TwoSystems::Emitting(new TestPlugin()), nullptr};
  }
  TestPlugin* Plugin(int i) { return static_cast<TestPlugin*>(entries[i].plugin); }
};

}  // namespace

TEST(EffectTables, AHolderGivesTheParticlesBackAndTakesItsSystemsOffBeforeItsPlugInsGo) {
  World w;
  GWParticleSystem* a = w.System("fx_A", 64);
  GWParticleSystem* b = w.System("fx_B", 64);
  auto* smoke = new GWFixedMaterial();
  auto* holder = new TwoEntryHolder();
  std::vector<std::string> log;
  for (int i = 0; i < 2; ++i) {
    TestPlugin* p = holder->Plugin(i);
    p->layer.SetMaterial(smoke);
    GWParticleSystem* s = i == 0 ? a : b;
    p->onDestroy = [&log, &w, s, i] {
      log.push_back(std::string(i == 0 ? "A" : "B") + " goes: live " + std::to_string(s->liveCount) +
                    (s->systemFlags & GW_PSYS_LISTED ? ", listed" : ", off the list") + ", plug-in " +
                    (s->plugin ? "kept" : "cleared") + ", pool " + std::to_string(w.manager->freeCount));
    };
  }
  GWEffectTableEntry* table = holder->GetTable();
  EXPECT_EQ(table, holder->entries);
  EXPECT_EQ(table[2].systemName, nullptr);
  w.manager->StartEffectTable(w.dummy, table, nullptr);
  w.manager->RestartEffectTable(table);
  w.Step();
  ASSERT_EQ(w.manager->liveCount, 4u);
  EXPECT_EQ(smoke->referenceCount, 3);
  delete holder;
  EXPECT_EQ(log, (std::vector<std::string>{"A goes: live 0, off the list, plug-in cleared, pool 1022",
                                           "B goes: live 0, off the list, plug-in cleared, pool 1024"}));
  EXPECT_EQ(w.ListedCount(), 0u);
  EXPECT_EQ(a->plugin, nullptr);
  EXPECT_EQ(a->effectTable, nullptr);
  EXPECT_EQ(smoke->referenceCount, 1);  // released with the systems' removal
  GWRef::Release(smoke);
  w.Step();
}

TEST(EffectTables, ASystemThatGoesFirstLeavesTheManagerAndItsEntry) {
  World w;
  GWParticleSystem* a = w.System("fx_A", 64);
  w.System("fx_B", 64);
  auto* holder = new TwoEntryHolder();
  w.manager->StartEffectTable(w.dummy, holder->GetTable(), nullptr);
  w.manager->RestartEffectTable(holder->GetTable());
  w.Step();
  ASSERT_EQ(a->liveCount, 2u);
  // The scene lets go of the system while it plays.
  w.systems.erase(w.systems.begin());
  GWRef::Release(a);
  EXPECT_EQ(holder->entries[0].system, nullptr);
  EXPECT_EQ(w.ListedCount(), 1u);
  EXPECT_EQ(w.manager->liveCount, 2u);
  w.Step();
  w.manager->RestartEffectTable(holder->GetTable());
  GWParticleManager::StopEffectTable(holder->GetTable());
  delete holder;
  EXPECT_EQ(w.ListedCount(), 0u);
  EXPECT_EQ(w.manager->freeCount, GWParticleManager::kPoolSize);
}

TEST(EffectTables, AManagerThatGoesFirstIsForgottenByItsSystems) {
  World w;
  GWParticleSystem* a = w.System("fx_A", 64);
  auto* holder = new TwoEntryHolder();
  w.manager->StartEffectTable(w.dummy, holder->GetTable(), nullptr);
  w.manager->RestartEffectTable(holder->GetTable());
  w.Step();
  w.manager.reset();
  EXPECT_EQ(a->manager, nullptr);
  EXPECT_EQ(a->liveCount, 0u);
  delete holder;
  EXPECT_EQ(a->plugin, nullptr);
}

// The effect holders: every holder's entries in table order with plug-ins of their own
// classes; destruction that releases the plug-ins and, for bound systems, takes them out of
// the manager first; every effect bound to the generated effect scene and played over
// explicit time from its restart to its end (or on, for the looping ones); missing nodes,
// rebinding, restarting, separate smoke plumes; and the scene check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWTypeId.h"
#include "game/effects/EffectHolders.h"
#include "game/effects/EffectPlugins.h"
#include "game/effects/EffectSceneCheck.h"
#include "game/shell/DataMounts.h"

using namespace GlimmerwickGfx;
using Holder = GWParticleSystemPlugin::GWPluginHolder;

namespace {

std::vector<std::string> EntryNames(Holder& holder) {
  std::vector<std::string> names;
  for (GWEffectTableEntry* e = holder.GetTable(); e->systemName; ++e) names.push_back(e->systemName);
  return names;
}

const PSys::EffectInfo* Find(const std::string& holder) {
  size_t count = 0;
  const PSys::EffectInfo* all = PSys::Effects(count);
  for (size_t i = 0; i < count; ++i)
    if (holder == all[i].holder) return &all[i];
  return nullptr;
}

// The generated effect scene in a loader of its own, and a particle manager of the test's.
class EffectScene : public ::testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    GlimmerwickFramework::GWSeedRand(1234);
    loader = std::make_unique<AssetLoaderClass>();
    AssetParseStats stats;
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "Effects.gfxMob", loader.get(), &stats));
    ASSERT_EQ(stats.applied, stats.records);
    manager = std::make_unique<GWParticleManager>();
  }
  void TearDown() override {
    // Holders go before the scene that holds their systems, and the manager last.
    holders.clear();
    loader.reset();
    manager.reset();
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
  }

  GWNode* Dummy(const char* name) { return dynamic_cast<GWNode*>(loader->FindAsset(GW_TYPE_DUMMY, name)); }
  Holder* Make(const std::string& holder) {
    const PSys::EffectInfo* info = Find(holder);
    if (!info) return nullptr;
    holders.emplace_back(info->create());
    return holders.back().get();
  }
  // Binds, clears and restarts the table under the node, as every owner plays an effect.
  void Play(GWNode* node, Holder* holder) {
    manager->StartEffectTable(node, holder->GetTable(), nullptr);
    manager->ClearEffectTable(holder->GetTable());
    manager->RestartEffectTable(holder->GetTable());
  }
  // One frame of `ticks` at clock speed 1.
  void Step(float ticks = 320.0f) {
    manager->Update(nullptr, ticks / GWParticleManager::kTicksPerSecond, manager->clock, 15);
    manager->clock += ticks;
  }
  uint32_t Live(Holder* holder) {
    uint32_t n = 0;
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e)
      if (e->system) n += e->system->liveCount;
    return n;
  }
  bool AnyListed(Holder* holder) {
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e)
      if (e->system && manager->IsListed(e->system)) return true;
    return false;
  }

  std::unique_ptr<AssetLoaderClass> loader;
  std::unique_ptr<GWParticleManager> manager;
  std::vector<std::unique_ptr<Holder>> holders;
};

}  // namespace

TEST(EffectHolders, EveryHolderHasItsEntriesInTableOrder) {
  const struct {
    const char* holder;
    const char* dummy;
    const char* entries;
  } cases[] = {
      {"Artillery", "Artillery", "artillery_smoke artillery_flame artillery_debris artillery_flash"},
      {"Artillery_miss", "Artillery_miss", "artillery_smoke_miss artillery_debris_miss"},
      {"boss_effect", "boss_effect", "boss_flame boss_smoke"},
      {"pigeon_feathers", "pigeon_feathers", "pigeon_feathers_A"},
      {"L3_rockfall", "L3_rockfall", "L3_rockfallA"},
      {"L7_ash", nullptr, "L7_ash_p"},
      {"MuzzleFire", "MuzzleFire", "rifle_muzzle_smoke rifle_muzzle_gunfire rifle_muzzle_flash"},
      {"spell_bane", "spell_bane", "spell_bane_B spell_bane_D spell_bane_C"},
      {"spell_heat", "spell_heat", "spell_heat_B spell_heat_D spell_heat_C"},
      {"spell_polyp", "spell_polyp", "spell_polyp_B spell_polyp_A"},
      {"spell_venom", "spell_venom", "spell_venom_B spell_venom_D spell_venom_C"},
      {"spell_wracka", "spell_wracka", "spell_wracka_B spell_wracka_D spell_wracka_C"},
      {"spell_wrackh", "spell_wrackh", "spell_wrackh_B spell_wrackh_D spell_wrackh_C"},
      {"spell_grasp", "spell_grasp", "spell_grasp_B spell_grasp_D spell_grasp_C"},
      {"spell_bane_effect", "spell_bane_effect", "spell_bane_effect_B spell_bane_effect_A"},
      {"spell_grasp_effect", "spell_grasp_effect",
       "spell_grasp_effect_B spell_grasp_effect_D spell_grasp_effect_C"},
      {"heat_effect", "heat_effect", "heat_smoke heat_flame heat_debris"},
      {"venom_effect", "venom_effect", "venom_smoke venom_flame venom_debris"},
      {"wracka_effect", "wracka_effect", "wracka_effectA wracka_effectB"},
      {"wrackh_effect", "wrackh_effect", "wrackh_effectB wrackh_effectA"},
      {"polyp_effect", "polyp_effect", "polyp_effect_A"},
      {"leng_effect", "leng_effect", "leng_smoke leng_debris"},
      {"PistolMuzzleFire", "PistolMuzzleFire",
       "pistol_muzzle_smoke pistol_muzzle_gunfire pistol_muzzle_flash"},
      {"mgMuzzleFire", "mgMuzzleFire", "mg_muzzle_smoke mg_muzzle_gunfire mg_muzzle_flash"},
      {"leng_MuzzleFire", "leng_MuzzleFire", "leng_muzzle_smoke leng_muzzle_gunfire"},
      {"blood_small", "blood_small", "blood_small_B blood_small_A"},
      {"blood_big", "blood_big", "blood_big_B blood_big_A"},
      {"dust_small", "dust_small", "dust_small_B dust_small_B01"},
      {"dust_spider", "dust_spider", "dust_spidB dust_spidA"},
      {"dust_vulmothid", "dust_vulmothid", "dust__vulmothidC dust__vulmothidB"},
      {"dust_dark_young", "dust_dark_young", "dust__dark_youngB dust__dark_youngA"},
      {"dust_polyp", "dust_polyp", "dust_polypA dust_polypB"},
      {"dust_boss", "dust_boss", "dust_bossC dust_bossB"},
      {"vlm_particle", "vlm_particle", "vlm_particleA"},
      {"polyp_perpetual", "polyp_perpetual", "polyp_perpetualA"},
      {"smoke", "smoke", "smokeA"},
      {"mach_smoke", "mach_smoke", "mach_smoke01"},
  };
  size_t count = 0;
  PSys::Effects(count);
  EXPECT_EQ(count, 37u);
  size_t plugins = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    const PSys::EffectInfo* info = Find(c.holder);
    ASSERT_NE(info, nullptr);
    if (c.dummy)
      EXPECT_STREQ(info->dummy, c.dummy);
    else
      EXPECT_EQ(info->dummy, nullptr);
    std::unique_ptr<Holder> holder(info->create());
    ASSERT_NE(holder, nullptr);
    std::istringstream expected(c.entries);
    std::vector<std::string> names{std::istream_iterator<std::string>(expected), {}};
    EXPECT_EQ(EntryNames(*holder), names);
    GWEffectTableEntry* table = holder->GetTable();
    for (size_t i = 0; i < names.size(); ++i, ++plugins) {
      auto* plugin = dynamic_cast<PSys::EffectParticlePlugin*>(table[i].plugin);
      ASSERT_NE(plugin, nullptr);
      // The entry's name is its plug-in class's, and the plug-in holds only the holder's reference.
      EXPECT_STREQ(plugin->Constants().name, table[i].systemName);
      EXPECT_EQ(plugin->referenceCount, 1);
      EXPECT_EQ(table[i].system, nullptr);
    }
    EXPECT_EQ(table[names.size()].plugin, nullptr);
    EXPECT_EQ(table[names.size()].system, nullptr);
  }
  EXPECT_EQ(plugins, 80u);
}

TEST(EffectHolders, AHolderNeverBoundReleasesExactlyItsPlugins) {
  auto* holder = new PSys::Artillery();
  std::vector<GWParticleSystemPlugin*> plugins;
  for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
    e->plugin->AddRef();
    plugins.push_back(e->plugin);
  }
  ASSERT_EQ(plugins.size(), 4u);
  delete holder;  // through the deleting destructor of the holder base
  for (GWParticleSystemPlugin* p : plugins) {
    EXPECT_EQ(p->referenceCount, 1);
    GWRef::Release(p);
  }
}

TEST(EffectHolders, HoldersOfOneEffectShareNothing) {
  GlimmerwickFramework::GWSeedRand(1234);
  // Two smoke markers: a plug-in and an emitter each.
  PSys::smoke a, b;
  EXPECT_NE(a.GetTable()[0].plugin, b.GetTable()[0].plugin);
  EXPECT_NE(a.GetTable()[0].plugin->GetEmitter(0), b.GetTable()[0].plugin->GetEmitter(0));
  // And random tables of their own, where the constants leave room for chance: the boss
  // flame's turning speeds spread by half.
  PSys::boss_effect c, d;
  const GWParticleLook* lc = c.GetTable()[0].plugin->GetLook(0);
  const GWParticleLook* ld = d.GetTable()[0].plugin->GetLook(0);
  bool differ = false;
  for (int e = 0; e < GWParticleLook::kTableSize; ++e) differ |= lc->angleTable[e][1] != ld->angleTable[e][1];
  EXPECT_TRUE(differ);
}

TEST_F(EffectScene, EveryEffectBindsToItsDummyWithItsMaterials) {
  size_t count = 0;
  const PSys::EffectInfo* effects = PSys::Effects(count);
  for (size_t i = 0; i < count; ++i) {
    if (!effects[i].dummy) continue;
    SCOPED_TRACE(effects[i].holder);
    GWNode* dummy = Dummy(effects[i].dummy);
    ASSERT_NE(dummy, nullptr);
    Holder* holder = Make(effects[i].holder);
    manager->StartEffectTable(dummy, holder->GetTable(), nullptr);
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
      SCOPED_TRACE(e->systemName);
      ASSERT_NE(e->system, nullptr);
      EXPECT_EQ(e->system->name, e->systemName);
      EXPECT_EQ(e->system->parent, dummy);
      EXPECT_EQ(e->system->tickStep, 320u);  // the scene writes 0: the engine's step stays
      EXPECT_EQ(e->system->plugin, e->plugin);
      EXPECT_EQ(e->plugin->referenceCount, 2);  // the holder's and the node's
      EXPECT_TRUE(manager->IsListed(e->system));
      GWParticleLayer* layer = e->plugin->GetLayer(0);
      ASSERT_NE(layer->material, nullptr);
      EXPECT_EQ(layer->material->GetName(), std::string(layer->materialName));
    }
  }
  std::vector<std::string> problems;
  EXPECT_TRUE(PSys::CheckEffectScene(*loader, problems));
  EXPECT_EQ(problems, std::vector<std::string>{});
}

// Each finite effect, restarted at once: nothing before its earliest window, particles
// during it, and nothing left (no particle, no listed system) once its last particle has
// lived out its life.
TEST_F(EffectScene, EveryFiniteEffectPlaysOnceFromItsRestartAndEnds) {
  size_t count = 0;
  const PSys::EffectInfo* effects = PSys::Effects(count);
  int played = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!effects[i].dummy) continue;
    Holder* holder = Make(effects[i].holder);
    float first = 1e30f, last = 0.0f;
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
      const auto* p = dynamic_cast<PSys::EffectParticlePlugin*>(e->plugin);
      first = std::min(first, p->emitter.start);
      last = std::max(last, p->emitter.end + p->life.lifetimeMinimum);
    }
    if (last > 1e6f) continue;  // the looping ones
    SCOPED_TRACE(effects[i].holder);
    ++played;
    Play(Dummy(effects[i].dummy), holder);
    const float begin = manager->clock;
    uint32_t most = 0;
    while (manager->clock - begin < last + 1280.0f) {
      const float at = manager->clock - begin;
      Step();
      if (at + 640.0f < first) {
        EXPECT_EQ(Live(holder), 0u) << "at " << at;
      }
      most = std::max(most, Live(holder));
    }
    EXPECT_GT(most, 0u);
    EXPECT_EQ(Live(holder), 0u);
    EXPECT_FALSE(AnyListed(holder));
    // A restart plays it again from the start.
    manager->RestartEffectTable(holder->GetTable());
    for (float t = 0; t < first + 1280.0f; t += 320.0f) Step();
    EXPECT_GT(Live(holder), 0u);
    manager->StopEffectTable(holder->GetTable());
    manager->ClearEffectTable(holder->GetTable());
  }
  EXPECT_EQ(played, 31);
}

TEST_F(EffectScene, LoopingEffectsGoOnAndThePolypStreamStopsAfterItsWindow) {
  Holder* smoke = Make("smoke");
  Holder* polyp = Make("polyp_perpetual");
  Play(Dummy("smoke"), smoke);
  Play(Dummy("polyp_perpetual"), polyp);
  // A second a frame: both keep emitting well past any finite effect.
  for (int s = 0; s < 60; ++s) Step(4800.0f);
  EXPECT_GT(Live(smoke), 0u);
  EXPECT_GT(Live(polyp), 0u);
  // 3,200,000 ticks of emission, then 14,400 more for the last particles.
  while (manager->clock < 3200000.0f + 14400.0f + 9600.0f) Step(4800.0f);
  EXPECT_EQ(Live(polyp), 0u);
  EXPECT_FALSE(AnyListed(polyp));
  EXPECT_GT(Live(smoke), 0u);
}

TEST_F(EffectScene, RestartingAFiniteEffectRemovesItsParticlesAndStartsOver) {
  Holder* blood = Make("blood_small");
  GWNode* dummy = Dummy("blood_small");
  Play(dummy, blood);
  for (int s = 0; s < 4; ++s) Step();
  ASSERT_GT(Live(blood), 0u);
  // Hit again: the earlier spurt goes at once.
  Play(dummy, blood);
  EXPECT_EQ(Live(blood), 0u);
  Step();
  EXPECT_GT(Live(blood), 0u);
  // A stop lets the born particles finish their lives.
  manager->StopEffectTable(blood->GetTable());
  const uint32_t before = Live(blood);
  Step();
  EXPECT_GT(Live(blood), 0u);
  EXPECT_LE(Live(blood), before);
}

TEST_F(EffectScene, DestroyingAPlayingHolderReturnsItsParticlesBeforeItsPlugins) {
  GWNode* dummy = Dummy("Artillery");
  GWRef* material = loader->FindAsset(GW_TYPE_ANY_MATERIAL, "artillery_particles.smoke");
  ASSERT_NE(material, nullptr);
  const uint16_t materialRefs = material->referenceCount;
  auto* holder = new PSys::Artillery();
  Play(dummy, holder);
  for (int s = 0; s < 10; ++s) Step();
  ASSERT_GT(Live(holder), 0u);
  ASSERT_GT(manager->liveCount, 0u);
  EXPECT_GT(material->referenceCount, materialRefs);
  std::vector<GWParticleSystem*> systems;
  for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) systems.push_back(e->system);
  delete holder;
  EXPECT_EQ(manager->liveCount, 0u);
  EXPECT_EQ(manager->freeCount, GWParticleManager::kPoolSize);
  EXPECT_EQ(manager->activeSystems, nullptr);
  EXPECT_EQ(material->referenceCount, materialRefs);
  for (GWParticleSystem* s : systems) {
    // The nodes stay with their scene, holding nothing of the holder.
    EXPECT_EQ(s->plugin, nullptr);
    EXPECT_EQ(s->liveCount, 0u);
    EXPECT_EQ(s->effectTable, nullptr);
  }
  // The scene plays on without it.
  Step();
}

TEST_F(EffectScene, NodesMissingUnderTheDummyAreHarmless) {
  // The pistol's names are not under the rifle's dummy; under the pigeon's the artillery
  // finds none; a hand-made dummy holds just one of two.
  Holder* pistol = Make("PistolMuzzleFire");
  Play(Dummy("MuzzleFire"), pistol);
  for (GWEffectTableEntry* e = pistol->GetTable(); e->systemName; ++e) EXPECT_EQ(e->system, nullptr);
  auto* partial = new GWDummy();
  partial->name = "partial";
  auto* only = new GWParticleSystem();
  only->name = "leng_smoke";
  only->maxParticles = 16;
  GWRef::AddChild(partial, only);
  Holder* leng = Make("leng_effect");
  Play(partial, leng);
  EXPECT_EQ(leng->GetTable()[0].system, only);
  EXPECT_EQ(leng->GetTable()[1].system, nullptr);
  for (int s = 0; s < 8; ++s) Step();
  EXPECT_GT(only->liveCount, 0u);
  EXPECT_EQ(Live(pistol), 0u);
  manager->StopEffectTable(leng->GetTable());
  manager->StopEffectTable(pistol->GetTable());
  manager->DetachEffectTable(pistol->GetTable());
  // The layer found no material of its name outside a loader: it draws without one.
  EXPECT_EQ(leng->GetTable()[0].plugin->GetLayer(0)->material, nullptr);
  holders.clear();
  EXPECT_EQ(only->plugin, nullptr);
  GWRef::Release(only);
  GWRef::Release(partial);
}

TEST_F(EffectScene, BindingAnAlreadyBoundNodeKeepsItsFirstBinding) {
  GWNode* dummy = Dummy("spell_bane");
  Holder* first = Make("spell_bane");
  Holder* second = Make("spell_bane");
  manager->StartEffectTable(dummy, first->GetTable(), nullptr);
  manager->StartEffectTable(dummy, second->GetTable(), nullptr);
  for (GWEffectTableEntry *a = first->GetTable(), *b = second->GetTable(); a->systemName; ++a, ++b) {
    ASSERT_EQ(a->system, b->system);
    EXPECT_EQ(a->system->plugin, a->plugin);
    EXPECT_EQ(a->system->effectTable, first->GetTable());
    EXPECT_EQ(b->plugin->referenceCount, 1);
  }
}

TEST_F(EffectScene, TheSceneCheckNamesWhatIsMissing) {
  GWNode* dummy = Dummy("smoke");
  GWRef* system = dummy->FindChild("smokeA", GW_TYPE_PARTICLE_SYSTEM);
  ASSERT_NE(system, nullptr);
  GWRef::RemoveChild(dummy, system);
  std::vector<std::string> problems;
  EXPECT_FALSE(PSys::CheckEffectScene(*loader, problems));
  EXPECT_EQ(problems, std::vector<std::string>{"no particle system \"smokeA\" under \"smoke\""});
  GWRef::AddChild(dummy, system);

  AssetLoaderClass empty;
  problems.clear();
  EXPECT_FALSE(PSys::CheckEffectScene(empty, problems));
  EXPECT_EQ(problems.size(), 36u);  // every dummy but the ash's, which nothing plays
}

TEST_F(EffectScene, AMuzzleStoppedBeforeItsFirstWindowShowsNothing) {
  // An enemy's animation changes 1280 ticks after its attack began: stopped and cleared.
  Holder* rifle = Make("MuzzleFire");
  Play(Dummy("MuzzleFire"), rifle);
  for (int s = 0; s < 4; ++s) Step();
  manager->StopEffectTable(rifle->GetTable());
  manager->ClearEffectTable(rifle->GetTable());
  uint32_t most = 0;
  for (int s = 0; s < 30; ++s) {
    Step();
    most = std::max(most, Live(rifle));
  }
  EXPECT_EQ(most, 0u);
}

TEST_F(EffectScene, TheRockFallWaitsForItsRestartsAndItsStopLetsTheFallFinish) {
  Holder* rocks = Make("L3_rockfall");
  // Bound and cleared when the objective begins, without a restart: nothing falls.
  manager->StartEffectTable(Dummy("L3_rockfall"), rocks->GetTable(), nullptr);
  manager->ClearEffectTable(rocks->GetTable());
  for (int s = 0; s < 10; ++s) Step();
  EXPECT_EQ(Live(rocks), 0u);
  manager->RestartEffectTable(rocks->GetTable());
  for (int s = 0; s < 10; ++s) Step();
  const uint32_t falling = Live(rocks);
  EXPECT_GT(falling, 0u);
  // The objective completes: no new rocks, the born ones land.
  manager->StopEffectTable(rocks->GetTable());
  Step();
  EXPECT_GT(Live(rocks), 0u);
  EXPECT_LE(Live(rocks), falling);
  for (int s = 0; s < 20; ++s) Step();
  EXPECT_EQ(Live(rocks), 0u);
}

TEST_F(EffectScene, TheGraspTargetsGlowNeverTurnsWhileTheOthersDo) {
  Holder* grasp = Make("spell_grasp_effect");
  Play(Dummy("spell_grasp_effect"), grasp);
  GWParticleSystem* still = grasp->GetTable()[1].system;    // spell_grasp_effect_D
  GWParticleSystem* turning = grasp->GetTable()[2].system;  // spell_grasp_effect_C
  ASSERT_TRUE(still && turning);
  for (int s = 0; s < 18; ++s) Step();  // well into D's window, which opens at 2880
  std::map<const GWParticle*, float> born;
  for (const GWParticle* p = manager->activeParticles; p; p = p->next)
    if (p->system == still || p->system == turning) born[p] = p->angle;
  for (int s = 0; s < 3; ++s) Step();
  int stillSeen = 0, turned = 0;
  for (const GWParticle* p = manager->activeParticles; p; p = p->next) {
    auto it = born.find(p);
    if (it == born.end() || p->age <= 0.0f) continue;
    if (p->system == still) {
      ++stillSeen;
      EXPECT_EQ(p->angle, it->second);
    } else if (p->angle != it->second) {
      ++turned;
    }
  }
  EXPECT_GT(stillSeen, 0);
  EXPECT_GT(turned, 0);
}

// A lingering effect: one holder bound to a clone of its dummy per struck unit. The entries
// follow the latest clone; an earlier clone plays on with the shared plug-ins, and outlives
// the holder safely.
TEST_F(EffectScene, EarlierClonesPlayOnAndOutliveTheirHolder) {
  GWNode* dummy = Dummy("heat_effect");
  GWCloneOptions options;
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_CHILDREN | GW_CLONE_NAME;
  options.words[5] = 2;
  GWNode* clones[2] = {};
  for (GWNode*& clone : clones) {
    clone = dynamic_cast<GWNode*>(loader->CreateAsset("heat_effect", GW_TYPE_DUMMY, false, nullptr));
    ASSERT_NE(clone, nullptr);
    clone->CopyFrom(dummy, &options, loader.get());
  }
  auto* holder = new PSys::heat_effect();
  Play(clones[0], holder);
  for (int s = 0; s < 6; ++s) Step();
  GWParticleSystem* earlier = holder->GetTable()[0].system;
  ASSERT_NE(earlier, nullptr);
  ASSERT_EQ(earlier->parent, clones[0]);
  Play(clones[1], holder);
  EXPECT_EQ(holder->GetTable()[0].system->parent, clones[1]);
  for (int s = 0; s < 6; ++s) Step();
  EXPECT_GT(earlier->liveCount, 0u);
  EXPECT_GT(Live(holder), 0u);
  GWParticleSystemPlugin* shared = holder->GetTable()[0].plugin;
  EXPECT_EQ(earlier->plugin, shared);
  delete holder;
  // The latest clone's systems are gone from the manager; the earlier one keeps its own
  // reference on the plug-in and lives its effect out.
  EXPECT_EQ(earlier->plugin, shared);
  EXPECT_EQ(shared->referenceCount, 1);
  for (int s = 0; s < 80 && manager->IsListed(earlier); ++s) Step();
  EXPECT_FALSE(manager->IsListed(earlier));
  EXPECT_EQ(earlier->liveCount, 0u);
}

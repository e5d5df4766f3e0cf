// Particle systems from asset files: the settings chunk against its bytes, the loader's
// kind, what the chunk sets (a tick step of 0 keeps 320), copies that keep 320, draw lists
// no larger than the pool, and the sample effect scene played through an effect table.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTexture.h"
#include "game/shell/DataMounts.h"
#include "tests/assets/AssetBytes.h"
#include "tests/particles/ParticleWorld.h"
#include "tests/support/AssetLoad.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;

namespace {

constexpr auto& Load = TestSupport::LoadAssetBytes;

// Neighbouring fields hold different numbers, so two of them swapped on the way to the file or
// back show up in a check. Only the tick step varies between tests.
AssetParticlePayload Settings(uint32_t tickStep) {
  AssetParticlePayload p;
  p.volumeKind = 3;
  p.extents[0] = 6.0f;
  p.extents[1] = 1.0f;
  p.extents[2] = 2.0f;
  p.maxParticles = 48;
  p.depthFactor = 0.5f;
  p.flags = GW_PSYS_PLANE_XZ;
  p.secondFlags = 0x30;
  p.cellLeft = 32.0f;
  p.cellTop = 16.0f;
  // In the order the loader test reads them back: texture width and height, then cell width and
  // height.
  const float texture[4] = {64, 32, 16, 8};
  for (int i = 0; i < 4; ++i) p.texture[i] = texture[i];
  p.stepsPerSecond = 30;
  p.tickStep = tickStep;
  return p;
}

// A file with a particle system "fx_A" (under the dummy "fx") configured by the settings.
std::vector<uint8_t> SystemFile(const AssetParticlePayload& settings) {
  const GWMatrix44 at;
  AssetChunkWriter w;
  w.WriteHeader(1.0f);
  w.WriteObject(GW_TYPE_DUMMY, 1001, 0, "fx", "NoName");
  w.WriteNode(0, at, at);
  w.WriteObject(GW_TYPE_PARTICLE_SYSTEM, 1002, 0, "fx_A", "fx");
  w.WriteNode(0, at, at);
  // A settings chunk applies to the object record before it, so this one has to follow the record
  // of fx_A and not that of the dummy.
  w.WriteParticleSystem(settings);
  return w.Bytes();
}

}  // namespace

TEST(ParticleAssets, TheSettingsChunkIsWrittenFieldByFieldWithOneByteSteps) {
  AssetChunkWriter w;
  w.WriteParticleSystem(Settings(160));
  Bytes payload;
  // Fourteen values of four bytes and two single bytes make a payload of 58 bytes. The 0x8 is the
  // XZ plane flag as it stands in the file.
  payload.U32(3).F32(6).F32(1).F32(2).U32(48).F32(0.5f).U32(0x8).U32(0x30).F32(32).F32(16);
  payload.F32(64).F32(32).F32(16).F32(8).U8(30).U8(160);
  EXPECT_EQ(w.Bytes(), Bytes().Chunk(5000.0f, payload).v);
}

TEST(ParticleAssets, TheChunkConfiguresTheSystemTheLoaderMade) {
  // The step is one byte in the file, so 255 is the largest that can be written and the default of
  // 320 does not fit. A file gets 320 by writing 0.
  const struct { uint32_t fileStep, step; } cases[] = {{160, 160}, {0, 320}, {255, 255}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileStep);
    AssetLoaderClass loader;
    const AssetParseStats stats = Load(loader, SystemFile(Settings(c.fileStep)));
    // Equal counts mean that no record of the file was passed over or found damaged.
    EXPECT_EQ(stats.applied, stats.records);
    auto* s = dynamic_cast<GWParticleSystem*>(loader.FindAsset(GW_TYPE_PARTICLE_SYSTEM, "fx_A"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(loader.GetCount(GW_TYPE_PARTICLE_SYSTEM), 1u);
    EXPECT_EQ(s->parent, loader.FindAsset(GW_TYPE_DUMMY, "fx"));
    EXPECT_EQ(s->volumeKind, 3u);
    EXPECT_EQ(s->extents.x, 6.0f);
    EXPECT_EQ(s->extents.z, 2.0f);
    EXPECT_EQ(s->maxParticles, 48u);
    EXPECT_EQ(s->depthFactor, 0.5f);
    // Compared whole rather than bit by bit: loading must not leave a run-time bit such as listed
    // or playing set.
    EXPECT_EQ(s->systemFlags, GW_PSYS_PLANE_XZ);
    EXPECT_EQ(s->secondFlags, 0x30u);
    EXPECT_EQ(s->cellLeft, 32.0f);
    EXPECT_EQ(s->cellTop, 16.0f);
    EXPECT_EQ(s->textureWidth, 64.0f);
    EXPECT_EQ(s->textureHeight, 32.0f);
    EXPECT_EQ(s->cellWidth, 16.0f);
    EXPECT_EQ(s->cellHeight, 8.0f);
    EXPECT_EQ(s->stepsPerSecond, 30);
    EXPECT_EQ(s->tickStep, c.step);
  }
}

// The two failures are counted apart. Settings behind a dummy are well formed but have no taker,
// which counts as skipped; settings that end too early count as damaged. Neither stops the loader
// from making the system.
TEST(ParticleAssets, TheChunkSkipsOtherKindsAndAShortPayload) {
  AssetChunkWriter w;
  w.WriteHeader(1.0f);
  w.WriteObject(GW_TYPE_DUMMY, 1001, 0, "fx", "NoName");
  w.WriteParticleSystem(Settings(160));  // a dummy has no such settings
  w.WriteObject(GW_TYPE_PARTICLE_SYSTEM, 1002, 0, "fx_A", "fx");
  Bytes cut;
  // Twelve bytes of the 58: the volume kind and two of the three extents. The chunk is built by
  // hand and appended because WriteParticleSystem writes complete settings.
  cut.U32(2).F32(1).F32(1);  // stops inside the extents
  std::vector<uint8_t> bytes = w.Bytes();
  const std::vector<uint8_t> tail = Bytes().Chunk(5000.0f, cut).v;
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  AssetLoaderClass loader;
  const AssetParseStats stats = Load(loader, bytes);
  EXPECT_EQ(stats.skipped, 1u);
  EXPECT_EQ(stats.damaged, 1u);
  auto* s = dynamic_cast<GWParticleSystem*>(loader.FindAsset(GW_TYPE_PARTICLE_SYSTEM, "fx_A"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->volumeKind, GW_VOLUME_BOX);  // untouched
  EXPECT_EQ(s->tickStep, 320u);
}

// The source is bound and set playing before it is copied, so that it has run-time state the copy
// could wrongly take over. The checks then part what belongs to the configuration from what
// belongs to the running effect.
TEST(ParticleAssets, ACopyKeepsTheDefaultStepAndSharesThePlugIn) {
  ParticleTest::World w;
  AssetLoaderClass loader;
  Load(loader, SystemFile(Settings(160)));
  auto* source = dynamic_cast<GWParticleSystem*>(loader.FindAsset(GW_TYPE_PARTICLE_SYSTEM, "fx_A"));
  ASSERT_NE(source, nullptr);
  ParticleTest::TestPlugin* plugin = w.Plugin();
  std::vector<GWEffectTableEntry>& table = w.Table({{"fx_A", plugin}});
  // The table is started on the parent dummy, and its entry finds the system below it by the name
  // fx_A.
  w.manager->StartEffectTable(static_cast<GWNode*>(source->parent), table.data(), nullptr);
  w.manager->RestartEffectTable(table.data());
  source->chainLink = source;  // a value the copy must not take
  GWNode::SetPosition(source, 5.0f, 6.0f, 7.0f);

  GWCloneOptions options;
  // Asks for the name to be copied too; the name check below depends on it.
  options.words[GW_CLONE_WORD_ENTITY] = GW_CLONE_NAME;
  auto* copy = new GWParticleSystem();
  copy->CopyFrom(source, &options, &loader);
  EXPECT_EQ(copy->name, "fx_A");
  // The source has 160 and 30 from its file. Neither timing value is carried over: the copy has
  // 320 and 15.
  EXPECT_EQ(copy->tickStep, 320u);
  EXPECT_EQ(copy->stepsPerSecond, 15);
  EXPECT_EQ(copy->volumeKind, 3u);
  EXPECT_EQ(copy->maxParticles, 48u);
  EXPECT_EQ(copy->cellWidth, 16.0f);
  EXPECT_EQ(copy->secondFlags, 0x30u);
  // The orientation is copied, the run-time bits (listed, playing) are not.
  EXPECT_EQ(copy->systemFlags, GW_PSYS_PLANE_XZ);
  EXPECT_EQ(copy->localMatrix.GetTranslation().z, 7.0f);
  EXPECT_TRUE(copy->nodeFlags & GW_NODE_DIRTY);
  // The copy shares the manager and the plug-in, but it is no part of the source's effect table or
  // chain.
  EXPECT_EQ(copy->manager, w.manager.get());
  EXPECT_EQ(copy->effectTable, nullptr);
  EXPECT_EQ(copy->chainLink, nullptr);
  EXPECT_EQ(copy->startBase, 0.0f);
  EXPECT_EQ(copy->plugin, plugin);
  // One reference from the plug-in's creation, one held by the source and one by the copy.
  // Releasing the copy below gives back just its own, which leaves 2.
  EXPECT_EQ(plugin->referenceCount, 3);
  ASSERT_EQ(copy->drawListCount, 1);
  EXPECT_EQ(copy->drawLists[0].capacity, 48u);
  source->chainLink = nullptr;
  GWRef::Release(copy);
  EXPECT_EQ(plugin->referenceCount, 2);
}

// The 5000 particles asked for exceed the pool of 1024 records, so a longer draw list could never
// be filled. In the copy test above the maximum of 48 is the smaller number and sets the capacity.
TEST(ParticleAssets, DrawListsNeverOutgrowThePool) {
  ParticleTest::World w;
  GWParticleSystem* s = w.System("fx_A", 5000);
  ParticleTest::TestPlugin* plugin = w.Plugin();
  GWParticleSystem::SetPlugin(s, plugin);
  ASSERT_EQ(s->drawListCount, 1);
  EXPECT_EQ(s->drawLists[0].capacity, GWParticleManager::kPoolSize);
  // A plug-in of no layers leaves no lists; none at all keeps the ones there are.
  GWParticleSystem::SetPlugin(s, nullptr);
  EXPECT_EQ(s->drawListCount, 1);
  // Unbinding gave back the system's reference although the draw list stayed, so only the one from
  // creation is left.
  EXPECT_EQ(plugin->referenceCount, 1);
  plugin->layerCount = 0;
  GWParticleSystem::SetPlugin(s, plugin);
  EXPECT_EQ(s->drawListCount, 0);
}

TEST(ParticleAssets, TheSampleEffectScenePlaysThroughAnEffectTable) {
  // The file system is a single shared instance. The test starts from a new one, points its root
  // at the test data before mounting, and deletes it at the end so that later tests do not inherit
  // that root.
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  {
    // The inner block destroys the world and the loader before the file system is deleted.
    ParticleTest::World w;
    AssetLoaderClass loader;
    AssetParseStats stats;
    ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "TestFx.gfxMob", &loader, &stats));
    EXPECT_EQ(stats.applied, stats.records);
    auto* fx = dynamic_cast<GWNode*>(loader.FindAsset(GW_TYPE_DUMMY, "test_fx"));
    ASSERT_NE(fx, nullptr);
    auto* material =
        dynamic_cast<GWFixedMaterial*>(loader.FindAsset(GW_TYPE_ANY_MATERIAL, "test_particles.smoke"));
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->CurrentTexture(), nullptr);
    EXPECT_EQ(material->CurrentTexture()->fileName, "TestParticles.png");
    auto* a = dynamic_cast<GWParticleSystem*>(fx->FindChild("test_fx_A", GW_TYPE_PARTICLE_SYSTEM));
    auto* b = dynamic_cast<GWParticleSystem*>(fx->FindChild("test_fx_B", GW_TYPE_PARTICLE_SYSTEM));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tickStep, 320u);  // the sources write 0
    EXPECT_EQ(b->volumeKind, GW_VOLUME_DISC);
    EXPECT_EQ(b->systemFlags, GW_PSYS_PLANE_XY);

    ParticleTest::TestPlugin* pa = w.Plugin();
    ParticleTest::TestPlugin* pb = w.Plugin();
    for (ParticleTest::TestPlugin* p : {pa, pb}) {
      // An end of a million ticks and a count of 1000 keep both emitters running through the few
      // steps played here.
      p->Rate(32.0f, 1000, 0.0f, 1e6f);
      p->shape.kind = GW_SHAPE_NODE_VOLUME;
    }
    std::vector<GWEffectTableEntry>& table = w.Table({{"test_fx_A", pa}, {"test_fx_B", pb}});
    w.manager->StartEffectTable(fx, table.data(), nullptr);
    // Checked before the restart: starting the table is enough to give each plug-in's layer the
    // material loaded with the scene.
    EXPECT_EQ(pa->layer.material, material);
    EXPECT_EQ(pb->layer.material, material);
    w.manager->RestartEffectTable(table.data());
    for (int i = 0; i < 5; ++i) w.Step();
    // Without live particles of both systems the loop below would pass with nothing checked.
    ASSERT_GT(a->liveCount, 0u);
    ASSERT_GT(b->liveCount, 0u);
    // Born inside their systems' volumes: A's box around (96, 48, 10), B's disc at 30.
    for (const GWParticle* p = w.manager->activeParticles; p; p = p->next) {
      if (p->system == a) {
        EXPECT_LE(std::fabs(p->position.x - 96.0f), 8.0f);
        EXPECT_LE(std::fabs(p->position.z - 10.0f), 2.0f);
      } else {
        // B is a disc in the XY plane: births lie within 6 of its centre and, as a disc has no
        // thickness, at its own height.
        EXPECT_LE(std::hypot(p->position.x - 96.0f, p->position.y - 48.0f), 6.0f + 1e-3f);
        EXPECT_NEAR(p->position.z, 30.0f, 1e-4f);
      }
    }
    // The loader was declared after the world and so is destroyed first. Detaching here releases
    // the table's hold on the scene's systems while scene and manager both still exist.
    w.manager->DetachEffectTable(table.data());
  }
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

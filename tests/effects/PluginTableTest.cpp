// The emitter plug-ins: each named class built from its own row, rows of every effect
// family against their figures, what all of them share (counts, fixed keys, the rate-mode
// count rule), a census of modes, shapes, motions and layers over all of them, and the
// random tables their looks build.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWTypeId.h"
#include "game/effects/EffectPlugins.h"

using namespace GlimmerwickGfx;
using PSys::EffectParticlePlugin;
using PSys::PluginId;

namespace {

// Plug-ins are reference counted, so the pointer gives its one reference back through Release
// instead of deleting. A plug-in that something else still refers to therefore survives its
// PluginPtr.
struct PluginDeleter {
  void operator()(GWParticleSystemPlugin* p) const { GWRef::Release(p); }
};
using PluginPtr = std::unique_ptr<EffectParticlePlugin, PluginDeleter>;

// The returned pointer takes over the reference the plug-in is created with. An id for which
// CreatePlugin returns null gives an empty pointer, so the tests assert on the result before they
// read through it.
PluginPtr Make(PluginId id) { return PluginPtr(dynamic_cast<EffectParticlePlugin*>(PSys::CreatePlugin(id))); }

// Returns the part of a material name after its first dot: "blood_small.smoke" gives "smoke". A
// name without a dot gives an empty string, which the census would count as a layer of its own and
// so fail on.
std::string LayerOf(const char* material) {
  const char* dot = std::strchr(material, '.');
  return dot ? dot + 1 : "";
}

}  // namespace

// GW_EFFECT_PLUGINS applies the macro to each entry of the plug-in list, so a class added there is
// tested without further work here. Only the expected total has to change with it.
TEST(EffectPlugins, EveryNamedClassIsBuiltFromTheRowOfItsNode) {
  GlimmerwickFramework::GWSeedRand(1234);
  size_t n = 0;
// From one node name this makes the class name, the enumerator and the expected string, so the
// three can't drift apart. The class is built directly and then through CreatePlugin, and the cast
// proves that the factory picks that very class and not merely some plug-in. The braces give each
// expansion its own p and made, both released before the next one.
#define CHECK_CLASS(node)                                                       \
  {                                                                             \
    SCOPED_TRACE(#node);                                                        \
    PluginPtr p(new node##_ParticleSystemPlugin());                             \
    EXPECT_STREQ(p->Constants().name, #node);                                   \
    EXPECT_STREQ(PSys::PluginName(PluginId::node), #node);                      \
    PluginPtr made = Make(PluginId::node);                                      \
    ASSERT_NE(made, nullptr);                                                   \
    EXPECT_NE(dynamic_cast<node##_ParticleSystemPlugin*>(made.get()), nullptr); \
    ++n;                                                                        \
  }
  GW_EFFECT_PLUGINS(CHECK_CLASS)
#undef CHECK_CLASS
  EXPECT_EQ(n, 80u);
  // Count is the first value past the real ids. Both lookups must answer null for it instead of
  // reading beyond their tables.
  EXPECT_EQ(PSys::CreatePlugin(PluginId::Count), nullptr);
  EXPECT_EQ(PSys::PluginConstants(PluginId::Count), nullptr);
}

// A row as the effect tables give it; the plug-in's records must say the same.
struct Row {
  // Rows are filled by position, so a field added, removed or moved here shifts the meaning of the
  // figures in each row below.
  PluginId id;
  const char* material;
  bool rateMode;
  // Read according to rateMode: particles per second when it is true, otherwise the count compared
  // with spanCount.
  float rateOrSpan;
  // Compared only for rate-mode rows; the others carry a 0 that nothing reads.
  uint32_t maxCount;
  // In ticks, 4800 to the second: a start of 1920 is 0.4 seconds after the restart.
  float start, end, lifetime;
  uint32_t shape;
  uint32_t velocityKind;
  // The cone is an angle in radians: 1.22173 is 70 degrees.
  float speed, speedRange, cone;
  float startColour[3], endColour[3];
  // The peak key is a fraction of the particle's life, not a time: 0.02 puts the peak at 96 ticks
  // of a 4800 tick life.
  float startAlpha, peakKey;
  float startSize, startSizeRange, endSize, endSizeRange;
  float endAngle, factorRange;
};

// The figures are compared with exact float equality, so values such as 246.00002f must stay as
// written: rounding one to 246 makes its row fail. Rows cover a sample from each family, while the
// tests after this one go over all plug-ins.
TEST(EffectPlugins, RowsOfEveryFamilyMatchTheirFigures) {
  // clang-format off
  const Row rows[] = {
      // Muzzles.
      {PluginId::rifle_muzzle_smoke, "RifleMuzzleFire.smoke", true, 32, 9, 1920, 3200, 4800, 0, 0, 30, 15,
       1.22173f, {255, 255, 255}, {255, 255, 255}, 255, 0.02f, 7, 0, 12, 0, 0, 0},
      {PluginId::mg_muzzle_gunfire, "HMGMuzzleFire.gunfire", false, 20, 0, 1600, 6400, 1280, 0, 0, 70, 10, 0,
       {255, 255, 255}, {255, 255, 255}, 191.25f, 0.02f, 8, 3.2f, 2, 0.8f, 0.785398f, 0},
      {PluginId::leng_muzzle_gunfire, "LengSpiderWebMuzzleFire.smoke", false, 8, 0, 3200, 5120, 3840, 0, 0,
       50, 7, 0.10472f, {246.00002f, 250.00002f, 201.00002f}, {172, 176, 59.000004f}, 255, 0.5f, 2, 0, 8, 0,
       2.094395f, 0},
      {PluginId::pistol_muzzle_flash, "PistolMuzzleFire.gunfire", false, 3, 0, 1600, 1920, 1600, 0, 0, 0, 0,
       0, {255, 255, 255}, {255, 255, 255}, 255, 0.5f, 8, 0, 18, 0, 0.785398f, 0},
      // Spell casts.
      {PluginId::spell_bane_D, "spell_bane_particles.gunfire", false, 12, 0, 1920, 7040, 5120, 1, 0, 90, 10,
       0, {222.00002f, 101.00001f, 53.000004f}, {206.00002f, 59.000004f, 2}, 255, 0.02f, 16, 0, 7, 0,
       0.785398f, 0},
      {PluginId::spell_polyp_A, "spell_fixing_particles.gunfire", false, 12, 0, 1920, 7040, 4800, 0, 0, 0, 0,
       0, {228.00002f, 213.00002f, 226.00002f}, {200.00002f, 164, 223.00002f}, 255, 0.2f, 1, 0, 50, 0,
       4.712389f, 0},
      {PluginId::spell_wrackh_D, "spell_wrack_hate_particles.gunfire", false, 9, 0, 1920, 7360, 5120, 0, 0,
       90, 10, 0.698132f, {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 255, 0.3f, 20, 0, 4, 0,
       0.785398f, 0},
      {PluginId::spell_wracka_D, "spell_wrack_ages_particles.gunfire", false, 14, 0, 1920, 7360, 5120, 1, 0,
       70, 10, 0, {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 127.5f, 0.4f, 6, 0, 15, 0, 2.094395f,
       0},
      {PluginId::spell_venom_C, "spell_venom_particles.gunfire", false, 5, 0, 1920, 5120, 3200, 0, 0, 0, 0, 0,
       {225.00002f, 238.00002f, 83}, {14.000001f, 96.00001f, 47}, 255, 0.02f, 10, 0, 40, 0, 0.785398f, 0},
      // Units.
      {PluginId::blood_small_A, "blood_small.smoke", false, 8, 0, 0, 960, 2560, 0, 1, 14, 5, 0, {255, 255,
       255}, {255, 255, 255}, 178.5f, 0.02f, 3.5f, 0.7f, 11, 2.2f, 0.785398f, 0},
      {PluginId::blood_big_B, "blood_big.smoke", true, 32, 13, 0, 1920, 5760, 0, 1, 25, 15, 0, {96.00001f,
       111.00001f, 224.00002f}, {101.00001f, 159, 230.00002f}, 152.99998f, 0.6f, 12, 0, 16, 0, 0, 0},
      {PluginId::dust_polypA, "death_dust_polyp_particles.smokeadd", true, 20, 30, 10560, 17600, 3520, 1, 0,
       15, 4, 2.094395f, {219.00002f, 21.000002f, 35.000004f}, {78, 103.00001f, 85}, 127.5f, 0.8f, 11, 0, 17,
       0, 0.785398f, 0},
      {PluginId::dust_bossB, "death_dust_star_particles.smoke", true, 70, 187, 22400, 35200, 3520, 1, 0, 35,
       15, 2.094395f, {60.000004f, 43, 21.000002f}, {107.00001f, 78, 54.000004f}, 255, 0.8f, 6, 3, 2, 1,
       1.570796f, 0},
      {PluginId::dust_small_B, "death_dust_human_small_particles.smoke", true, 20, 53, 5120, 17600, 3520, 1,
       0, 15, 4, 2.094395f, {60.000004f, 43, 21.000002f}, {60.000004f, 46, 32.000004f}, 203.99998f, 0.8f, 11,
       0, 17, 0, 0.785398f, 0},
      {PluginId::polyp_perpetualA, "polyp_perp.gunfire", true, 2, 1334, 0, 3200000, 14400, 0, 0, 10, 5, 0,
       {202.00002f, 53.000004f, 200.00002f}, {2, 171, 177}, 255, 0.45f, 12, 0, 12, 0, 1.745329f, 0},
      // The battlefield.
      {PluginId::boss_flame, "bossSpawn_particles.gunfire", true, 30, 838835, 0, 134213440, 6400, 0, 1, 32.8f,
       6, 0, {209.00002f, 52.000004f, 44}, {253.00002f, 202.00002f, 64.00001f}, 255, 0.7f, 14, 0, 16, 0,
       2.094395f, 0.5f},
      {PluginId::L7_ash_p, "l7_ash_particles.smoke", true, 30, 838836, 0, 134213600, 9920, 1, 0, 30, 10,
       1.047198f, {255, 96.00001f, 96.00001f}, {255, 101.00001f, 101.00001f}, 178.5f, 0.6f, 6, 3, 8, 4,
       1.570796f, 0},
      {PluginId::artillery_flash, "artillery_particles.flash", false, 4, 0, 960, 1280, 2880, 0, 0, 0, 0, 0,
       {255, 255, 255}, {255, 255, 255}, 255, 0.02f, 35, 0, 70, 0, 0.785398f, 0},
      {PluginId::mach_smoke01, "machine_smoke.smoke", true, 10, 279612, 0, 134213440, 5760, 0, 0, 35, 10,
       0.20944f, {28.000002f, 30.000002f, 26.000002f}, {42, 51.000004f, 38.000004f}, 255, 0.25f, 22, 0, 27, 0,
       0.261799f, 0},
      {PluginId::pigeon_feathers_A, "pigeon_feathers.feather", false, 20, 0, 0, 1280, 3200, 0, 1, 18, 5, 0,
       {255, 255, 255}, {255, 255, 255}, 255, 0.7f, 3, 1.8f, 3, 1.8f, 3.141593f, 0},
      // Spell targets.
      {PluginId::heat_flame, "spell_heat_target_particles.gunfire", false, 19, 0, 0, 8320, 5440, 0, 0, 25, 5,
       6.283185f, {37.000004f, 97.00001f, 187}, {125.00001f, 0, 156}, 255, 0.6f, 20, 0, 15, 0, 1.570796f,
       0.3f},
      {PluginId::wracka_effectB, "spell_wrack_ages_target_particles.gunfire", false, 14, 0, 0, 5120, 5120, 1,
       0, 50, 10, 0.872665f, {212.00002f, 62.000004f, 182}, {79, 225.00002f, 162}, 127.5f, 0.4f, 13, 0, 4, 0,
       2.094395f, 0},
      {PluginId::venom_flame, "spell_venom_target_particles.gunfire", false, 20, 0, 640, 8320, 5440, 0, 0, 30,
       5, 6.283185f, {54.000004f, 179, 37.000004f}, {105.00001f, 117.00001f, 40}, 255, 0.6f, 9, 0, 15, 0,
       1.570796f, 0.3f},
      {PluginId::leng_debris, "LengSpiderWebTarget.smoke", false, 16, 0, 0, 4800, 4800, 0, 1, 16, 4, 0, {255,
       255, 255}, {255, 255, 255}, 255, 0.7f, 3, 0, 12, 0, 0.785398f, 0.5f},

  };
  // clang-format on
  for (const Row& r : rows) {
    PluginPtr p = Make(r.id);
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(p->Constants().name);
    EXPECT_STREQ(p->layer.materialName, r.material);
    // Only the rate-mode bit is compared, because the flags word has other bits too.
    EXPECT_EQ((p->emitter.flags & GW_EMITTER_RATE_MODE) != 0, r.rateMode);
    if (r.rateMode) {
      // The count follows from the rate and the window. For rifle_muzzle_smoke, 32 a second over
      // 3200 - 1920 = 1280 ticks is 8.53, which is cut to 8 and raised by one to 9.
      EXPECT_EQ(p->emitter.rate, r.rateOrSpan);
      EXPECT_EQ(p->emitter.rateModeCount, r.maxCount);
    } else {
      EXPECT_EQ(p->emitter.spanCount, r.rateOrSpan);
    }
    EXPECT_EQ(p->emitter.start, r.start);
    EXPECT_EQ(p->emitter.end, r.end);
    EXPECT_EQ(p->life.lifetimeMinimum, r.lifetime);
    EXPECT_EQ(p->shape.kind, r.shape);
    EXPECT_EQ(p->velocity.kind, r.velocityKind);
    EXPECT_EQ(p->velocity.speedMinimum, r.speed);
    EXPECT_EQ(p->velocity.speedRange, r.speedRange);
    EXPECT_EQ(p->velocity.coneAngle, r.cone);
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(p->look.startColour[c], r.startColour[c]) << c;
      EXPECT_EQ(p->look.endColour[c], r.endColour[c]) << c;
    }
    EXPECT_EQ(p->look.startAlpha, r.startAlpha);
    // Key 2 stands for the peak here; the next test checks that key 1 is equal to it.
    EXPECT_EQ(p->look.alphaKeys[2], r.peakKey);
    EXPECT_EQ(p->look.startSize.x, r.startSize);
    EXPECT_EQ(p->look.startSizeRange.x, r.startSizeRange);
    EXPECT_EQ(p->look.endSize.x, r.endSize);
    EXPECT_EQ(p->look.endSizeRange.x, r.endSizeRange);
    EXPECT_EQ(p->look.endAngle, r.endAngle);
    EXPECT_EQ(p->look.spinFactorVariation, r.factorRange);
  }
}

// The seed makes the random look tables the same on each run, so a failure can be repeated.
TEST(EffectPlugins, AllShareTheirCountsKeysAndTheRateModeCountRule) {
  GlimmerwickFramework::GWSeedRand(1234);
  for (size_t i = 0; i < PSys::kPluginCount; ++i) {
    // The cast relies on the ids running from 0 without gaps up to kPluginCount.
    PluginPtr p = Make(static_cast<PluginId>(i));
    ASSERT_NE(p, nullptr);
    SCOPED_TRACE(p->Constants().name);
    EXPECT_EQ(p->typeId, uint32_t(GW_TYPE_PARTICLE_SYSTEM_PLUGIN));
    EXPECT_EQ(p->referenceCount, 1);
    EXPECT_EQ(p->GetName(), nullptr);
    EXPECT_EQ(p->GetSetCount(), 1u);
    // One emitter, look, velocity, life, layer and shape add up to 6.
    EXPECT_EQ(p->GetEmitterCount() + p->GetLookCount() + p->GetVelocityCount() + p->GetLifeCount() +
                  p->GetLayerCount() + p->GetShapeCount(),
              6u);
    // The getters hand out the plug-in's own records, not copies, so a change made through them is
    // seen by whoever reads the members. An index past the last record gives null.
    EXPECT_EQ(p->GetEmitter(0), &p->emitter);
    EXPECT_EQ(p->GetLayer(0), &p->layer);
    EXPECT_EQ(p->GetShape(1), nullptr);
    EXPECT_EQ(p->emitter.owner, p.get());
    EXPECT_EQ(p->look.owner, p.get());
    EXPECT_EQ(p->layer.owner, p.get());
    // The layer knows its material only by name until the plug-in is bound to a node.
    EXPECT_EQ(p->layer.material, nullptr);
    EXPECT_EQ(p->layer.drawIndex, 0);
    // The emitter starts unstopped and untouched.
    EXPECT_EQ(p->emitter.flags & ~GW_EMITTER_RATE_MODE, 0u);
    EXPECT_EQ(p->emitter.lastWindow, 0u);
    // Without a spread each particle lives exactly lifetimeMinimum ticks. The holder tests depend
    // on this when they take the emitter's end plus lifetimeMinimum as the moment an effect is
    // over.
    EXPECT_EQ(p->life.lifetimeRange, 0.0f);
    // One plug-in differs: 0x1D is 0x1F with bit 0x02 cleared, and its start angle is half a turn
    // instead of 0. The holder tests see its particles keep their angle.
    const bool grasp = p->Constants().name == std::string("spell_grasp_effect_D");
    EXPECT_EQ(p->look.flags & 0x1F, grasp ? 0x1Du : 0x1Fu);
    EXPECT_EQ(p->look.startAngle, grasp ? 3.141593f : 0.0f);
    EXPECT_EQ(p->look.colourKeyStart, 0.0f);
    EXPECT_EQ(p->look.colourKeyEnd, 1.0f);
    EXPECT_EQ(p->look.sizeKeyStart, 0.0f);
    EXPECT_EQ(p->look.sizeKeyEnd, 1.0f);
    EXPECT_EQ(p->look.spinKeyStart, 0.0f);
    EXPECT_EQ(p->look.spinKeyEnd, 1.0f);
    EXPECT_EQ(p->look.spinFactor, 1.0f);
    EXPECT_EQ(p->look.startAngleRange, 0.0f);
    // The alpha rises from the birth to its peak and falls to 0 at the death.
    EXPECT_EQ(p->look.alphaKeys[0], 0.0f);
    EXPECT_EQ(p->look.alphaKeys[1], p->look.alphaKeys[2]);
    EXPECT_GT(p->look.alphaKeys[2], 0.0f);
    EXPECT_LT(p->look.alphaKeys[2], 1.0f);
    EXPECT_EQ(p->look.alphaKeys[3], 1.0f);
    // strlen leaves out the terminating null, so the length must stay strictly below the size for
    // the name to fit with it.
    EXPECT_LT(std::strlen(p->layer.materialName), size_t(GWParticleLayer::kNameSize));
    if (p->emitter.flags & GW_EMITTER_RATE_MODE) {
      // Worked in double because the long windows exceed what a float holds exactly: boss_flame
      // gives 30 * 134213440 / 4800 = 838834. The extra one is added even to such a whole result,
      // hence its 838835.
      const double due = double(p->emitter.rate) * (double(p->emitter.end) - p->emitter.start) / 4800.0;
      EXPECT_EQ(p->emitter.rateModeCount, uint32_t(std::floor(due)) + 1);
    } else {
      EXPECT_GE(p->emitter.spanCount, 3.0f);
      EXPECT_LE(p->emitter.spanCount, 25.0f);
    }
    // Finite windows are whole emission steps.
    EXPECT_EQ(std::fmod(p->emitter.start, 320.0f), 0.0f);
    // Very long windows are left out because they need not be whole steps: L7_ash_p ends at
    // 134213600, which is 419417.5 steps of 320.
    if (p->emitter.end < 1e6f) {
      EXPECT_EQ(std::fmod(p->emitter.end, 320.0f), 0.0f);
    }
    EXPECT_LT(p->emitter.start, p->emitter.end);
  }
}

// This reads the constant rows alone and builds no plug-in, so it needs no seed.
TEST(EffectPlugins, TheCensusOfModesShapesMotionsAndLayers) {
  std::map<std::string, int> layers;
  int rate = 0, volume = 0, random = 0, looping = 0;
  std::set<std::string> materials;
  for (size_t i = 0; i < PSys::kPluginCount; ++i) {
    const PSys::EffectPluginConstants* s = PSys::PluginConstants(static_cast<PluginId>(i));
    ASSERT_NE(s, nullptr);
    rate += s->emission.rateMode;
    volume += s->shapeKind == PSys::kInVolume;
    random += s->motion.kind == 1;
    // The limit is the smallest end among the looping rows. The polyp stream, which ends at
    // 3200000, stays below it and is not counted.
    looping += s->end >= 134213440.0f;
    ++layers[LayerOf(s->material)];
    materials.insert(s->material);
  }
  EXPECT_EQ(rate, 27);
  EXPECT_EQ(volume, 22);
  EXPECT_EQ(random, 11);
  EXPECT_EQ(looping, 6);  // boss flame and smoke, the creature stream, ash and two smokes
  // Whole maps are compared, so an unexpected layer name fails as surely as a wrong count. The
  // counts add up to the 80 plug-ins.
  EXPECT_EQ(layers, (std::map<std::string, int>{
                        {"smoke", 41}, {"gunfire", 35}, {"smokeadd", 2}, {"flash", 1}, {"feather", 1}}));
  // Fewer than 80, since some plug-ins share a material.
  EXPECT_EQ(materials.size(), 54u);
}

TEST(EffectPlugins, TheLookTablesFollowTheSizesColoursAndTurns) {
  GlimmerwickFramework::GWSeedRand(99);
  for (size_t i = 0; i < PSys::kPluginCount; ++i) {
    PluginPtr p = Make(static_cast<PluginId>(i));
    const PSys::EffectPluginConstants& s = p->Constants();
    SCOPED_TRACE(s.name);
    // The colour flag is expected only where the two colours differ: rifle_muzzle_smoke goes from
    // white to white and must not have it.
    const bool differ = std::memcmp(s.startColour, s.endColour, sizeof(s.startColour)) != 0;
    EXPECT_EQ((p->look.flags & GW_LOOK_COLOUR) != 0, differ);
    for (int e = 0; e < GWParticleLook::kTableSize; ++e) {
      // Column 0 holds sizes at birth and column 1 sizes at death, each drawn upwards from its
      // minimum. For blood_small_A that is 3.5 to 4.2 and 11 to 13.2. With a range of 0 the two
      // bounds meet, and the entry must equal the size exactly.
      EXPECT_GE(p->look.sizeTable[e][0], s.startSize);
      EXPECT_LE(p->look.sizeTable[e][0], s.startSize + s.startSizeRange);
      EXPECT_GE(p->look.sizeTable[e][1], s.endSize);
      EXPECT_LE(p->look.sizeTable[e][1], s.endSize + s.endSizeRange);
      if (p->look.flags & GW_LOOK_SPIN) {
        // The table stores angles moved on by half a turn, so an end angle of 0.785398 is kept as
        // about 3.926991.
        EXPECT_NEAR(p->look.angleTable[e][0], s.startAngle + 3.1415927f, 1e-5f);
        // The factor spreads only upwards from 1: a range of 0.5, as for boss_flame, gives 1 to
        // 1.5. The small margin allows for float rounding at the top.
        EXPECT_GE(p->look.angleTable[e][1], 1.0f);
        EXPECT_LE(p->look.angleTable[e][1], 1.0f + s.factorRange + 1e-6f);
        EXPECT_NEAR(p->look.angleTable[e][2], s.endAngle + 3.1415927f, 1e-5f);
      }
    }
  }
}

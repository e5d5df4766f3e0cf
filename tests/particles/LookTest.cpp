// A particle's look over its life (alpha keys, size, spin and colour), the tables every
// plug-in builds for it, the random helpers of the particle operations, and where particles
// are born and how fast they go.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWParticle.h"
#include "engine/gfx/GWParticleLook.h"
#include "engine/gfx/GWParticleRandom.h"
#include "engine/gfx/GWParticleSystemPlugin.h"
#include "tests/particles/ParticleWorld.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWRand;
using GlimmerwickFramework::GWSeedRand;

namespace {

float Length(const GWVector3& v) { return std::sqrt(GWVector3::Dot(v, v)); }

// A particle of a lifetime of 1000 ticks at an age, with table picks 0.
GWParticle AtAge(float age) {
  GWParticle p;
  p.lifetime = 1000.0f;
  p.age = age;
  return p;
}

}  // namespace

TEST(Look, AlphaRisesHoldsAndFallsBetweenItsKeysAndIsFullOutsideThem) {
  GWParticleLook look;
  look.startAlpha = 200.0f;
  const float keys[4] = {0.2f, 0.4f, 0.6f, 0.8f};
  for (int i = 0; i < 4; ++i) look.alphaKeys[i] = keys[i];
  look.sizeTable[0][0] = look.sizeTable[0][1] = 1.0f;
  const struct {
    float age;
    int alpha;
  } cases[] = {
      {0, 200},    // before k0: factor 1
      {200, 0},    // at k0
      {300, 100},  // half way up
      {400, 200},  // at k1
      {500, 200},  // holding
      {700, 100},  // half way down
      {800, 0},    // at k3
      {900, 200},  // after k3: factor 1 again
  };
  for (const auto& c : cases) {
    GWParticle p = AtAge(c.age);
    p.size = 1.0f;
    GWParticleSystemPlugin::UpdateParticleLook(&look, &p);
    EXPECT_EQ(p.colour[3], c.alpha) << "age " << c.age;
  }
  // A span of exactly 0 divides by 1: at the key itself the factor is 0.
  look.alphaKeys[1] = look.alphaKeys[0];
  GWParticle p = AtAge(200.0f);
  GWParticleSystemPlugin::UpdateParticleLook(&look, &p);
  EXPECT_EQ(p.colour[3], 0);
}

TEST(Look, SizeSpinAndColourFollowTheirKeysWhileTheParticleShows) {
  GWParticleLook look;
  look.flags = GW_LOOK_RANDOM_SIZE | GW_LOOK_SPIN | GW_LOOK_COLOUR;
  look.startAlpha = 255.0f;
  for (float& k : look.alphaKeys) k = 2.0f;
  look.sizeKeyStart = 0.2f, look.sizeKeyEnd = 0.6f;
  look.spinKeyStart = 0.1f, look.spinKeyEnd = 0.5f;
  look.colourKeyStart = 0.0f, look.colourKeyEnd = 0.5f;
  const float start[3] = {0, 100, 200}, end[3] = {100, 100, 0};
  for (int c = 0; c < 3; ++c) look.startColour[c] = start[c], look.endColour[c] = end[c];
  // Picks: size pair 3, angle triple 5.
  look.sizeTable[3][0] = 2.0f, look.sizeTable[3][1] = 6.0f;
  look.angleTable[5][0] = 1.0f, look.angleTable[5][1] = 0.5f, look.angleTable[5][2] = 3.0f;
  const struct {
    float age;
    float size, angle;
    int red, blue;
  } cases[] = {
      // Before the size keys: the end size; before the spin keys: the end angle.
      {50, 6.0f, 3.0f, 10, 180},
      // 2 + 4 x 0.125; 1 + (3 - 1) x 0.5 x 0.375; half way between the colours
      {250, 2.5f, 1.375f, 50, 100},
      // From the size key end on the end size again; from the spin key end the angle keeps
      // its value (9 stands for "whatever it had"); from the colour key end the colour too.
      {700, 6.0f, 9.0f, 77, 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    GWParticle p = AtAge(c.age);
    p.tableIndices[0] = 3;
    p.tableIndices[1] = 5;
    p.angle = 9.0f;
    p.colour[0] = p.colour[2] = 77;
    GWParticleSystemPlugin::UpdateParticleLook(&look, &p);
    EXPECT_FLOAT_EQ(p.size, c.size);
    EXPECT_FLOAT_EQ(p.angle, c.angle);
    EXPECT_EQ(p.colour[0], c.red);
    EXPECT_EQ(p.colour[2], c.blue);
    EXPECT_EQ(p.flags, static_cast<uint8_t>(look.flags));
  }
  // While the alpha is 0 nothing else changes.
  look.alphaKeys[0] = 0.3f;
  GWParticle hidden = AtAge(300.0f);
  hidden.tableIndices[0] = 3;
  hidden.size = 4.5f;
  GWParticleSystemPlugin::UpdateParticleLook(&look, &hidden);
  EXPECT_EQ(hidden.colour[3], 0);
  EXPECT_EQ(hidden.size, 4.5f);
}

TEST(Look, WithoutTheSizeFlagOrAColourChangeAParticleKeepsItsStartSizeAndColour) {
  ParticleTest::World w;
  ParticleTest::TestPlugin* plugin = w.Plugin();
  GWParticleLook& look = plugin->look;
  look.flags = 0x1c | GW_LOOK_COLOUR;  // no random size; colour claimed, but the colours agree
  look.startSize.x = 3.0f;
  look.startSizeRange.x = 5.0f;
  look.endSize.x = 9.0f;
  GWParticleSystemPlugin::BuildRandomTables(&look);
  EXPECT_FALSE(look.flags & GW_LOOK_COLOUR);
  for (const float* pair : look.sizeTable) {
    EXPECT_EQ(pair[0], 3.0f);
    EXPECT_EQ(pair[1], 3.0f);
  }
  GWParticle p;
  p.lifetime = 1000.0f;
  GWParticleSystemPlugin::InitParticleLook(&look, &p);
  for (float age : {0.0f, 250.0f, 999.0f}) {
    p.age = age;
    GWParticleSystemPlugin::UpdateParticleLook(&look, &p);
    EXPECT_EQ(p.size, 3.0f);
    EXPECT_EQ(p.colour[0], 100);
    EXPECT_EQ(p.colour[1], 150);
    EXPECT_EQ(p.colour[2], 200);
  }
}

TEST(Look, TheTablesAreDrawnInTheirOrderFromTheFields) {
  GWParticleLook look;
  look.flags = GW_LOOK_RANDOM_SIZE | GW_LOOK_SPIN;
  look.spareRangeMinimum = 1.0f, look.spareRange = 2.0f;
  look.spinFactor = 4.0f, look.spinFactorVariation = 0.5f;
  look.startSize.x = 10.0f, look.startSizeRange.x = 1.0f;
  look.endSize.x = 20.0f, look.endSizeRange.x = 2.0f;
  look.startAngle = 0.25f, look.startAngleRange = 0.5f, look.endAngle = 1.0f;
  look.startColour[0] = 1.0f;
  look.alphaKeys[2] = 0.7f;
  GWSeedRand(77);
  GWParticleSystemPlugin::BuildRandomTables(&look);
  // The same draws by hand, in the order they are made.
  GWSeedRand(77);
  auto r = [] { return static_cast<float>(GWRand()) * (1.0f / 32767.0f); };
  for (float v : look.rangeSpareTable) EXPECT_FLOAT_EQ(v, 1.0f + 2.0f * r());
  for (float v : look.spinSpareTable) EXPECT_FLOAT_EQ(v, 4.0f + 0.5f * r());
  for (const float* pair : look.sizeTable) {
    EXPECT_FLOAT_EQ(pair[0], 10.0f + r());
    EXPECT_FLOAT_EQ(pair[1], 20.0f + 2.0f * r());
  }
  for (const float* triple : look.angleTable) {
    EXPECT_FLOAT_EQ(triple[0], 0.25f + kGWParticlePi + 0.5f * r());
    EXPECT_FLOAT_EQ(triple[2], 1.0f + kGWParticlePi);
    EXPECT_FLOAT_EQ(triple[1], 4.0f * (1.0f + 0.5f * r()));
  }
  EXPECT_TRUE(look.flags & GW_LOOK_COLOUR);  // the colours differ
  EXPECT_EQ(look.alphaKeys[1], 0.7f);

  // Without spin every triple is (pi, 0, pi).
  look.flags = 0;
  GWParticleSystemPlugin::BuildRandomTables(&look);
  for (const float* triple : look.angleTable) {
    EXPECT_EQ(triple[0], kGWParticlePi);
    EXPECT_EQ(triple[1], 0.0f);
    EXPECT_EQ(triple[2], kGWParticlePi);
  }
}

TEST(RandomHelpers, DirectionsHaveUnitLengthAndRangesStayInside) {
  GWSeedRand(1234);
  for (int i = 0; i < 2000; ++i) {
    EXPECT_NEAR(Length(RandomUnitVector()), 1.0f, 1e-5f);
    EXPECT_NEAR(Length(RandomDirection()), 1.0f, 1e-5f);
    const GWVector3 c = RandomOnCylinder(3.0f);
    EXPECT_NEAR(std::sqrt(c.x * c.x + c.y * c.y), 3.0f, 1e-5f);
    EXPECT_GE(c.z, -1.0f);
    EXPECT_LE(c.z, 1.0f);
    const float v = RandomRange(-2.0f, 5.0f);
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 5.0f);
    const float u = RandomUnit();
    EXPECT_GE(u, 0.0f);
    EXPECT_LE(u, 1.0f);
  }
  EXPECT_EQ(RandomRange(4.0f, 4.0f), 4.0f);
}

TEST(RandomHelpers, ConeDirectionsKeepTheAxisLengthAndStayWithinTheAngle) {
  GWSeedRand(99);
  const struct {
    GWVector3 axis;
    float angle;
  } cases[] = {
      {GWVector3(0, 0, -1), 0.3f},
      {GWVector3(3, 4, 0), 1.2f},
      {GWVector3(0.1f, -2, 0.5f), 3.0f},
  };
  for (const auto& c : cases) {
    const float length = Length(c.axis);
    float widest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
      const GWVector3 d = RandomConeDirection(c.axis, c.angle);
      ASSERT_NEAR(Length(d), length, 1e-4f * length);
      const float cosine = GWVector3::Dot(d, c.axis) / (length * length);
      widest = std::max(widest, std::acos(std::min(1.0f, std::max(-1.0f, cosine))));
    }
    EXPECT_LE(widest, c.angle + 1e-3f) << c.angle;
    EXPECT_GT(widest, c.angle * 0.9f) << c.angle;  // the whole cone is reached
  }
  // No cone around a zero axis, nor of no angle; an axis that is not finite ends too.
  EXPECT_EQ(Length(RandomConeDirection(GWVector3(), 1.0f)), 0.0f);
  const GWVector3 same = RandomConeDirection(GWVector3(1, 2, 3), 0.0f);
  EXPECT_EQ(same.x, 1.0f);
  EXPECT_EQ(same.z, 3.0f);
  RandomConeDirection(GWVector3(INFINITY, 0, 0), 1.0f);
}

TEST(RandomHelpers, SnappingAndWindows) {
  const struct {
    int32_t value, step, snapped;
    uint32_t window;
  } cases[] = {
      {0, 320, 0, 160},
      {150, 320, 0, 160},
      {159, 320, 0, 160},
      {160, 320, 320, 160},
      {319, 320, 320, 160},
      {320, 320, 320, 480},
      {1440, 320, 1600, 1440},
      {3040, 320, 3200, 3040},
      {-150, 320, 0, static_cast<uint32_t>(-160)},
      {-160, 320, -320, static_cast<uint32_t>(-160)},
      {7, 0, 7, 7},  // no step snaps nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SnapToStep(c.value, c.step), c.snapped) << c.value << " by " << c.step;
    EXPECT_EQ(GWParticleSystemPlugin::EmissionWindow(c.value, c.step), c.window)
        << c.value << " by " << c.step;
  }
  const GWVector3 half = LerpVector3(GWVector3(0, 10, -4), GWVector3(10, 20, 4), 0.5f);
  EXPECT_EQ(half.x, 5.0f);
  EXPECT_EQ(half.y, 15.0f);
  EXPECT_EQ(half.z, 0.0f);
  EXPECT_EQ(TruncToByte(300.7f), 44);
  EXPECT_EQ(TruncToByte(NAN), 0);
  EXPECT_EQ(TruncToInt(1e20f), INT32_MAX);
}

TEST(Birth, ParticlesAreBornInTheirSystemsVolumeAndMoveAsTheirKindSays) {
  ParticleTest::World w;
  ParticleTest::TestPlugin* plugin = w.Plugin();
  GWParticleSystem* system = w.System("fx_A", 64);
  GWNode::SetPosition(system, 100.0f, 50.0f, 10.0f);
  system->UpdateWorldTransform(nullptr);
  system->extents = GWVector3(4.0f, 3.0f, 2.0f);
  GWParticleShape& shape = plugin->shape;
  GWParticle p;
  p.system = system;
  const struct {
    uint32_t shapeKind, volume;
    GWVector3 lo, hi;  // the box every birth lies in
    float radius;      // or, when above 0, the distance from the node in the XY plane
  } cases[] = {
      {GW_SHAPE_NODE_POSITION, GW_VOLUME_BOX, GWVector3(100, 50, 10), GWVector3(100, 50, 10), 0},
      {GW_SHAPE_NODE_VOLUME, GW_VOLUME_BOX, GWVector3(96, 47, 8), GWVector3(104, 53, 12), 0},
      {GW_SHAPE_NODE_VOLUME, GW_VOLUME_RECTANGLE, GWVector3(96, 47, 10), GWVector3(104, 53, 10), 0},
      {GW_SHAPE_NODE_VOLUME, GW_VOLUME_SPHERE, GWVector3(96, 46, 6), GWVector3(104, 54, 14), 0},
      {GW_SHAPE_NODE_VOLUME, GW_VOLUME_DISC, GWVector3(96, 46, 10), GWVector3(104, 54, 10), 0},
      {GW_SHAPE_CYLINDER, GW_VOLUME_DISC, GWVector3(96, 46, 9), GWVector3(104, 54, 11), 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "shape " << c.shapeKind << " volume " << c.volume);
    shape.kind = c.shapeKind;
    system->volumeKind = c.volume;
    GWParticleSystemPlugin::InitEmitterFromNode(&shape, system);
    for (int i = 0; i < 200; ++i) {
      p.position = GWVector3(-1, -1, -1);
      GWParticleSystemPlugin::ComputeSpawnOffset(&shape, &p);
      const GWVector3& q = p.position;
      EXPECT_TRUE(q.x >= c.lo.x - 1e-4f && q.x <= c.hi.x + 1e-4f && q.y >= c.lo.y - 1e-4f &&
                  q.y <= c.hi.y + 1e-4f && q.z >= c.lo.z - 1e-4f && q.z <= c.hi.z + 1e-4f)
          << q.x << ", " << q.y << ", " << q.z;
      if (c.radius > 0) {
        EXPECT_NEAR(std::hypot(q.x - 100.0f, q.y - 50.0f), c.radius, 1e-3f);
      }
      if (c.volume == GW_VOLUME_SPHERE) {
        EXPECT_NEAR(Length(q - GWVector3(100, 50, 10)), 4.0f, 1e-3f);
      }
    }
  }
  // A cylinder shape needs a disc volume; otherwise the position stays.
  shape.kind = GW_SHAPE_CYLINDER;
  system->volumeKind = GW_VOLUME_BOX;
  p.position = GWVector3(-1, -1, -1);
  GWParticleSystemPlugin::ComputeSpawnOffset(&shape, &p);
  EXPECT_EQ(p.position.x, -1.0f);

  // Velocities: down the node's -Z axis within the cone, any way, or outwards from the
  // node through the birth position; speeds between minimum and minimum + range.
  GWParticleVelocity& v = plugin->velocity;
  v.speedMinimum = 10.0f;
  v.speedRange = 5.0f;
  v.coneAngle = 0.2f;
  shape.position = GWVector3(100, 50, 10);
  p.position = GWVector3(100, 60, 10);  // straight +Y of the node
  const struct {
    uint32_t kind;
    GWVector3 axis;  // zero: any direction
  } kinds[] = {{GW_VELOCITY_ALONG_NODE, GWVector3(0, 0, -1)},
               {GW_VELOCITY_ANY_DIRECTION, GWVector3()},
               {GW_VELOCITY_OUTWARD, GWVector3(0, 1, 0)}};
  for (const auto& k : kinds) {
    v.kind = k.kind;
    for (int i = 0; i < 200; ++i) {
      GWParticleSystemPlugin::InitParticleVelocity(&v, &p);
      const float speed = Length(p.velocity);
      EXPECT_GE(speed, 10.0f - 1e-3f);
      EXPECT_LE(speed, 15.0f + 1e-3f);
      if (Length(k.axis) > 0) {
        EXPECT_GE(GWVector3::Dot(p.velocity, k.axis) / speed, std::cos(0.2f) - 1e-4f) << k.kind;
      }
    }
  }
  v.kind = 7;  // unknown: left as it was
  p.velocity = GWVector3(1, 2, 3);
  GWParticleSystemPlugin::InitParticleVelocity(&v, &p);
  EXPECT_EQ(p.velocity.y, 2.0f);
}

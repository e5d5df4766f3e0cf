// The abstract plug-in, and the particle operations its working operations are built from:
// emission timing in windows of the system's tick step, spawn positions, velocities, and a
// particle's look at birth and over its life.
#include "engine/gfx/GWParticleSystemPlugin.h"

#include <algorithm>
#include <cmath>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWParticle.h"
#include "engine/gfx/GWParticleEmitter.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWParticleLife.h"
#include "engine/gfx/GWParticleLook.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleRandom.h"
#include "engine/gfx/GWParticleShape.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWParticleVelocity.h"

namespace GlimmerwickGfx {

namespace {

GWVector3 Scaled(const GWVector3& v, float s) { return GWVector3(v.x * s, v.y * s, v.z * s); }

GWVector3 TransformedPoint(const GWVector3& p, const GWMatrix44& m) {
  float out[4];
  TransformPoint(out, p, m);
  return GWVector3(out[0], out[1], out[2]);
}

// The vector scaled to length 1; the zero vector (or one that is not finite) stays as it is,
// which gives no direction rather than NaNs.
GWVector3 NormalisedOrZero(const GWVector3& v) {
  const float length = std::sqrt(GWVector3::Dot(v, v));
  // The negated test also catches a NaN length, which a plain comparison with 0 would let through
  // to the division below.
  if (!(length > 0.0f) || !std::isfinite(length)) return v;
  return Scaled(v, 1.0f / length);
}

// A key span of exactly 0 divides by 1 instead.
float Span(float from, float to) {
  const float span = to - from;
  return span == 0.0f ? 1.0f : span;
}

// k(x): how many emission times S + j I (j from 0) lie at or before S + x I, at most N.
double EmissionIndex(float x, float n) {
  if (!(x >= 0.0f)) return 0.0;  // below 0, and NaN (a span of one time over no ticks)
  // The 1 counts the emission at j = 0, so x = 2.5 gives 3 (j = 0, 1, 2). An infinite x, from an
  // interval of 0, passes through here and is brought down to N by the next line.
  double k = std::floor(static_cast<double>(x)) + 1.0;
  if (k > static_cast<double>(n)) k = std::trunc(static_cast<double>(n));
  return k;
}

}  // namespace

GWParticleSystemPlugin::GWParticleSystemPlugin() : GWRef(GW_TYPE_PARTICLE_SYSTEM_PLUGIN) {}

GWParticleSystemPlugin::~GWParticleSystemPlugin() {
  // Qualified: in the base's destructor only the base's counts (0) exist.
  for (uint32_t i = 0; i < GWParticleSystemPlugin::GetLayerCount(); ++i) {
    if (GWParticleLayer* layer = GWParticleSystemPlugin::GetLayer(i)) layer->ReleaseMaterial();
  }
}

const char* GWParticleSystemPlugin::GetName() const { return nullptr; }

// The defaults agree with each other: with counts of 0, a loop bounded by a count never reaches
// the null records below. A derived class that raises a count has to override the matching getter
// as well.
uint32_t GWParticleSystemPlugin::GetSetCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetEmitterCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetLookCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetVelocityCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetLifeCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetLayerCount() const { return 0; }
uint32_t GWParticleSystemPlugin::GetShapeCount() const { return 0; }
GWParticleEmitter* GWParticleSystemPlugin::GetEmitter(uint32_t) { return nullptr; }
GWParticleLook* GWParticleSystemPlugin::GetLook(uint32_t) { return nullptr; }
GWParticleVelocity* GWParticleSystemPlugin::GetVelocity(uint32_t) { return nullptr; }
GWParticleLife* GWParticleSystemPlugin::GetLife(uint32_t) { return nullptr; }
GWParticleLayer* GWParticleSystemPlugin::GetLayer(uint32_t) { return nullptr; }
GWParticleShape* GWParticleSystemPlugin::GetShape(uint32_t) { return nullptr; }

// Windows are numbered by their centre so that two ticks share a window exactly when the results
// are equal. With step 10, value 17 gives 15 whether it snaps to 10 (10 + 5) or to 20 (20 - 10 +
// 5). A step of 0 or less makes each tick its own window.
uint32_t GWParticleSystemPlugin::EmissionWindow(int32_t value, int32_t step) {
  if (step <= 0) return static_cast<uint32_t>(value);
  // The sums are done in 64 bits because a value near the 32-bit limits could overflow when a step
  // is added or taken away.
  const int64_t m = SnapToStep(value, step);
  const int64_t half = step / 2;
  const int64_t centre = value >= m ? m + half : m - step + half;
  return static_cast<uint32_t>(static_cast<int32_t>(centre));
}

// Has to run before ComputeSpawnOffset, which reads the matrix, position and box stored here and
// not the node itself. A node that moves needs this call again before its new place affects
// spawning.
void GWParticleSystemPlugin::InitEmitterFromNode(GWParticleShape* shape, GWParticleSystem* system) {
  if (!shape || !system) return;
  shape->nodeMatrix = system->worldMatrix;
  shape->position = system->worldMatrix.GetTranslation();
  if (shape->kind == GW_SHAPE_NODE_VOLUME &&
      (system->volumeKind == GW_VOLUME_BOX || system->volumeKind == GW_VOLUME_RECTANGLE)) {
    const GWVector3& e = system->extents;
    // Just two opposite corners are transformed, and ComputeSpawnOffset picks each coordinate
    // between them separately. With extents (1, 2, 3) on an unrotated, unscaled node at (10, 0, 0)
    // they are (9, -2, -3) and (11, 2, 3).
    shape->boxMinimum = TransformedPoint(GWVector3(-e.x, -e.y, -e.z), shape->nodeMatrix);
    shape->boxMaximum = TransformedPoint(e, shape->nodeMatrix);
  }
}

// Works in three stages: find the range of windows to emit (first to last), count the emission
// times that fall due in it, then allocate that many particles and hand each to the plug-in's
// InitParticle. S, X and W are the windows of the emitter's start, its end and the clock.
void GWParticleSystemPlugin::SpawnParticles(GWParticleEmitter* e, GWParticleSystem* y, float clockTicks) {
  if (!e || !y) return;
  const int32_t p = static_cast<int32_t>(y->tickStep);
  const uint32_t S = EmissionWindow(TruncToInt(e->start + y->startBase), p);
  const uint32_t X = EmissionWindow(TruncToInt(e->end + y->startBase), p);
  const uint32_t W = EmissionWindow(TruncToInt(clockTicks), p);
  // A window is handled once, however many updates fall inside it; without this test a fast frame
  // rate would emit the same particles repeatedly.
  if (W == e->lastWindow) return;
  const uint32_t previous = e->lastWindow;
  // Stored before the early returns below, so an emitter still waiting for its start keeps a
  // previous window below S, which marks the first emitting update further down.
  e->lastWindow = W;
  if (e->flags & GW_EMITTER_STOPPED) return;
  if (W < S) return;
  // The windows this update emits: the window of the clock, as each update does, and the
  // windows the frame since the last update stepped over (a frame longer than a window: a
  // slow frame, or fast game speed), which would otherwise be lost with every particle due
  // in them, whole short bursts among them. F is the window the last update ran in; after
  // a restart (no window of this play processed) the restart's own window counts as well.
  // Windows passed while the system was not updated (hidden, say) are not made up.
  const float frameTicks = y->manager ? y->manager->lastSeconds * GWParticleManager::kTicksPerSecond : 0.0f;
  const float frameStart = clockTicks - frameTicks;
  uint32_t F = EmissionWindow(TruncToInt(frameStart > 0.0f ? frameStart : 0.0f), p);
  if (F > W) F = W;
  const uint32_t step = static_cast<uint32_t>(p);
  uint32_t first;
  if (previous < S)
    first = std::max(S, F);
  else if (previous < W)
    first = std::max(previous + step, std::min(F + step, W));
  else
    first = W;  // the clock went back
  // Passing the end stops the emitter, yet stepped-over windows up to X are still emitted in this
  // call. If none are left, first is beyond last and nothing is spawned.
  const bool ended = W > X;
  const uint32_t last = ended ? X : W;
  if (ended) e->flags |= GW_EMITTER_STOPPED;
  if (first > last) return;

  // The interval is in ticks. Outside rate mode the N times are spread from S to X with both ends
  // included, hence N - 1 gaps: S = 5, X = 105 and N = 11 give an interval of 10.
  float interval, n;
  if (e->flags & GW_EMITTER_RATE_MODE) {
    interval = GWParticleManager::kTicksPerSecond / e->rate;
    n = static_cast<float>(e->rateModeCount);
  } else {
    n = e->spanCount;
    interval = static_cast<float>(X - S) / (n - 1.0f);
  }
  const float inverse = 1.0f / interval;
  // The difference k1 - k0 counts the times after first and up to one step past last, so adjoining
  // ranges never share a time. With S = 5, step 10, interval 4 and first = last = 15, k0 is 3 and
  // k1 is 6: three particles. When S equals X and N is above 1, the inverse is infinite; 0 times
  // infinity is NaN, so k0 is 0 and k1 is N, and the whole burst is due at once.
  const double k0 = EmissionIndex(static_cast<float>(first - S) * inverse, n);
  const double k1 = EmissionIndex(static_cast<float>(last + step - S) * inverse, n);
  double due = k1 - k0;
  if (!(due > 0.0)) return;
  // Room left under the system's maximum; the pool bounds it further.
  const uint32_t room = y->liveCount < y->maxParticles ? y->maxParticles - y->liveCount : 0;
  if (due > room) due = room;
  const uint32_t count = static_cast<uint32_t>(due);

  GWParticleSystemPlugin* plugin = e->owner;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t d = TruncToInt(static_cast<float>(i) * interval);
    GWParticle* particle = y->manager ? y->manager->AllocParticle(y) : nullptr;
    // An exhausted pool ends the batch. The window is already recorded as handled, so the
    // particles left out are not emitted later.
    if (!particle) break;
    particle->age = 0.0f;
    particle->lifetime = static_cast<float>(X);
    particle->birthDelay = static_cast<float>(SnapToStep(d, p));
    particle->layerIndex = 0;
    // Called after the fields above are filled, so the plug-in can replace any of them with its
    // own start values.
    if (plugin) plugin->InitParticle(particle);
  }
}

// Relies on InitEmitterFromNode having filled the shape. A combination of shape kind and volume
// kind not handled here leaves the particle's position unchanged.
void GWParticleSystemPlugin::ComputeSpawnOffset(GWParticleShape* h, GWParticle* particle) {
  if (!h || !particle || !particle->system) return;
  const GWParticleSystem* y = particle->system;
  switch (h->kind) {
    case GW_SHAPE_NODE_POSITION:
      particle->position = h->position;
      break;
    case GW_SHAPE_NODE_VOLUME:
      switch (y->volumeKind) {
        case GW_VOLUME_RECTANGLE: {
          const float x = RandomRange(h->boxMinimum.x, h->boxMaximum.x);
          const float yy = RandomRange(h->boxMinimum.y, h->boxMaximum.y);
          particle->position = GWVector3(x, yy, h->position.z);
          break;
        }
        case GW_VOLUME_BOX: {
          const float x = RandomRange(h->boxMinimum.x, h->boxMaximum.x);
          const float yy = RandomRange(h->boxMinimum.y, h->boxMaximum.y);
          const float z = RandomRange(h->boxMinimum.z, h->boxMaximum.z);
          particle->position = GWVector3(x, yy, z);
          break;
        }
        case GW_VOLUME_SPHERE:
        case GW_VOLUME_DISC: {
          GWVector3 v = Scaled(RandomUnitVector(), y->extents.x);
          // Cleared before the transform, so the disc lies in the node's own XY plane and tilts
          // with the node.
          if (y->volumeKind == GW_VOLUME_DISC) v.z = 0.0f;
          particle->position = TransformedPoint(v, h->nodeMatrix);
          break;
        }
        default:
          break;
      }
      break;
    case GW_SHAPE_CYLINDER:
      if (y->volumeKind == GW_VOLUME_DISC)
        particle->position = TransformedPoint(RandomOnCylinder(y->extents.x), h->nodeMatrix);
      break;
    default:
      break;
  }
}

// The outward kind reads the particle's position, so ComputeSpawnOffset has to run first.
void GWParticleSystemPlugin::InitParticleVelocity(GWParticleVelocity* v, GWParticle* particle) {
  if (!v || !particle || !particle->system) return;
  switch (v->kind) {
    case GW_VELOCITY_ALONG_NODE: {
      const float speed = v->speedMinimum + v->speedRange * RandomUnit();
      const float* m = particle->system->worldMatrix.m;
      // Elements 8 to 10 are the node's Z axis in world space. Normalising it keeps a scaled node
      // from changing the particle's speed.
      const GWVector3 axis = Scaled(NormalisedOrZero(GWVector3(m[8], m[9], m[10])), -1.0f);
      particle->velocity = Scaled(RandomConeDirection(axis, v->coneAngle), speed);
      break;
    }
    case GW_VELOCITY_ANY_DIRECTION: {
      const GWVector3 direction = RandomDirection();
      const float speed = v->speedMinimum + v->speedRange * RandomUnit();
      particle->velocity = Scaled(direction, speed);
      break;
    }
    case GW_VELOCITY_OUTWARD: {
      const float speed = v->speedMinimum + v->speedRange * RandomUnit();
      GWVector3 centre;
      GWParticleSystemPlugin* owner = v->owner;
      if (owner && owner->GetShapeCount() > 0) {
        if (const GWParticleShape* shape = owner->GetShape(0)) centre = shape->position;
      }
      // A particle born exactly at the centre has no outward direction; its axis is then the zero
      // vector instead of NaN.
      const GWVector3 axis = NormalisedOrZero(particle->position - centre);
      particle->velocity = Scaled(RandomConeDirection(axis, v->coneAngle), speed);
      break;
    }
    default:
      break;
  }
}

// Reads the tables that BuildRandomTables fills, so that has to have run on the record. The picks
// are kept in the particle, and UpdateParticleLook uses the same entries for its whole life.
void GWParticleSystemPlugin::InitParticleLook(GWParticleLook* k, GWParticle* particle) {
  if (!k || !particle) return;
  for (uint8_t& index : particle->tableIndices)
    index = static_cast<uint8_t>(GlimmerwickFramework::GWRand() % GWParticleLook::kPickedEntries);
  for (int c = 0; c < 3; ++c) particle->colour[c] = TruncToByte(k->startColour[c]);
  particle->colour[3] = TruncToByte(k->startAlpha);
  // Size and angle begin at the end values of their table entries; UpdateParticleLook moves them
  // to the start values once the age enters the key spans.
  particle->size = k->sizeTable[particle->tableIndices[0]][1];
  particle->angle = k->angleTable[particle->tableIndices[1]][2];
}

void GWParticleSystemPlugin::UpdateParticleLook(GWParticleLook* k, GWParticle* particle) {
  if (!k || !particle) return;
  const float L = particle->lifetime;
  const float A = particle->age;
  particle->flags = static_cast<uint8_t>(k->flags & 0xff);

  // Keys are fractions of the lifetime. With L = 200 and keys 0, 0.5, 0.5, 1, alpha rises until
  // age 100 and falls until 200, so ages 50 and 150 both give half of startAlpha. An age outside
  // both spans gets the full startAlpha.
  const float k0 = k->alphaKeys[0] * L, k1 = k->alphaKeys[1] * L;
  const float k2 = k->alphaKeys[2] * L, k3 = k->alphaKeys[3] * L;
  float f = 1.0f;
  if (k0 <= A && A <= k1)
    f = (A - k0) / Span(k0, k1);
  else if (k2 <= A && A <= k3)
    f = 1.0f - (A - k2) / Span(k2, k3);
  particle->colour[3] = TruncToByte(k->startAlpha * f);
  // An invisible particle skips the remaining work, so its size, angle and colour stay as the last
  // visible update left them.
  if (particle->colour[3] == 0) return;

  // Table picks come from the pool record; keep them inside the tables whatever they hold.
  const int sizeIndex = particle->tableIndices[0] % GWParticleLook::kTableSize;
  const int angleIndex = particle->tableIndices[1] % GWParticleLook::kTableSize;
  if (k->flags & GW_LOOK_RANDOM_SIZE) {
    const float* pair = k->sizeTable[sizeIndex];
    const float s0 = k->sizeKeyStart * L, s1 = k->sizeKeyEnd * L;
    // The half-open test is never true for an empty span, so the division cannot be by 0. A pair
    // of 2 and 6 over ages 0 to 100 gives 3 at age 25. Outside the span the end size applies,
    // before it as well as after.
    if (s0 <= A && A < s1)
      particle->size = pair[0] + (pair[1] - pair[0]) * (A - s0) / (s1 - s0);
    else
      particle->size = pair[1];
  }
  if (!(particle->size > 0.0f)) return;

  if (k->flags & GW_LOOK_SPIN) {
    const float* triple = k->angleTable[angleIndex];
    const float r0 = k->spinKeyStart * L, r1 = k->spinKeyEnd * L;
    // The middle value of the triple multiplies the sweep: start 1, end 3 and factor 2 give 1 + 2
    // * 2 * 0.5 = 3 halfway through. From r1 on, the angle stays where the last update put it.
    if (A < r0)
      particle->angle = triple[2];
    else if (A < r1)
      particle->angle = triple[0] + (triple[2] - triple[0]) * triple[1] * (A - r0) / (r1 - r0);
  }
  if (k->flags & GW_LOOK_COLOUR) {
    const float c0 = k->colourKeyStart * L, c1 = k->colourKeyEnd * L;
    // Outside the span the colour is not written: the birth colour holds before it, and the last
    // blended colour after it.
    if (c0 <= A && A < c1) {
      const GWVector3 from(k->startColour[0], k->startColour[1], k->startColour[2]);
      const GWVector3 to(k->endColour[0], k->endColour[1], k->endColour[2]);
      const GWVector3 c = LerpVector3(from, to, (A - c0) / (c1 - c0));
      particle->colour[0] = TruncToByte(c.x);
      particle->colour[1] = TruncToByte(c.y);
      particle->colour[2] = TruncToByte(c.z);
    }
  }
}

// The size and spin flags have to be set before the call, since they choose how the tables are
// filled. The colour flag is an output.
void GWParticleSystemPlugin::BuildRandomTables(GWParticleLook* k) {
  if (!k) return;
  for (float& v : k->rangeSpareTable) v = k->spareRangeMinimum + k->spareRange * RandomUnit();
  for (float& v : k->spinSpareTable) v = k->spinFactor + k->spinFactorVariation * RandomUnit();
  for (float* pair : k->sizeTable) {
    if (k->flags & GW_LOOK_RANDOM_SIZE) {
      pair[0] = k->startSize.x + k->startSizeRange.x * RandomUnit();
      pair[1] = k->endSize.x + k->endSizeRange.x * RandomUnit();
    } else {
      pair[0] = pair[1] = k->startSize.x;
    }
  }
  for (float* triple : k->angleTable) {
    if (k->flags & GW_LOOK_SPIN) {
      triple[0] = k->startAngle + kGWParticlePi + k->startAngleRange * RandomUnit();
      triple[2] = k->endAngle + kGWParticlePi;
      triple[1] = k->spinFactor * (1.0f + k->spinFactorVariation * RandomUnit());
    } else {
      // Without spin, start and end are equal and the factor is 0, so an angle taken from any
      // entry is the same.
      triple[0] = triple[2] = kGWParticlePi;
      triple[1] = 0.0f;
    }
  }
  const bool same = k->startColour[0] == k->endColour[0] && k->startColour[1] == k->endColour[1] &&
                    k->startColour[2] == k->endColour[2];
  // Overrides whatever the plug-in set for this flag; equal colours spare UpdateParticleLook a
  // blend that would change nothing.
  if (same)
    k->flags &= ~GW_LOOK_COLOUR;
  else
    k->flags |= GW_LOOK_COLOUR;
  // Joins the two fades: the rise now lasts until the fall begins, and the value the plug-in gave
  // for key 1 is lost.
  k->alphaKeys[1] = k->alphaKeys[2];
}

}  // namespace GlimmerwickGfx

// One particle of the particle manager's fixed pool. Particles are never allocated or freed
// one by one: the manager moves them between its active and free lists, and a plug-in gives
// a newly taken particle its start state. Times are particle ticks (4800 a second).
#pragma once
#include <cstdint>

#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWParticleSystem;
struct GWParticleLayer;

// Particle flags (the low byte of the look record's flags, copied at each look update).
constexpr uint8_t GW_PARTICLE_SPIN = 0x2;     // the texture turns by the particle's angle
constexpr uint8_t GW_PARTICLE_COLOUR = 0x20;  // drawn in its own colour, not its system's

struct GWParticle {
  float size = 0.0f;   // half the width of its quad, world units
  float angle = 0.0f;  // radians, read with GW_PARTICLE_SPIN only
  float age = 0.0f;
  float lifetime = 0.0f;   // it dies at the first update where its age is past this
  GWVector3 position;      // world space
  GWVector3 velocity;      // world units a second
  GWVector3 acceleration;  // world units a second squared; 0 before each particle update
  float depthKey = 0.0f;   // projected depth: the greater, the farther
  // Neither updated, aged nor drawn until it has counted down to 0 or below.
  float birthDelay = 0.0f;
  GWParticle* next = nullptr;          // in the active or the free list
  GWParticleLayer* layer = nullptr;    // the plug-in's layer record it is drawn with
  GWParticleSystem* system = nullptr;  // none while the particle is free
  uint8_t colour[4] = {0, 0, 0, 0};    // red, green, blue, alpha
  // Which record of each kind the plug-in uses for it; 0 at birth.
  uint8_t layerIndex = 0;
  // Random picks 0 to 6 made at birth: [0] the size pair, [1] the angle triple.
  uint8_t tableIndices[4] = {0, 0, 0, 0};
  uint8_t flags = 0;
};

}  // namespace GlimmerwickGfx

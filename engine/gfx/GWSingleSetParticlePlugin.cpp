// The working operations every game plug-in shares.
#include "engine/gfx/GWSingleSetParticlePlugin.h"

#include "engine/gfx/GWParticle.h"
#include "engine/gfx/GWParticleRandom.h"
#include "engine/gfx/GWParticleSystem.h"

namespace GlimmerwickGfx {

// Runs a particle effect from one record of each kind, all pointing back to this plug-in as owner.
// UpdateSystem empties layer 0's draw list and emits what is due; UpdateParticle then refills that
// list one particle at a time, so it has to follow UpdateSystem within an update. InitParticle
// gives a particle its starting values from the same records.
GWSingleSetParticlePlugin::GWSingleSetParticlePlugin() {
  emitter.owner = this;
  look.owner = this;
  velocity.owner = this;
  life.owner = this;
  layer.owner = this;
  shape.owner = this;
}

GWSingleSetParticlePlugin::~GWSingleSetParticlePlugin() = default;

void GWSingleSetParticlePlugin::UpdateSystem(GWParticleSystem* system, float clockTicks, float) {
  if (!system) return;
  if (shapeCount > 0) InitEmitterFromNode(GetShape(0), system);
  if (layerCount > 0) {
    if (GWParticleLayer* first = GetLayer(0)) {
      first->stepCount = 0;
      // Only the count is reset; the array is kept and overwritten by the particles updated next.
      if (first->drawIndex < system->drawListCount) system->drawLists[first->drawIndex].count = 0;
    }
  }
  if (emitterCount > 0) SpawnParticles(GetEmitter(0), system, clockTicks);
}

void GWSingleSetParticlePlugin::UpdateParticle(GWParticle* particle, float, float) {
  if (!particle || particle->layerIndex != 0 || !particle->system) return;
  GWParticleSystem* system = particle->system;
  GWParticleLayer* first = layerCount > 0 ? GetLayer(0) : nullptr;
  if (first) {
    if (first->drawIndex < system->drawListCount) {
      GWParticleSystem::DrawList& list = system->drawLists[first->drawIndex];
      // A full list takes no more this update: those particles live and move unseen.
      if (list.particles && list.count < system->maxParticles && list.count < list.capacity)
        list.particles[list.count++] = particle;
    }
    // Counts unlisted particles too, so this can exceed the draw list's count.
    ++first->stepCount;
    particle->layer = first;
  }
  if (lookCount > 0) UpdateParticleLook(GetLook(0), particle);
}

void GWSingleSetParticlePlugin::InitParticle(GWParticle* particle) {
  if (!particle) return;
  // One index selects the record of every kind. With counts of 1, a particle of index 1 fails each
  // test below and is left unchanged.
  const uint32_t i = particle->layerIndex;
  if (i < layerCount) {
    if (GWParticleLayer* l = GetLayer(i)) {
      particle->layer = l;
      l->system = particle->system;
    }
  }
  if (i < shapeCount) ComputeSpawnOffset(GetShape(i), particle);
  if (i < velocityCount) InitParticleVelocity(GetVelocity(i), particle);
  if (i < lookCount) InitParticleLook(GetLook(i), particle);
  if (i < lifeCount) {
    if (const GWParticleLife* l = GetLife(i)) {
      // The range is a width added to the minimum, not an upper limit: minimum 2, range 3 and a
      // draw of 0.5 give 3.5.
      particle->lifetime = l->lifetimeMinimum + l->lifetimeRange * RandomUnit();
      particle->age = 0.0f;
    }
  }
}

}  // namespace GlimmerwickGfx

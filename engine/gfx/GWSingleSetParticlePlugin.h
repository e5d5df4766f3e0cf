// The plug-in every game effect uses: one record of each kind (counts 1) and the one shared
// implementation of the three working operations. Only records of index 0 take part, since
// every particle is born with layer index 0. A game plug-in's constructor fills the records
// with its constants, names its layer's material and calls BuildRandomTables on its look
// record last.
#pragma once
#include <cstdint>

#include "engine/gfx/GWParticleEmitter.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWParticleLife.h"
#include "engine/gfx/GWParticleLook.h"
#include "engine/gfx/GWParticleShape.h"
#include "engine/gfx/GWParticleSystemPlugin.h"
#include "engine/gfx/GWParticleVelocity.h"

namespace GlimmerwickGfx {

class GWSingleSetParticlePlugin : public GWParticleSystemPlugin {
 public:
  // Records of their default values, owned by this plug-in, counts 1.
  GWSingleSetParticlePlugin();
  // The records go in reverse order (shape, layer with its material, lifetime, velocity,
  // look, emitter), then the base.
  ~GWSingleSetParticlePlugin() override;

  uint32_t GetSetCount() const override { return 1; }
  uint32_t GetEmitterCount() const override { return emitterCount; }
  uint32_t GetLookCount() const override { return lookCount; }
  uint32_t GetVelocityCount() const override { return velocityCount; }
  uint32_t GetLifeCount() const override { return lifeCount; }
  uint32_t GetLayerCount() const override { return layerCount; }
  uint32_t GetShapeCount() const override { return shapeCount; }
  // Record 0, or none past it.
  GWParticleEmitter* GetEmitter(uint32_t index) override { return index == 0 ? &emitter : nullptr; }
  GWParticleLook* GetLook(uint32_t index) override { return index == 0 ? &look : nullptr; }
  GWParticleVelocity* GetVelocity(uint32_t index) override { return index == 0 ? &velocity : nullptr; }
  GWParticleLife* GetLife(uint32_t index) override { return index == 0 ? &life : nullptr; }
  GWParticleLayer* GetLayer(uint32_t index) override { return index == 0 ? &layer : nullptr; }
  GWParticleShape* GetShape(uint32_t index) override { return index == 0 ? &shape : nullptr; }

  // The shape record from the node, layer 0's step count and draw list emptied, then the
  // emission due in the clock's window.
  void UpdateSystem(GWParticleSystem* system, float clockTicks, float seconds) override;
  // For a particle of layer index 0: listed for drawing while its draw list has room,
  // counted, given layer 0, and its look brought to its age.
  void UpdateParticle(GWParticle* particle, float clockTicks, float seconds) override;
  // Layer, position, velocity, look and lifetime from the records of the particle's layer
  // index, each while that index is below its kind's count.
  void InitParticle(GWParticle* particle) override;

  GWParticleEmitter emitter;
  uint32_t emitterCount = 1;
  GWParticleLook look;
  uint32_t lookCount = 1;
  GWParticleVelocity velocity;
  uint32_t velocityCount = 1;
  GWParticleLife life;
  uint32_t lifeCount = 1;
  GWParticleLayer layer;
  uint32_t layerCount = 1;
  GWParticleShape shape;
  uint32_t shapeCount = 1;
};

}  // namespace GlimmerwickGfx

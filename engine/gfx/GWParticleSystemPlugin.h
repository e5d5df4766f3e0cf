// The emitter plug-in of a particle system: a configuration object holding records of six
// kinds (emitter, look, velocity, lifetime, layer, spawn shape) and three working operations
// the particle manager calls each frame. The particle operations those working operations
// are built from (spawn timing, spawn position, velocity, look at birth and over the life)
// and the look record's table builder are static members here. The game's plug-ins derive
// from GWSingleSetParticlePlugin; an effect holder (GWPluginHolder) owns the plug-ins of one
// effect's table.
#pragma once
#include <cstdint>

#include "engine/gfx/GWRef.h"

namespace GlimmerwickGfx {

class GWParticleSystem;
struct GWParticle;
struct GWParticleEmitter;
struct GWParticleLayer;
struct GWParticleLife;
struct GWParticleLook;
struct GWParticleShape;
struct GWParticleVelocity;

class GWParticleSystemPlugin : public GWRef {
 public:
  class GWPluginHolder;

  GWParticleSystemPlugin();
  // Releases the material of every layer record its own counts report (the base reports
  // none), then the GWRef part.
  ~GWParticleSystemPlugin() override;
  // A plug-in has no name.
  const char* GetName() const override;

  // Added virtual operations, in slot order. The base counts 0 records and has none.
  virtual uint32_t GetSetCount() const;  // never called by the engine
  virtual uint32_t GetEmitterCount() const;
  virtual uint32_t GetLookCount() const;
  virtual uint32_t GetVelocityCount() const;
  virtual uint32_t GetLifeCount() const;
  virtual uint32_t GetLayerCount() const;
  virtual uint32_t GetShapeCount() const;
  // The record at the index; callers stay below the count.
  virtual GWParticleEmitter* GetEmitter(uint32_t index);
  virtual GWParticleLook* GetLook(uint32_t index);
  virtual GWParticleVelocity* GetVelocity(uint32_t index);
  virtual GWParticleLife* GetLife(uint32_t index);
  virtual GWParticleLayer* GetLayer(uint32_t index);
  virtual GWParticleShape* GetShape(uint32_t index);
  // The system's per-frame emitter work.
  virtual void UpdateSystem(GWParticleSystem* system, float clockTicks, float seconds) = 0;
  // Per-frame work on one live particle of the plug-in's system.
  virtual void UpdateParticle(GWParticle* particle, float clockTicks, float seconds) = 0;
  // The start state of a newly allocated particle.
  virtual void InitParticle(GWParticle* particle) = 0;

  // The shape record takes the system node's world matrix and translation; a volume shape
  // of a box or rectangle system also its extents box through that matrix.
  static void InitEmitterFromNode(GWParticleShape* shape, GWParticleSystem* system);
  // Emits the particles of the emitter that are due in the emission window of the clock
  // (and in any window of this play that earlier updates stepped over).
  static void SpawnParticles(GWParticleEmitter* emitter, GWParticleSystem* system, float clockTicks);
  // A new particle's position, by the shape's kind and its system's volume.
  static void ComputeSpawnOffset(GWParticleShape* shape, GWParticle* particle);
  // A new particle's velocity, by the record's kind.
  static void InitParticleVelocity(GWParticleVelocity* velocity, GWParticle* particle);
  // A new particle's table picks, colour, alpha, size and angle.
  static void InitParticleLook(GWParticleLook* look, GWParticle* particle);
  // Alpha, size, angle and colour for the particle's age.
  static void UpdateParticleLook(GWParticleLook* look, GWParticle* particle);
  // Fills the look record's tables from its fields; every plug-in's constructor calls it
  // on its look record last.
  static void BuildRandomTables(GWParticleLook* look);

  // The centre tick of the emission window of `step` ticks that holds the value.
  static uint32_t EmissionWindow(int32_t value, int32_t step);
};

}  // namespace GlimmerwickGfx

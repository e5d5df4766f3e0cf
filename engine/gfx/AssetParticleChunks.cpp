// The handler of the particle-system settings chunk (5000): volume, particle limit, quad
// orientation and texture cell of the system the latest object chunk made.
#include "engine/gfx/AssetChunkHandlers.h"
#include "engine/gfx/AssetChunkPayloads.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWParticleSystem.h"

namespace GlimmerwickGfx {

AssetChunkResult ReadParticleSystemChunk(AssetChunkContext& context) {
  GWRef* object = context.currentObject;
  if (!object || object->typeId != GW_TYPE_PARTICLE_SYSTEM) return AssetChunkResult::Skipped;
  auto* system = static_cast<GWParticleSystem*>(object);
  AssetParticlePayload p;
  if (!ReadParticlePayload(*context.file, context.position, p)) return AssetChunkResult::Damaged;
  system->volumeKind = p.volumeKind;
  system->extents = GWVector3(p.extents[0], p.extents[1], p.extents[2]);
  system->maxParticles = p.maxParticles;
  system->depthFactor = p.depthFactor;
  system->systemFlags |= p.flags;
  system->secondFlags |= p.secondFlags;
  system->cellLeft = p.cellLeft;
  system->cellTop = p.cellTop;
  system->textureWidth = p.texture[0];
  system->textureHeight = p.texture[1];
  system->cellWidth = p.texture[2];
  system->cellHeight = p.texture[3];
  system->stepsPerSecond = p.stepsPerSecond;
  // A step of 0 would divide by zero in every emission window; such a file keeps the
  // step every system starts with (and every copy has), so loaded and cloned systems
  // emit alike.
  if (p.tickStep != 0) system->tickStep = p.tickStep;
  return AssetChunkResult::Applied;
}

}  // namespace GlimmerwickGfx

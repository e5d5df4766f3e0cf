// Particle layers: the bounded material name and the material reference.
#include "engine/gfx/GWParticleLayer.h"

#include <cstring>

#include "engine/gfx/GWFixedMaterial.h"

namespace GlimmerwickGfx {

GWParticleLayer::~GWParticleLayer() { ReleaseMaterial(); }

void GWParticleLayer::SetMaterialName(const char* text) {
  std::memset(materialName, 0, sizeof materialName);
  if (!text) return;
  std::strncpy(materialName, text, kNameSize - 1);
}

void GWParticleLayer::SetMaterial(GWFixedMaterial* newMaterial) {
  if (newMaterial) newMaterial->AddRef();
  GWFixedMaterial* old = material;
  material = newMaterial;
  GWRef::Release(old);
}

}  // namespace GlimmerwickGfx

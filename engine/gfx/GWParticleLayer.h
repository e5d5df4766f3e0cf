// The layer record of a particle plug-in: the material its particles are drawn with and the
// draw list of the system that lists them each frame. The material is named "<atlas>.<layer>"
// and resolved in the asset loader of the scene that holds the system when its effect table
// is started; the layer keeps a reference on it.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWFixedMaterial;
class GWParticleSystem;
class GWParticleSystemPlugin;

struct GWParticleLayer {
  static constexpr uint32_t kNameSize = 48;

  GWParticleLayer() = default;
  // Releases the material.
  ~GWParticleLayer();
  GWParticleLayer(const GWParticleLayer&) = delete;
  GWParticleLayer& operator=(const GWParticleLayer&) = delete;

  // Copies at most 47 bytes of the name and the terminating zero.
  void SetMaterialName(const char* text);
  // Takes a reference on the new material before it releases the old one.
  void SetMaterial(GWFixedMaterial* newMaterial);
  void ReleaseMaterial() { SetMaterial(nullptr); }

  GWParticleSystemPlugin* owner = nullptr;
  // The system that last initialised a particle of this layer.
  GWParticleSystem* system = nullptr;
  // This layer's particles updated since the system's last update; nothing else reads it.
  uint32_t stepCount = 0;
  // The system's draw list that receives this layer's particles.
  uint8_t drawIndex = 0;
  char materialName[kNameSize] = {};
  GWFixedMaterial* material = nullptr;
};

}  // namespace GlimmerwickGfx

// How the fixed-function pipeline draws a mesh section, sprite or text panel: up to four
// texture layers, a diffuse colour, an opacity and an additive switch (animatable
// parameters), and material flags for blending, depth, culling and polygon offset. The
// renderer applies it through its state cache.
#pragma once
#include <cstdint>

#include "engine/gfx/GWMaterial.h"
#include "engine/gfx/GWParameter.h"

namespace GlimmerwickGfx {

class GWTexture;

// Material flags.
constexpr uint32_t GW_MATERIAL_TRANSPARENT = 0x1;     // always transparent
constexpr uint32_t GW_MATERIAL_ADDITIVE = 0x2;
constexpr uint32_t GW_MATERIAL_PREMULTIPLIED = 0x4;   // transparent blending with GL_ONE
constexpr uint32_t GW_MATERIAL_NO_DEPTH_TEST = 0x10;
constexpr uint32_t GW_MATERIAL_NO_DEPTH_WRITE = 0x20;
constexpr uint32_t GW_MATERIAL_POLYGON_OFFSET = 0x40;
constexpr uint32_t GW_MATERIAL_OPAQUE = 0x80;         // never transparent
constexpr uint32_t GW_MATERIAL_TWO_SIDED = 0x100;     // no culling

class GWFixedMaterial : public GWMaterial {
 public:
  static constexpr int kLayers = 4;

  // Flags 0, no textures, layer 0, diffuse colour (1, 1, 1, 1), opacity 1.
  GWFixedMaterial();
  // Releases the textures.
  ~GWFixedMaterial() override;

  // Flag 0x80: never; else flag 0x1: always; else when the diffuse alpha is below 1.
  bool IsTransparent() const override;

  // Replaces the texture of a layer (the new one referenced before the old is released).
  void SetTexture(int layer, GWTexture* texture);
  // The texture of the layer that is drawn, or none.
  GWTexture* CurrentTexture() const { return textures[currentLayer & (kLayers - 1)]; }
  // The four floats of "diffuseColour".
  void GetDiffuseColour(float out[4]) const;
  void SetDiffuseColour(float r, float g, float b, float a);

  // UV animation of the material's texture, read by the 2D pass; or none.
  GWAnimationSetData* animationEntry = nullptr;
  GWTexture* textures[kLayers] = {nullptr, nullptr, nullptr, nullptr};
  uint8_t currentLayer = 0;
  GWParameter additive;
  GWParameter diffuseColour;
  GWParameter opacity;
  uint32_t materialFlags = 0;
  float polygonOffsetFactor = 0.0f;
  float polygonOffsetUnits = 0.0f;
};

}  // namespace GlimmerwickGfx

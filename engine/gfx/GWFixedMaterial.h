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
struct GWMatrix44;

// Material flags.
constexpr uint32_t GW_MATERIAL_TRANSPARENT = 0x1;  // always transparent
constexpr uint32_t GW_MATERIAL_ADDITIVE = 0x2;
constexpr uint32_t GW_MATERIAL_PREMULTIPLIED = 0x4;  // transparent blending with GL_ONE
constexpr uint32_t GW_MATERIAL_NO_DEPTH_TEST = 0x10;
constexpr uint32_t GW_MATERIAL_NO_DEPTH_WRITE = 0x20;
constexpr uint32_t GW_MATERIAL_POLYGON_OFFSET = 0x40;
constexpr uint32_t GW_MATERIAL_OPAQUE = 0x80;      // never transparent
constexpr uint32_t GW_MATERIAL_TWO_SIDED = 0x100;  // no culling

class GWFixedMaterial : public GWMaterial {
 public:
  static constexpr int kLayers = 4;

  // Flags 0, no textures, layer 0, "additive" of no kind and value 0, "diffuseColour"
  // (1, 1, 1, 1), "opacity" 1.
  GWFixedMaterial();
  // Detaches the animations of "opacity" and "diffuseColour" and releases the textures.
  ~GWFixedMaterial() override;

  // With type id 0 or above 3, the parameters "additive", "diffuseColour" and "opacity"
  // by name; then with 0 or above 4, the layers' textures by name. Neither the material
  // itself nor its children are searched.
  GWRef* FindChild(const char* name, uint32_t typeId) override;
  // The entity part, then from another fixed material: the texture layers (shared, each
  // referenced), the parameters' names, flags and pick colours, their attached entries
  // (referenced by the copy), kinds and values, the material flags and the polygon offset.
  // The raster state, the sort bias, the current layer and the UV animation entry stay.
  void CopyFrom(GWRef* source, const GWCloneOptions* options, AssetFileLoadClass* loader) override;
  // "diffuseColour", "opacity" or "additive"; any other name none.
  GWParameter* GetParameter(const char* name) override;
  // None detaches the animations of "opacity" and "diffuseColour" and the UV animation. A
  // parameter animation targeting "opacityValue" goes to "opacity", one targeting
  // "diffuseColour" to "diffuseColour"; a UV animation becomes the material's own (the
  // entry and its animation referenced); anything else changes nothing.
  void SetAnimationSet(GWAnimationSetData* entry, float weight, uint32_t flags) override;
  // Applies the three parameters' animations; the colour's alpha becomes the opacity, and
  // an animated "additive" turns flag 0x2 on or off by its value. Then the UV animation is
  // advanced to the time (a listener answering 2 detaches it). True.
  bool ApplyAnimation(uint32_t time, bool flag) override;
  // Flag 0x80: never; else flag 0x1: always; else when the diffuse alpha is below 1.
  bool IsTransparent() const override;

  // Puts the texture (referenced) into the first empty layer; with all four taken,
  // nothing changes.
  void AddTexture(GWTexture* texture);
  // Replaces the texture of a layer (the new one referenced before the old is released).
  void SetTexture(int layer, GWTexture* texture);
  // The texture of the layer that is drawn, or none.
  GWTexture* CurrentTexture() const { return textures[currentLayer & (kLayers - 1)]; }
  // The texture matrix of the attached UV animation as last applied, or none: the 2D pass
  // transforms the texture coordinates of the material's sprites by it.
  const GWMatrix44* TextureMatrix() const;
  // The four floats of "diffuseColour".
  void GetDiffuseColour(float out[4]) const;
  void SetDiffuseColour(float r, float g, float b, float a);

  // UV animation of the material's texture, read by the 2D pass; or none. Written only
  // through SetAnimationSet.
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

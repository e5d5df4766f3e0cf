// Fixed materials: defaults, texture layers, colour and transparency.
#include "engine/gfx/GWFixedMaterial.h"

#include "engine/gfx/GWTexture.h"

namespace GlimmerwickGfx {

GWFixedMaterial::GWFixedMaterial()
    : GWMaterial(GW_TYPE_FIXED_MATERIAL),
      additive("additive", GW_VALUE_NONE),
      diffuseColour("diffuseColour", GW_VALUE_VECTOR4),
      opacity("opacity", GW_VALUE_FLOAT) {
  for (int i = 0; i < 4; ++i) diffuseColour.SetFloat(i, 1.0f);
  opacity.SetFloat(0, 1.0f);
}

GWFixedMaterial::~GWFixedMaterial() {
  for (GWTexture*& t : textures) {
    GWRef::Release(t);
    t = nullptr;
  }
}

bool GWFixedMaterial::IsTransparent() const {
  if (materialFlags & GW_MATERIAL_OPAQUE) return false;
  if (materialFlags & GW_MATERIAL_TRANSPARENT) return true;
  return diffuseColour.GetFloat(3) < 1.0f;
}

void GWFixedMaterial::SetTexture(int layer, GWTexture* texture) {
  if (layer < 0 || layer >= kLayers) return;
  if (texture) texture->AddRef();
  GWRef::Release(textures[layer]);
  textures[layer] = texture;
}

void GWFixedMaterial::GetDiffuseColour(float out[4]) const {
  for (int i = 0; i < 4; ++i) out[i] = diffuseColour.GetFloat(i);
}

void GWFixedMaterial::SetDiffuseColour(float r, float g, float b, float a) {
  diffuseColour.SetFloat(0, r);
  diffuseColour.SetFloat(1, g);
  diffuseColour.SetFloat(2, b);
  diffuseColour.SetFloat(3, a);
}

}  // namespace GlimmerwickGfx

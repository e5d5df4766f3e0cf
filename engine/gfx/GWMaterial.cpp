// Materials: texture layers reached through the base.
#include "engine/gfx/GWMaterial.h"

#include "engine/gfx/GWFixedMaterial.h"

namespace GlimmerwickGfx {

void GWMaterial::SetTexture(int layer, GWTexture* texture) {
  if (typeId == GW_TYPE_FIXED_MATERIAL) static_cast<GWFixedMaterial*>(this)->SetTexture(layer, texture);
}

}  // namespace GlimmerwickGfx

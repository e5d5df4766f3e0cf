// The abstract material: the raster state record it embeds and the sort bias that orders
// transparent entries and 2D nodes. Fixed and shader materials derive from it.
#pragma once
#include <cstdint>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWRasterState.h"

namespace GlimmerwickGfx {

class GWTexture;

class GWMaterial : public GWEntity {
 public:
  explicit GWMaterial(uint32_t typeId) : GWEntity(typeId) {}

  // The last virtual operation.
  virtual bool IsTransparent() const = 0;

  // Replaces the texture of a layer (0 to 3), the new one referenced before the old one is
  // released. Only fixed materials have layers; on any other material nothing changes.
  void SetTexture(int layer, GWTexture* texture);

  // Kept with the material; the renderer works from the material's own flags.
  GWRasterState rasterState;
  // Added to the camera distance of transparent entries and to a 2D node's depth.
  float sortBias = 0.0f;
};

}  // namespace GlimmerwickGfx

// The other kind of material asset files name. This build has no shader pipeline: a shader
// material is created and named like any material, is never transparent, and the renderer
// draws nothing different for it (ApplyMaterial leaves the state as it is).
#pragma once

#include "engine/gfx/GWMaterial.h"

namespace GlimmerwickGfx {

class GWShaderMaterial : public GWMaterial {
 public:
  GWShaderMaterial();
  ~GWShaderMaterial() override;

  bool IsTransparent() const override { return false; }
};

}  // namespace GlimmerwickGfx

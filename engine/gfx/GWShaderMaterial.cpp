// Shader materials: only the type id.
#include "engine/gfx/GWShaderMaterial.h"

namespace GlimmerwickGfx {

GWShaderMaterial::GWShaderMaterial() : GWMaterial(GW_TYPE_SHADER_MATERIAL) {}

GWShaderMaterial::~GWShaderMaterial() = default;

}  // namespace GlimmerwickGfx

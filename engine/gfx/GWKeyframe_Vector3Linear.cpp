// Vector keys.
#include "engine/gfx/GWKeyframe_Vector3Linear.h"

namespace GlimmerwickGfx {

// Copy lets the base take the time first; a key of another kind leaves the vector as it was.
GWKeyframe_Vector3Linear::~GWKeyframe_Vector3Linear() = default;

void GWKeyframe_Vector3Linear::Copy(const GWKeyframe* source) {
  GWKeyframe::Copy(source);
  if (auto* key = dynamic_cast<const GWKeyframe_Vector3Linear*>(source)) value = key->value;
}

}  // namespace GlimmerwickGfx

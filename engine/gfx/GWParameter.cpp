// Parameters: construction, the empty clone, and the value left alone without an entry.
#include "engine/gfx/GWParameter.h"

namespace GlimmerwickGfx {

GWParameter::GWParameter() : GWEntity(GW_TYPE_PARAMETER) {}

GWParameter::GWParameter(const char* n, uint32_t kind) : GWEntity(GW_TYPE_PARAMETER) {
  name = n;
  value.kind = kind;
}

GWParameter::~GWParameter() = default;

void GWParameter::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

bool GWParameter::ApplyAnimation(uint32_t, bool) { return entry != nullptr; }

}  // namespace GlimmerwickGfx

// Parameter animations: the output record and the target name.
#include "engine/gfx/GWAnimationParam.h"

#include <cstring>

namespace GlimmerwickGfx {

GWAnimationParam::GWAnimationParam() : GWAnimation(GW_TYPE_ANIMATION_PARAM) {
  std::memset(targetName, 0, sizeof(targetName));
  output.kind = GW_VALUE_FLOAT;
}

GWAnimationParam::~GWAnimationParam() = default;

void GWAnimationParam::CopyFrom(GWRef*, const GWCloneOptions*, AssetFileLoadClass*) {}

GWValueRecord* GWAnimationParam::Evaluate(uint32_t, uint32_t* resultOut) {
  if (resultOut) *resultOut = 0;
  return &output;
}

void GWAnimationParam::SetTargetName(const char* n) {
  std::memset(targetName, 0, sizeof(targetName));
  if (n) std::strncpy(targetName, n, sizeof(targetName) - 1);
}

}  // namespace GlimmerwickGfx

// A key of a parameter animation or of a UV animation's fourth channel: a value record (a
// float, a vector, an integer or a byte, by its kind) at its time. Its matrix stays none.
#pragma once

#include "engine/gfx/GWKeyframe.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWKeyframe_ParamLinear : public GWKeyframe {
 public:
  GWKeyframe_ParamLinear() = default;
  ~GWKeyframe_ParamLinear() override;
  void Copy(const GWKeyframe* source) override;

  GWValueRecord value;
};

}  // namespace GlimmerwickGfx

// A key of a rotation channel: a quaternion (x, y, z, w) at its time, interpolated
// spherically towards the next key's (Slerp).
#pragma once

#include "engine/gfx/GWKeyframe.h"
#include "engine/gfx/GWQuaternion.h"

namespace GlimmerwickGfx {

class GWKeyframe_QuatLinear : public GWKeyframe {
 public:
  GWKeyframe_QuatLinear() = default;
  ~GWKeyframe_QuatLinear() override;
  void Copy(const GWKeyframe* source) override;

  GWQuaternion value;
};

}  // namespace GlimmerwickGfx

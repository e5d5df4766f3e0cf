// A key of a translation or scale channel: a vector at its time, interpolated linearly
// towards the next key's.
#pragma once

#include "engine/gfx/GWKeyframe.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

class GWKeyframe_Vector3Linear : public GWKeyframe {
 public:
  GWKeyframe_Vector3Linear() = default;
  ~GWKeyframe_Vector3Linear() override;
  void Copy(const GWKeyframe* source) override;

  GWVector3 value;
};

}  // namespace GlimmerwickGfx

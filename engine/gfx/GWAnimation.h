// The keyframe animation base as far as scene nodes drive it: a node attaches an animation
// through an animation-set entry, stores its blend weight and flags here, links layers, and
// each frame sets the off-screen flag and asks for the evaluated output. The keyframe
// classes (TRS, UV, parameter) fill in Evaluate and add the clip's play state.
#pragma once

#include <cstdint>

#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWAnimation : public GWEntity {
 public:
  explicit GWAnimation(uint32_t typeId);
  // Drops the reference held by the layer link.
  ~GWAnimation() override;

  // Advances the animation to a time in ms and evaluates it. *resultOut (when given) gets
  // what the animation's listener answered this frame, or 0. Returns the output record
  // (for TRS, kind 17 with the local matrix once evaluated); none here.
  virtual GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut);

  // The blend weight when this animation is layered on another.
  float weight = 1.0f;
  // Set: evaluate every channel with its cheaper evaluator (the model is off screen).
  uint8_t offScreen = 0;
  // The flags given with the weight when the animation was attached to a node.
  uint32_t attachFlags = 0;
  // Another animation evaluated on top of this one, held with a reference, or none.
  GWAnimation* nextLayer = nullptr;
};

}  // namespace GlimmerwickGfx

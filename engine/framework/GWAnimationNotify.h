// The listener interface through which animation sets and animations report to their
// owner (a section, a unit, a cut scene).
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {

class GWAnimationSet;
class GWAnimation;

class GWAnimationNotify {
 public:
  virtual ~GWAnimationNotify() = default;
  // The set-level event: 1 progress, 2 run started (also after each loop wrap), 3 end
  // passed. Answering 2 to event 3 makes the set forget this listener.
  virtual uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) = 0;
  // Every animation's frame events; the answer goes back to whoever evaluated it.
  virtual uint32_t OnAnimationEvent(uint32_t startTime, uint32_t time, uint32_t event, GWAnimation* animation) = 0;
};

}  // namespace GlimmerwickGfx

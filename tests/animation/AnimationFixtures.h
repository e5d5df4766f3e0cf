// What the animation tests share: a listener that records what it hears and answers as
// told, and small builders of keyed TRS and parameter animations.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/framework/GWAnimationNotify.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationTRS.h"

namespace AnimationTest {

class RecordingListener : public GlimmerwickGfx::GWAnimationNotify {
 public:
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  uint32_t OnAnimationEvent(uint32_t startTime, uint32_t time, uint32_t event,
                            GlimmerwickGfx::GWAnimation* animation) override;

  // The set events heard, oldest first, and the animations' events.
  std::vector<uint32_t> notified;
  std::vector<uint32_t> animationEvents;
  uint32_t lastStartTime = 0;
  // The answer to a set's event 3, to an animation's event 3, and to its other events.
  uint32_t endAnswer = 0;
  uint32_t animationEndAnswer = 0;
  uint32_t eventAnswer = 0;
  // Run after each set event is recorded (a listener that replays or releases its set).
  std::function<void(uint32_t event, GlimmerwickGfx::GWAnimationSet* set)> onNotify;
};

// A vector key and a rotation key for the builders.
struct VectorKey {
  uint32_t time;
  float x, y, z;
};
struct RotationKey {
  uint32_t time;
  float x, y, z, w;
};

// A TRS animation with the keys given per channel (an empty list leaves the channel
// keyless), interpolation 1 and the channel flags given, keys linked.
GlimmerwickGfx::GWAnimationTRS* MakeTRS(uint32_t length, std::initializer_list<VectorKey> translation,
                                        std::initializer_list<RotationKey> rotation = {},
                                        std::initializer_list<VectorKey> scale = {},
                                        uint8_t flags = GlimmerwickGfx::GW_CHANNEL_INTERPOLATE);

// A float parameter animation of the target with (time, value) keys.
GlimmerwickGfx::GWAnimationParam* MakeFloatParam(const char* target, uint32_t length,
                                                 std::initializer_list<std::pair<uint32_t, float>> keys,
                                                 uint8_t flags = GlimmerwickGfx::GW_CHANNEL_INTERPOLATE);

}  // namespace AnimationTest

// One sound the audio service has loaded: an effect decoded whole, or a streamed track.
#pragma once
#include <cstdint>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSource.h"

namespace GlimmerwickFramework {

struct GWSound {
  uint8_t effectMask = 0;  // bit n: the slot n effect was attached at the last play
  GlimmerwickPlatform::GWSoundSource* sound = nullptr;  // null when the file did not decode
  uint8_t isStream = 0;
  uint8_t pausedByService = 0;                  // PauseAll holds its channel paused
  float volume = 1.0f;                          // 0 to 1; the channel plays it times the sound's master
  GlimmerwickPlatform::GWSoundChannel channel;  // of the last play; stale once it ended
  GWSound* next = nullptr;                      // stopped together with this one
};

}  // namespace GlimmerwickFramework

// The play state of keyframe animations: starting a run, stepping it by the clock, and
// reporting each step to the set and the listener.
#include "engine/gfx/GWAnimation.h"

#include <algorithm>
#include <cstdint>

#include "engine/framework/GWAnimationNotify.h"
#include "engine/gfx/GWAnimationSet.h"

namespace GlimmerwickGfx {

GWAnimation::GWAnimation(uint32_t typeId_) : GWEntity(typeId_) { clock.framesPerSecond = 30; }

GWAnimation::~GWAnimation() {
  GWAnimation* layer = nextLayer;
  nextLayer = nullptr;
  Release(layer);
}

void GWAnimation::SetNotify(GWAnimationNotify* l) { listener = l; }

uint32_t GWAnimation::GetLength() const { return length; }

uint32_t GWAnimation::GetChannelCount() const { return 1; }

uint8_t GWAnimation::GetChannelFlags(uint32_t) const { return channelFlags; }

void GWAnimation::SetChannelFlags(uint8_t flags, uint32_t) { channelFlags |= flags; }

void GWAnimation::ClearChannelFlags(uint8_t flags, uint32_t) { channelFlags &= static_cast<uint8_t>(~flags); }

uint32_t GWAnimation::GetTargetCount() const { return 0; }

void GWAnimation::SetTarget(uint32_t, const GWValueRecord*) {}

GWValueRecord* GWAnimation::GetTarget(uint32_t) { return nullptr; }

uint32_t GWAnimation::GetInterpolation(uint32_t) const { return interpolation; }

void GWAnimation::SetInterpolation(uint32_t value, uint32_t) { interpolation = value; }

void GWAnimation::SelectEvaluators() {}

void GWAnimation::LinkKeys() {}

GWValueRecord* GWAnimation::Evaluate(uint32_t, uint32_t* resultOut) {
  if (resultOut) *resultOut = 0;
  return nullptr;
}

void GWAnimation::Pause() { clock.Pause(); }

void GWAnimation::Resume() { clock.Resume(); }

void GWAnimation::Play(uint32_t time, uint8_t flags, float speed_, GWAnimationNotify* listener_,
                       int32_t start_, int32_t end_) {
  start = start_ == -1 ? 0 : start_;
  end = end_ == -1 ? static_cast<int32_t>(length) : end_;
  speed = speed_;
  listener = listener_;
  playFlags = flags;
  playing = 1;
  ++playSerial;
  clock.Reset(time);
  position = (playFlags & GW_PLAY_REVERSE) ? end : start;
}

uint32_t GWAnimation::Advance(uint32_t time) {
  if (!playing) return GW_ANIMATION_NOT_PLAYING;
  // In single precision, as the clock's frame seconds are: whole milliseconds at speed 1
  // come back exactly.
  const float seconds = clock.paused ? 0.0f : clock.frameSeconds;
  // A speed or a stall too large for the position's range moves it to the end of the
  // range rather than past the limits of the number.
  const float ms = speed * seconds * 1000.0f;
  const int64_t step = ms >= 2.0e9f ? INT32_MAX : (ms <= -2.0e9f ? INT32_MIN : static_cast<int64_t>(ms));
  const auto moved = [this](int64_t to) {
    position = static_cast<int32_t>(std::max<int64_t>(INT32_MIN, std::min<int64_t>(INT32_MAX, to)));
  };
  const bool loop = (playFlags & GW_PLAY_LOOP) != 0;
  if (!(playFlags & GW_PLAY_REVERSE)) {
    const uint32_t r = position == start ? GW_ANIMATION_STARTED : GW_ANIMATION_PROGRESS;
    moved(static_cast<int64_t>(position) + step);
    if (position < end) return r;
    if (loop) {
      clock.Reset(time);
      position = start;
    } else {
      clock.Pause();
      position = end;
    }
    return GW_ANIMATION_ENDED;
  }
  const uint32_t r = position == end ? GW_ANIMATION_STARTED : GW_ANIMATION_PROGRESS;
  moved(static_cast<int64_t>(position) - step);
  if (position >= start) return r;
  if (loop) {
    clock.Reset(time);
    position = end;
  } else {
    clock.Pause();
    position = start;
  }
  return GW_ANIMATION_ENDED;
}

GWAnimationSet* GWAnimation::GetSet() const { return static_cast<GWAnimationSet*>(backLink); }

bool GWAnimation::RunClip(uint32_t time, uint32_t* resultOut) {
  *resultOut = 0;
  if (!playing) return false;
  clock.Tick(time);
  const uint32_t r = Advance(time);
  if (!listener) return true;
  const uint32_t serial = playSerial;
  const uint32_t runStart = clock.start;
  if (GWAnimationSet* set = GetSet()) set->OnAnimationEvent(r, time, runStart);
  // The set's listener may have replayed the clip from its callback, with a listener of
  // its own: the step is reported to whoever listens now.
  if (listener) *resultOut = listener->OnAnimationEvent(runStart, time, r, this);
  // A wrap ends one run and starts the next: the start is reported too, unless a
  // listener has already started a run of its own.
  if (r == GW_ANIMATION_ENDED && (playFlags & GW_PLAY_LOOP) && listener && serial == playSerial) {
    GWAnimationSet* set = GetSet();
    if (set && set->listener) set->OnAnimationEvent(GW_ANIMATION_STARTED, time, clock.start);
    if (listener) *resultOut = listener->OnAnimationEvent(clock.start, time, GW_ANIMATION_STARTED, this);
  }
  return true;
}

}  // namespace GlimmerwickGfx

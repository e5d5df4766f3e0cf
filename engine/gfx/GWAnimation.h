// The keyframe animation base: a clip of keys in millisecond time played over a range at
// a speed, forward or reversed, once or looping, advanced by its own frame clock, and
// reporting its frame events to a listener and to its animation set. A node attaches an
// animation through an animation-set entry, stores its blend weight and flags here,
// links layers, and each frame sets the off-screen flag and asks for the evaluated output.
// The kinds of clip (TRS, UV, parameter) add their keys, evaluators and outputs.
#pragma once

#include <cstdint>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWEntity.h"
#include "engine/gfx/GWValueRecord.h"

namespace GlimmerwickGfx {

class GWAnimationNotify;
class GWAnimationSet;

// Play flags.
constexpr uint8_t GW_PLAY_LOOP = 0x1;
constexpr uint8_t GW_PLAY_REVERSE = 0x2;

// Channel flags.
constexpr uint8_t GW_CHANNEL_INTERPOLATE = 0x10;  // blend between keys (else hold the key in force)
constexpr uint8_t GW_CHANNEL_NO_BLEND = 0x20;     // on a layer's channel 0: the layer is not blended

// Channel interpolation values.
constexpr uint32_t GW_INTERPOLATION_KEYED = 1;   // keys stored and evaluated
constexpr uint32_t GW_INTERPOLATION_ZERO = 2;    // parameter animations: the value is 0
constexpr uint32_t GW_INTERPOLATION_STORED = 4;  // keys stored, not evaluated

// Frame events, as Advance returns them and listeners receive them.
constexpr uint32_t GW_ANIMATION_PROGRESS = 1;
constexpr uint32_t GW_ANIMATION_STARTED = 2;  // the first step of a run, also after a loop wrap
constexpr uint32_t GW_ANIMATION_ENDED = 3;    // the end of the range passed (looped or stopped)
constexpr uint32_t GW_ANIMATION_NOT_PLAYING = 4;

// The listener's answer to an end that makes the set (or a parameter) let go of it.
constexpr uint32_t GW_ANIMATION_ANSWER_DETACH = 2;

class GWAnimation : public GWEntity {
 public:
  // Weight 1, playing, 30 frames per second (the clock's too); everything else 0 or none.
  explicit GWAnimation(uint32_t typeId);
  // Drops the reference held by the layer link.
  ~GWAnimation() override;

  // Added virtual operations, in slot order.
  virtual void SetNotify(GWAnimationNotify* listener);
  // The clip's length in ms.
  virtual uint32_t GetLength() const;
  // Channels of the kind: 1 here.
  virtual uint32_t GetChannelCount() const;
  // The channel flags; here the one set of the single channel, whatever channel is asked.
  virtual uint8_t GetChannelFlags(uint32_t channel) const;
  // OR.
  virtual void SetChannelFlags(uint8_t flags, uint32_t channel);
  // AND NOT.
  virtual void ClearChannelFlags(uint8_t flags, uint32_t channel);
  // Target records of the kind: none here.
  virtual uint32_t GetTargetCount() const;
  // Copies a record into target index (nothing here, nor for an index out of range).
  virtual void SetTarget(uint32_t index, const GWValueRecord* record);
  virtual GWValueRecord* GetTarget(uint32_t index);
  virtual uint32_t GetInterpolation(uint32_t channel) const;
  virtual void SetInterpolation(uint32_t value, uint32_t channel);
  // Chooses each channel's evaluators from its keys, interpolation and flags; nothing to
  // choose here.
  virtual void SelectEvaluators();
  // Links the keys to their neighbours once they are filled (after SelectEvaluators);
  // nothing to link here.
  virtual void LinkKeys();
  // Advances the animation to a time in ms and evaluates it. *resultOut (when given) gets
  // what the animation's listener answered this frame, or 0. Returns the output record
  // (for TRS, kind 17 with the local matrix once evaluated); none here.
  virtual GWValueRecord* Evaluate(uint32_t time, uint32_t* resultOut);
  // Pause and resume the clip's clock: a paused clip does not move.
  virtual void Pause();
  virtual void Resume();
  // Starts a run at time over [start, end] (start -1: 0; end -1: the length), forward
  // from start or reversed from end, at the speed, reporting to the listener.
  virtual void Play(uint32_t time, uint8_t flags, float speed, GWAnimationNotify* listener, int32_t start,
                    int32_t end);

  // One step of the run after the clock has ticked to time: 4 not playing; 2 the step
  // left the start of a run (the first after Play or a wrap); 1 an ordinary step; 3 the
  // end of the range was passed, and the run either wrapped (loop: the clock restarts at
  // time) or stopped at the end (the clock paused, so it stays there).
  uint32_t Advance(uint32_t time);
  // The set the animation reports to (its back link), or none.
  GWAnimationSet* GetSet() const;

  // The blend weight when this animation is layered on another.
  float weight = 1.0f;
  // Cleared when the set stops a finished clip.
  uint8_t playing = 1;
  // Set: evaluate every channel with its cheaper evaluator (the model is off screen).
  uint8_t offScreen = 0;
  GWAnimationNotify* listener = nullptr;
  // The interpolation and channel flags of kinds with one channel.
  uint32_t interpolation = 0;
  // The play position in ms.
  int32_t position = 0;
  uint32_t framesPerSecond = 30;
  uint32_t length = 0;
  int32_t start = 0;
  int32_t end = 0;
  float speed = 0.0f;
  uint8_t playFlags = 0;
  uint8_t channelFlags = 0;
  GWFrameClock clock;
  // Another animation evaluated on top of this one, held with a reference, or none.
  GWAnimation* nextLayer = nullptr;
  // The flags given with the weight when the animation was attached to a node.
  uint32_t attachFlags = 0;
  // Counts the runs started by Play, so that code reacting to an event can tell whether
  // a listener started a new run from its callback.
  uint32_t playSerial = 0;

 protected:
  // The clock and event steps of one evaluation: false (with *resultOut 0) when the clip
  // is not playing; otherwise ticks the clock, advances, reports the step to the set and
  // the listener (a loop wrap as an end and then a start) and leaves the listener's
  // answer in *resultOut. The channel step is the caller's.
  bool RunClip(uint32_t time, uint32_t* resultOut);
};

}  // namespace GlimmerwickGfx

// The software mixer behind the sound device: a fixed set of channels, each playing one
// source with its own loop, volume and pause, summed into interleaved stereo floats.
// It knows nothing of the audio device, so it runs (and is tested) on its own; the
// device calls Mix from its audio thread and guards every call with its lock.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/platform/GWSoundSource.h"

namespace GlimmerwickPlatform {

// A channel as handed out by Play: its index and which play on it this was. A handle
// whose play has ended and whose channel was taken again is stale and does nothing.
struct GWSoundChannel {
  int index = -1;
  uint32_t serial = 0;
  bool IsValid() const { return index >= 0; }
};

class GWSoundMixer {
 public:
  static constexpr int kDefaultChannels = 32;
  static constexpr int kDefaultRate = 44100;

  explicit GWSoundMixer(int channels = kDefaultChannels, int rate = kDefaultRate);

  int GetRate() const { return rate_; }
  int GetChannelCount() const { return static_cast<int>(channels_.size()); }

  // The lowest channel with nothing on it (a paused channel is taken); -1 when all are.
  int FindFreeChannel() const;
  // Starts the source on a free channel at the volume given; an invalid handle when no
  // channel is free (the channels playing are left alone). A stream already playing
  // elsewhere is stopped there first and starts again from its beginning.
  GWSoundChannel Play(GWSoundSource* source, bool loop, float volume, bool paused = false);

  bool IsPlaying(GWSoundChannel channel) const;
  bool IsPaused(GWSoundChannel channel) const;
  float GetVolume(GWSoundChannel channel) const;  // 0 for a stale handle
  void SetPaused(GWSoundChannel channel, bool paused);
  // Clamped to 0..1.
  void SetVolume(GWSoundChannel channel, float volume);
  void Stop(GWSoundChannel channel);
  // Stops every channel that plays the source (before the source goes away).
  void StopSource(const GWSoundSource* source);
  void StopAll();

  // Overwrites frames stereo frames with the sum of the playing channels, each scaled
  // by its volume, limited to -1..1. Channels whose source ended become free.
  void Mix(float* out, int frames);

 private:
  struct Channel {
    GWSoundSource* source = nullptr;
    uint64_t cursor = 0;
    uint32_t serial = 0;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    bool playing = false;
  };
  static constexpr int kBlockFrames = 512;

  const Channel* Find(GWSoundChannel channel) const;
  Channel* Find(GWSoundChannel channel);

  int rate_;
  std::vector<Channel> channels_;
  std::vector<float> scratch_;
};

}  // namespace GlimmerwickPlatform

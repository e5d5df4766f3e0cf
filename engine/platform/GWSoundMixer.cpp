// Channel bookkeeping and the mixing loop.
#include "engine/platform/GWSoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace GlimmerwickPlatform {

namespace {
// Plays sources on a fixed set of channels and sums them into one stereo buffer. Play claims a
// free channel and returns its index with a serial number; the calls that take such a handle go
// through Find, which compares the serial. Mix then pulls frames from the sources block by block
// and frees a channel when its source runs short. Nothing here locks, so calls from several
// threads need a lock around them.
float ClampVolume(float v) {
  if (!(v > 0.0f)) return 0.0f;  // also catches NaN
  return v < 1.0f ? v : 1.0f;
}
}  // namespace

GWSoundMixer::GWSoundMixer(int channels, int rate)
    : rate_(rate > 0 ? rate : kDefaultRate),
      channels_(static_cast<size_t>(channels > 0 ? channels : kDefaultChannels)),
      scratch_(static_cast<size_t>(kBlockFrames) * 2) {}

int GWSoundMixer::FindFreeChannel() const {
  for (size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i].playing) return static_cast<int>(i);
  }
  return -1;
}

GWSoundChannel GWSoundMixer::Play(GWSoundSource* source, bool loop, float volume, bool paused) {
  if (!source) return {};
  // Stopping first also frees the stream's old channel, so a playing stream can start again even
  // when all channels were taken.
  if (source->IsStream()) StopSource(source);
  const int index = FindFreeChannel();
  if (index < 0) return {};
  source->Restart();
  Channel& c = channels_[static_cast<size_t>(index)];
  c.source = source;
  c.cursor = 0;
  // Makes handles from earlier plays on this channel stale: one holding serial 4 no longer matches
  // once this is 5.
  c.serial += 1;
  c.volume = ClampVolume(volume);
  c.loop = loop;
  c.paused = paused;
  c.playing = true;
  return {index, c.serial};
}

const GWSoundMixer::Channel* GWSoundMixer::Find(GWSoundChannel channel) const {
  if (channel.index < 0 || static_cast<size_t>(channel.index) >= channels_.size()) return nullptr;
  const Channel& c = channels_[static_cast<size_t>(channel.index)];
  // Only the serial is compared, so a handle still finds its channel after the sound ended, until
  // the next Play there. That is why IsPlaying and IsPaused test playing as well.
  return c.serial == channel.serial ? &c : nullptr;
}

GWSoundMixer::Channel* GWSoundMixer::Find(GWSoundChannel channel) {
  return const_cast<Channel*>(static_cast<const GWSoundMixer*>(this)->Find(channel));
}

bool GWSoundMixer::IsPlaying(GWSoundChannel channel) const {
  const Channel* c = Find(channel);
  return c && c->playing;
}

bool GWSoundMixer::IsPaused(GWSoundChannel channel) const {
  const Channel* c = Find(channel);
  return c && c->playing && c->paused;
}

float GWSoundMixer::GetVolume(GWSoundChannel channel) const {
  const Channel* c = Find(channel);
  return c ? c->volume : 0.0f;
}

void GWSoundMixer::SetPaused(GWSoundChannel channel, bool paused) {
  if (Channel* c = Find(channel)) c->paused = paused;
}

void GWSoundMixer::SetVolume(GWSoundChannel channel, float volume) {
  if (Channel* c = Find(channel)) c->volume = ClampVolume(volume);
}

void GWSoundMixer::Stop(GWSoundChannel channel) {
  Channel* c = Find(channel);
  if (!c) return;
  c->playing = false;
  c->source = nullptr;
}

void GWSoundMixer::StopSource(const GWSoundSource* source) {
  for (Channel& c : channels_) {
    if (c.source == source) {
      c.playing = false;
      c.source = nullptr;
    }
  }
}

void GWSoundMixer::StopAll() {
  for (Channel& c : channels_) {
    c.playing = false;
    c.source = nullptr;
  }
}

void GWSoundMixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, static_cast<size_t>(frames) * 2 * sizeof(float));
  for (Channel& c : channels_) {
    // A paused channel is not read, so its cursor stays put and the sound resumes where it
    // stopped.
    if (!c.playing || c.paused || !c.source) continue;
    int done = 0;
    while (done < frames) {
      // Keeps each read within scratch_, which holds kBlockFrames stereo frames: 1200 frames are
      // fetched as 512, 512 and 176.
      const int want = std::min(kBlockFrames, frames - done);
      const int got = c.source->Read(c.cursor, c.loop, scratch_.data(), want);
      float* dst = out + 2 * done;
      for (int i = 0; i < got * 2; ++i) dst[i] += scratch_[static_cast<size_t>(i)] * c.volume;
      done += got;
      // A short read means the source ended; the frames it did give are already mixed in.
      if (got < want) {
        c.playing = false;
        c.source = nullptr;
        break;
      }
    }
  }
  const int values = frames * 2;
  // Limited only after the whole sum, so that channels can cancel out: 0.8 + 0.7 - 0.6 stays 0.9,
  // where limiting on the way would give 0.4.
  for (int i = 0; i < values; ++i) out[i] = std::max(-1.0f, std::min(1.0f, out[i]));
}

}  // namespace GlimmerwickPlatform

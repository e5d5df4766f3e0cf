// Linear rate conversion, block by block.
#include "engine/platform/GWResampler.h"

#include <cmath>

namespace GlimmerwickPlatform {

// Walks a fractional position through each input block and blends the two frames around it. The
// position and the last frame survive between Process calls, so the next block continues where
// this one stopped. Flush belongs after the last block and Reset before a new play.
GWResampler::GWResampler(int inRate, int outRate, int inChannels)
    : inRate_(inRate > 0 ? inRate : 1),
      outRate_(outRate > 0 ? outRate : 1),
      channels_(inChannels == 1 ? 1 : 2),
      step_(static_cast<double>(inRate_) / static_cast<double>(outRate_)) {}

void GWResampler::Reset() {
  // Place 1 is the block's first frame, so a fresh stream opens on real input and not on the
  // zeroed last frame.
  pos_ = 1.0;
  lastL_ = lastR_ = 0.0f;
  seenInput_ = false;
}

int64_t GWResampler::MaxOutput(int64_t frames) const {
  return static_cast<int64_t>(std::ceil(static_cast<double>(frames + 1) / step_)) + 1;
}

void GWResampler::Emit(float l, float r, std::vector<float>& out) const {
  out.push_back(l);
  out.push_back(r);
}

void GWResampler::Process(const float* in, int64_t frames, std::vector<float>& out) {
  if (frames <= 0) return;
  auto left = [&](int64_t i) { return in[i * channels_]; };
  auto right = [&](int64_t i) { return in[i * channels_ + channels_ - 1]; };
  if (IsPassThrough()) {
    for (int64_t i = 0; i < frames; ++i) Emit(left(i), right(i), out);
    return;
  }
  // Frame k of this block sits at place k + 1; place 0 is the previous block's last frame.
  const double n = static_cast<double>(frames);
  while (pos_ < n) {
    const int64_t i = static_cast<int64_t>(pos_);
    const float f = static_cast<float>(pos_ - static_cast<double>(i));
    const float l0 = i == 0 ? lastL_ : left(i - 1);
    const float r0 = i == 0 ? lastR_ : right(i - 1);
    Emit(l0 + (left(i) - l0) * f, r0 + (right(i) - r0) * f, out);
    pos_ += step_;
  }
  // From 22050 to 44100 the step is 0.5: four frames give six outputs, leaving place 0, and Flush
  // adds the two still owed.
  pos_ -= n;
  lastL_ = left(frames - 1);
  lastR_ = right(frames - 1);
  seenInput_ = true;
}

void GWResampler::Flush(std::vector<float>& out) {
  if (IsPassThrough() || !seenInput_) return;
  while (pos_ < 1.0) {
    Emit(lastL_, lastR_, out);
    pos_ += step_;
  }
}

}  // namespace GlimmerwickPlatform

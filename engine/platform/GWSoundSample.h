// A sound decoded whole into memory at the mixer's rate, as stereo frames.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/platform/GWSoundSource.h"

namespace GlimmerwickPlatform {

class GWSoundSample : public GWSoundSource {
 public:
  // The longest sound decoded whole, in seconds; a longer file is cut there, so that a
  // small file claiming hours of audio cannot take all memory.
  static constexpr int kMaxSeconds = 600;

  // Decodes an encoded file image (the image is not kept). Null when it does not
  // decode or holds no frames.
  static std::unique_ptr<GWSoundSample> Decode(const void* image, size_t size, int rate);
  // From stereo frames already at the mixer's rate (tests, generated sounds).
  static std::unique_ptr<GWSoundSample> FromFrames(std::vector<float> stereo);

  int Read(uint64_t& cursor, bool loop, float* out, int frames) override;
  bool IsStream() const override { return false; }

  uint64_t Frames() const { return frames_.size() / 2; }
  const std::vector<float>& Data() const { return frames_; }

 private:
  std::vector<float> frames_;
};

}  // namespace GlimmerwickPlatform

// Rate conversion for the sound device: turns mono or stereo frames at a file's rate
// into stereo frames at the mixer's rate. Linear interpolation, carried across blocks,
// so a stream converted in pieces (and a loop that jumps back to its start) joins
// without a click.
#pragma once
#include <cstdint>
#include <vector>

namespace GlimmerwickPlatform {

class GWResampler {
 public:
  // inChannels is 1 or 2; mono is copied to both sides.
  GWResampler(int inRate, int outRate, int inChannels);

  // Forgets the frames seen so far (a play starting again from the beginning).
  void Reset();
  // Appends the stereo output that the next block of input frames gives.
  void Process(const float* in, int64_t frames, std::vector<float>& out);
  // At the very end of the input: appends what the last frame still owes.
  void Flush(std::vector<float>& out);

  // The most stereo frames Process can append for a block of this many input frames.
  int64_t MaxOutput(int64_t frames) const;
  bool IsPassThrough() const { return inRate_ == outRate_; }

 private:
  void Emit(float l, float r, std::vector<float>& out) const;

  int inRate_;
  int outRate_;
  int channels_;
  double step_;       // input frames per output frame
  double pos_ = 1.0;  // next output's place; 0 is the last frame of the previous block
  float lastL_ = 0.0f, lastR_ = 0.0f;
  bool seenInput_ = false;
};

}  // namespace GlimmerwickPlatform

// What the mixer plays: a sound decoded whole (GWSoundSample) or a stream decoded as
// it plays (GWSoundStream). Frames are interleaved stereo floats at the mixer's rate.
#pragma once
#include <cstdint>
#include <string>

namespace GlimmerwickPlatform {

class GWSoundSource {
 public:
  // The longest name a sound keeps, as a caller's 128-byte buffer holds it.
  static constexpr size_t kMaxNameLength = 127;

  virtual ~GWSoundSource() = default;

  // Writes up to frames stereo frames, from the channel's cursor on (wrapping to the
  // start when loop is set), and returns how many it wrote: fewer means the sound ended.
  virtual int Read(uint64_t& cursor, bool loop, float* out, int frames) = 0;
  // A play begins: a stream goes back to its first frame.
  virtual void Restart() {}
  // A stream has one read position of its own, so it plays on one channel at a time.
  virtual bool IsStream() const = 0;

  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name.substr(0, kMaxNameLength); }

 private:
  std::string name_;
};

}  // namespace GlimmerwickPlatform

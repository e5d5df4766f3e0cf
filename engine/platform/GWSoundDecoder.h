// Decoding of one encoded sound file (WAV, Ogg Vorbis or FLAC; mono or stereo) with
// libsndfile's virtual I/O, from bytes that an Input hands out: a memory image, or a
// file read through the engine's stream callbacks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

struct sf_private_tag;

namespace GlimmerwickPlatform {

class GWSoundDecoder {
 public:
  // Where the encoded bytes come from. Positions are absolute from the file's start.
  class Input {
   public:
    virtual ~Input() = default;
    virtual int64_t Size() const = 0;
    // Reads up to n bytes at the current position; returns the bytes really read.
    virtual int64_t Read(void* buffer, int64_t n) = 0;
    // Moves to an absolute position within the file; false when it cannot.
    virtual bool Seek(int64_t position) = 0;
    virtual int64_t Tell() const = 0;
  };

  // Null when the bytes are not a file of a kind we play, or have more than two
  // channels, or an implausible rate.
  static std::unique_ptr<GWSoundDecoder> Open(std::unique_ptr<Input> input);
  // Over a memory image that the caller keeps alive while the decoder lives.
  static std::unique_ptr<GWSoundDecoder> OpenMemory(const void* image, size_t size);

  ~GWSoundDecoder();
  GWSoundDecoder(const GWSoundDecoder&) = delete;
  GWSoundDecoder& operator=(const GWSoundDecoder&) = delete;

  int Channels() const { return channels_; }
  int Rate() const { return rate_; }

  // Reads up to frames frames as interleaved floats (Channels() values a frame).
  // Returns the frames read; 0 at the end of the file or when the data is damaged.
  // Values that are not finite numbers come out as silence.
  int64_t Read(float* out, int64_t frames);
  // Back to the first frame; false when the file cannot seek.
  bool Rewind();

 private:
  GWSoundDecoder() = default;

  std::unique_ptr<Input> input_;
  sf_private_tag* file_ = nullptr;
  int channels_ = 0;
  int rate_ = 0;
};

}  // namespace GlimmerwickPlatform

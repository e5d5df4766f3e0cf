// libsndfile behind the decoder: its virtual I/O forwards to the Input.
#include "engine/platform/GWSoundDecoder.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>

namespace GlimmerwickPlatform {

namespace {

// Lets libsndfile decode from any Input by handing it a table of callbacks that forward to that
// object. Open takes ownership of the input, checks the format, the channel count and the rate,
// and returns a decoder only when all fit. Read and Rewind then work on the open file, which pulls
// its bytes through the callbacks as needed. The input must outlive the libsndfile handle.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

GWSoundDecoder::Input& InputOf(void* user) { return *static_cast<GWSoundDecoder::Input*>(user); }

sf_count_t VioLength(void* user) { return InputOf(user).Size(); }

sf_count_t VioSeek(sf_count_t offset, int whence, void* user) {
  GWSoundDecoder::Input& in = InputOf(user);
  sf_count_t target = offset;
  if (whence == SEEK_CUR)
    target = in.Tell() + offset;
  else if (whence == SEEK_END)
    target = in.Size() + offset;
  else if (whence != SEEK_SET)
    return -1;
  // The end itself is a valid target: in a file of 100 bytes, 100 is accepted and 101 refused.
  if (target < 0 || target > in.Size() || !in.Seek(target)) return -1;
  return in.Tell();
}

sf_count_t VioRead(void* buffer, sf_count_t count, void* user) {
  if (count <= 0) return 0;
  return InputOf(user).Read(buffer, count);
}

// The file is opened only for reading, but the callback table has a slot for writing.
sf_count_t VioWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t VioTell(void* user) { return InputOf(user).Tell(); }

// Reads from the caller's bytes without copying or owning them. pos_ never passes size_, so the
// subtraction in Read cannot wrap.
class MemoryInput : public GWSoundDecoder::Input {
 public:
  MemoryInput(const void* image, size_t size) : image_(static_cast<const uint8_t*>(image)), size_(size) {}
  int64_t Size() const override { return static_cast<int64_t>(size_); }
  int64_t Read(void* buffer, int64_t n) override {
    const size_t left = size_ - pos_;
    // A read near the end is cut short: with 3 bytes left, asking for 8 gives 3, and the next read
    // gives 0.
    const size_t take = static_cast<size_t>(n) < left ? static_cast<size_t>(n) : left;
    if (take > 0) std::memcpy(buffer, image_ + pos_, take);
    pos_ += take;
    return static_cast<int64_t>(take);
  }
  bool Seek(int64_t position) override {
    if (position < 0 || static_cast<uint64_t>(position) > size_) return false;
    pos_ = static_cast<size_t>(position);
    return true;
  }
  int64_t Tell() const override { return static_cast<int64_t>(pos_); }

 private:
  const uint8_t* image_;
  size_t size_;
  size_t pos_ = 0;
};

bool IsPlayableType(int format) {
  // The format value also carries the sample encoding, so the container type is masked out before
  // comparing.
  switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_OGG:
    case SF_FORMAT_FLAC:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::unique_ptr<GWSoundDecoder> GWSoundDecoder::Open(std::unique_ptr<Input> input) {
  if (!input) return nullptr;
  // The constructor is private, which rules out make_unique here.
  std::unique_ptr<GWSoundDecoder> d(new GWSoundDecoder());
  // The input must be in place first, because opening already reads the header through it.
  d->input_ = std::move(input);
  SF_VIRTUAL_IO vio{VioLength, VioSeek, VioRead, VioWrite, VioTell};
  SF_INFO info{};
  d->file_ = sf_open_virtual(&vio, SFM_READ, &info, d->input_.get());
  if (!d->file_) return nullptr;
  if (!IsPlayableType(info.format) || (info.channels != 1 && info.channels != 2) ||
      info.samplerate < kMinRate || info.samplerate > kMaxRate) {
    return nullptr;  // the destructor closes the file
  }
  d->channels_ = info.channels;
  d->rate_ = info.samplerate;
  return d;
}

std::unique_ptr<GWSoundDecoder> GWSoundDecoder::OpenMemory(const void* image, size_t size) {
  if (!image || size == 0) return nullptr;
  return Open(std::make_unique<MemoryInput>(image, size));
}

GWSoundDecoder::~GWSoundDecoder() {
  // This runs before the members are destroyed, so input_ is still alive if closing calls back
  // into it.
  if (file_) sf_close(file_);
}

int64_t GWSoundDecoder::Read(float* out, int64_t frames) {
  if (!file_ || frames <= 0) return 0;
  const sf_count_t got = sf_readf_float(file_, out, frames);
  if (got <= 0) return 0;
  // Frames become single values here: 100 stereo frames are 200 floats to check.
  const int64_t values = got * channels_;
  for (int64_t i = 0; i < values; ++i) {
    if (!std::isfinite(out[i])) out[i] = 0.0f;
  }
  return got;
}

bool GWSoundDecoder::Rewind() { return file_ && sf_seek(file_, 0, SEEK_SET) == 0; }

}  // namespace GlimmerwickPlatform

// Streaming playback: the decoder reads through the caller's file callbacks.
#include "engine/platform/GWSoundStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/platform/GWSoundDecoder.h"

namespace GlimmerwickPlatform {

namespace {

// The decoder's input over the four callbacks. The position is kept here, so a
// callback is only asked to seek within the file it reported.
class CallbackInput : public GWSoundDecoder::Input {
 public:
  CallbackInput(const GWSoundFileCallbacks& files, void* handle, uint32_t size)
      : files_(files), handle_(handle), size_(size) {}
  ~CallbackInput() override { files_.close(handle_); }

  int64_t Size() const override { return size_; }
  int64_t Read(void* buffer, int64_t n) override {
    const int64_t want = std::min<int64_t>(n, std::numeric_limits<uint32_t>::max());
    if (want <= 0) return 0;
    uint32_t got = 0;
    const int result = files_.read(handle_, buffer, static_cast<uint32_t>(want), &got);
    if (result != GWSoundFileOk && result != GWSoundFileEndOfFile) got = 0;
    // A callback never gets to claim more than it was asked for.
    if (got > want) got = static_cast<uint32_t>(want);
    pos_ += got;
    return got;
  }
  bool Seek(int64_t position) override {
    if (position < 0 || position > size_) return false;
    if (files_.seek(handle_, static_cast<uint32_t>(position)) != GWSoundFileOk) return false;
    pos_ = position;
    return true;
  }
  int64_t Tell() const override { return pos_; }

 private:
  GWSoundFileCallbacks files_;
  void* handle_;
  int64_t size_;
  int64_t pos_ = 0;
};

}  // namespace

std::unique_ptr<GWSoundStream> GWSoundStream::Open(const std::string& name, const GWSoundFileCallbacks& files,
                                                   int rate) {
  if (!files.open || !files.close || !files.read || !files.seek || rate <= 0) return nullptr;
  uint32_t size = 0;
  void* handle = nullptr;
  if (files.open(name.c_str(), &size, &handle) != GWSoundFileOk) return nullptr;
  std::unique_ptr<GWSoundDecoder> decoder =
      GWSoundDecoder::Open(std::make_unique<CallbackInput>(files, handle, size));
  if (!decoder) return nullptr;
  std::unique_ptr<GWSoundStream> s(new GWSoundStream(std::move(decoder), rate));
  s->SetName(name);
  return s;
}

GWSoundStream::GWSoundStream(std::unique_ptr<GWSoundDecoder> decoder, int rate)
    : decoder_(std::move(decoder)), resampler_(decoder_->Rate(), rate, decoder_->Channels()) {
  chunk_.resize(static_cast<size_t>(kChunkFrames * decoder_->Channels()));
  // Reserved once, so that the mixer's thread never allocates.
  pending_.reserve(static_cast<size_t>(resampler_.MaxOutput(kChunkFrames) * 2));
}

GWSoundStream::~GWSoundStream() = default;

void GWSoundStream::Restart() {
  ended_ = !decoder_->Rewind();
  resampler_.Reset();
  pending_.clear();
  pendingPos_ = 0;
}

bool GWSoundStream::Refill(bool loop) {
  pending_.clear();
  pendingPos_ = 0;
  bool decodedSinceRewind = true;
  while (!ended_ && pending_.empty()) {
    const int64_t got = decoder_->Read(chunk_.data(), kChunkFrames);
    if (got > 0) {
      resampler_.Process(chunk_.data(), got, pending_);
      decodedSinceRewind = true;
      continue;
    }
    // At the end: a loop goes on from the first frame, through the same resampler so
    // that the join is as smooth as any other; a file that gives nothing after a
    // rewind ends instead of spinning.
    if (!loop || !decodedSinceRewind || !decoder_->Rewind()) {
      ended_ = true;
      break;
    }
    decodedSinceRewind = false;
  }
  return !pending_.empty();
}

int GWSoundStream::Read(uint64_t&, bool loop, float* out, int frames) {
  int written = 0;
  while (written < frames) {
    const size_t available = pending_.size() / 2 - pendingPos_;
    if (available == 0) {
      if (!Refill(loop)) break;
      continue;
    }
    const size_t take = std::min<size_t>(available, static_cast<size_t>(frames - written));
    std::memcpy(out + 2 * written, pending_.data() + 2 * pendingPos_, take * 2 * sizeof(float));
    pendingPos_ += take;
    written += static_cast<int>(take);
  }
  return written;
}

}  // namespace GlimmerwickPlatform

// Whole-file decoding and playback from memory.
#include "engine/platform/GWSoundSample.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/GWResampler.h"
#include "engine/platform/GWSoundDecoder.h"

namespace GlimmerwickPlatform {

// Turns an encoded sound into stereo frames in memory and plays them back. Decode runs blocks from
// the decoder through the resampler into one vector, cuts it at the length limit and hands it to
// FromFrames. Read then copies from that vector and keeps its position in the caller's cursor, so
// one sample can play on several channels at once.
std::unique_ptr<GWSoundSample> GWSoundSample::Decode(const void* image, size_t size, int rate) {
  std::unique_ptr<GWSoundDecoder> decoder = GWSoundDecoder::OpenMemory(image, size);
  if (!decoder || rate <= 0) return nullptr;
  GWResampler resampler(decoder->Rate(), rate, decoder->Channels());
  // Counted in floats, two to a frame: at 44100 this is 52,920,000.
  const uint64_t limit = static_cast<uint64_t>(rate) * kMaxSeconds * 2;
  constexpr int64_t kBlock = 4096;
  std::vector<float> block(static_cast<size_t>(kBlock * decoder->Channels()));
  std::vector<float> frames;
  for (;;) {
    const int64_t got = decoder->Read(block.data(), kBlock);
    if (got <= 0) break;
    resampler.Process(block.data(), got, frames);
    if (frames.size() >= limit) break;
  }
  resampler.Flush(frames);
  // The last block and the flush can both run past the limit, so the cut comes after them.
  if (frames.size() > limit) frames.resize(limit);
  if (frames.empty()) return nullptr;
  return FromFrames(std::move(frames));
}

std::unique_ptr<GWSoundSample> GWSoundSample::FromFrames(std::vector<float> stereo) {
  // An odd value left over is half a frame and is dropped.
  if (stereo.size() % 2 != 0) stereo.pop_back();
  std::unique_ptr<GWSoundSample> s(new GWSoundSample());
  s->frames_ = std::move(stereo);
  return s;
}

int GWSoundSample::Read(uint64_t& cursor, bool loop, float* out, int frames) {
  const uint64_t length = Frames();
  int written = 0;
  // Without this, a looping empty sound would never leave the loop below.
  if (length == 0) return 0;
  while (written < frames) {
    // With 100 frames, a cursor at 90 and 30 wanted, a loop copies 10, wraps, copies 20 and leaves
    // the cursor at 20; without loop it returns 10.
    if (cursor >= length) {
      if (!loop) break;
      cursor = 0;
    }
    const uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(frames - written), length - cursor);
    std::memcpy(out + 2 * written, frames_.data() + 2 * cursor,
                static_cast<size_t>(take) * 2 * sizeof(float));
    written += static_cast<int>(take);
    cursor += take;
  }
  return written;
}

}  // namespace GlimmerwickPlatform

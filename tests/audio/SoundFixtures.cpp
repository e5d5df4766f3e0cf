// Test sounds and in-memory stream files.
#include "tests/audio/SoundFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/platform/GWSoundEncoder.h"

namespace SoundFixtures {

std::vector<float> Tone(int rate, int channels, double hz, int frames, float amplitude) {
  std::vector<float> v(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    // The phase comes from the frame index, not from a running sum, so rounding doesn't build up
    // over a long tone. Frame 0 is 0; at 441 Hz and 44100 frames a second a cycle takes 100
    // frames, and frame 25 holds the full amplitude.
    const float s = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
    for (int c = 0; c < channels; ++c) v[static_cast<size_t>(i * channels + c)] = s;
  }
  return v;
}

std::vector<float> Ramp(int channels, int frames) {
  std::vector<float> v(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // The first channel rises and the others fall, so swapped channels show up as well as
      // shifted frames. With 100 frames, frame 3 is 0.03 and -0.03, and the last is 0.99, not 1.
      // The cast to float comes before the division, which would otherwise be an integer one and
      // give 0 throughout.
      v[static_cast<size_t>(i * channels + c)] = (c == 0 ? 1.0f : -1.0f) * static_cast<float>(i) / frames;
    }
  }
  return v;
}

std::vector<float> ToStereo(const std::vector<float>& mono) {
  std::vector<float> v;
  v.reserve(mono.size() * 2);
  for (float s : mono) {
    v.push_back(s);
    v.push_back(s);
  }
  return v;
}

std::string Encode(const std::vector<float>& interleaved, int channels, int rate, Kind kind) {
  using GlimmerwickPlatform::GWSoundFormat;
  const GWSoundFormat format = kind == Kind::Wav16      ? GWSoundFormat::Wav16
                               : kind == Kind::WavFloat ? GWSoundFormat::WavFloat
                               : kind == Kind::Flac     ? GWSoundFormat::Flac16
                                                        : GWSoundFormat::OggVorbis;
  std::string bytes;
  GlimmerwickPlatform::GWEncodeSound(interleaved, channels, rate, format, bytes);
  return bytes;
}

std::map<std::string, std::string>& MemoryFiles::Files() {
  static std::map<std::string, std::string> files;
  return files;
}
int MemoryFiles::opens = 0;
int MemoryFiles::closes = 0;
int MemoryFiles::reads = 0;
int MemoryFiles::openHandles = 0;

// Call this with no stream open: clearing the map destroys the bytes that open handles point to,
// and a close after it would take openHandles below zero.
void MemoryFiles::Reset() {
  Files().clear();
  opens = closes = reads = openHandles = 0;
}

namespace {
struct Handle {
  // Points into the map's own string, not at a copy. Adding other files to a std::map doesn't move
  // it, but erasing this entry leaves the pointer dangling.
  const std::string* bytes;
  uint32_t pos = 0;
};
// A missing name returns before the counters and the out parameters are touched, so opens counts
// successes only.
int Open(const char* name, uint32_t* size, void** handle) {
  auto it = MemoryFiles::Files().find(name);
  if (it == MemoryFiles::Files().end()) return GlimmerwickPlatform::GWSoundFileNotFound;
  ++MemoryFiles::opens;
  ++MemoryFiles::openHandles;
  *size = static_cast<uint32_t>(it->second.size());
  *handle = new Handle{&it->second};
  return GlimmerwickPlatform::GWSoundFileOk;
}
int Close(void* handle) {
  ++MemoryFiles::closes;
  --MemoryFiles::openHandles;
  delete static_cast<Handle*>(handle);
  return GlimmerwickPlatform::GWSoundFileOk;
}
int Read(void* handle, void* buffer, uint32_t n, uint32_t* got) {
  ++MemoryFiles::reads;
  Handle* h = static_cast<Handle*>(handle);
  const uint32_t size = static_cast<uint32_t>(h->bytes->size());
  // The inner min keeps the unsigned subtraction from wrapping when a seek went past the end. With
  // 10 bytes, position 8 and n 4 give 2; position 14 gives 0.
  const uint32_t take = std::min(n, size - std::min(size, h->pos));
  std::memcpy(buffer, h->bytes->data() + h->pos, take);
  h->pos += take;
  *got = take;
  // A short read still hands over its bytes along with the end-of-file code. A read that stops
  // exactly at the last byte returns Ok, and the next one gets 0 bytes and the end.
  return take < n ? GlimmerwickPlatform::GWSoundFileEndOfFile : GlimmerwickPlatform::GWSoundFileOk;
}
int Seek(void* handle, uint32_t pos) {
  static_cast<Handle*>(handle)->pos = pos;
  return GlimmerwickPlatform::GWSoundFileOk;
}
}  // namespace

GlimmerwickPlatform::GWSoundFileCallbacks MemoryFiles::Callbacks() {
  GlimmerwickPlatform::GWSoundFileCallbacks cb;
  cb.open = Open;
  cb.close = Close;
  cb.read = Read;
  cb.seek = Seek;
  return cb;
}

std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The division drops a trailing partial value: 10 bytes make 2 floats. A file that can't be
  // opened gives an empty vector.
  std::vector<float> v(bytes.size() / sizeof(float));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

// Takes the largest magnitude, so negative swings count too; 0 when from is at or past the end.
float Peak(const std::vector<float>& v, size_t from) {
  float p = 0.0f;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

}  // namespace SoundFixtures

// Test sounds and in-memory stream files.
#include "tests/audio/SoundFixtures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace SoundFixtures {

std::vector<float> Tone(int rate, int channels, double hz, int frames, float amplitude) {
  std::vector<float> v(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    const float s = amplitude * static_cast<float>(std::sin(2.0 * kPi * hz * i / rate));
    for (int c = 0; c < channels; ++c) v[static_cast<size_t>(i * channels + c)] = s;
  }
  return v;
}

std::vector<float> Ramp(int channels, int frames) {
  std::vector<float> v(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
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

namespace {
struct Sink {
  std::string bytes;
  sf_count_t pos = 0;
};
sf_count_t SinkLength(void* u) { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); }
sf_count_t SinkSeek(sf_count_t off, int whence, void* u) {
  Sink* s = static_cast<Sink*>(u);
  sf_count_t t = whence == SEEK_SET ? off : whence == SEEK_CUR ? s->pos + off : SinkLength(u) + off;
  if (t < 0) return -1;
  s->pos = t;
  return t;
}
sf_count_t SinkRead(void* buf, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  const sf_count_t left = std::max<sf_count_t>(0, SinkLength(u) - s->pos);
  const sf_count_t take = std::min(n, left);
  if (take > 0) std::memcpy(buf, s->bytes.data() + s->pos, static_cast<size_t>(take));
  s->pos += take;
  return take;
}
sf_count_t SinkWrite(const void* buf, sf_count_t n, void* u) {
  Sink* s = static_cast<Sink*>(u);
  const size_t end = static_cast<size_t>(s->pos + n);
  if (s->bytes.size() < end) s->bytes.resize(end);
  std::memcpy(&s->bytes[static_cast<size_t>(s->pos)], buf, static_cast<size_t>(n));
  s->pos += n;
  return n;
}
sf_count_t SinkTell(void* u) { return static_cast<Sink*>(u)->pos; }
}  // namespace

std::string Encode(const std::vector<float>& interleaved, int channels, int rate, Kind kind) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  switch (kind) {
    case Kind::Wav16:
      info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
      break;
    case Kind::WavFloat:
      info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
      break;
    case Kind::Flac:
      info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
      break;
    case Kind::Ogg:
      info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
      break;
  }
  Sink sink;
  SF_VIRTUAL_IO vio{SinkLength, SinkSeek, SinkRead, SinkWrite, SinkTell};
  SNDFILE* f = sf_open_virtual(&vio, SFM_WRITE, &info, &sink);
  if (!f) return {};
  sf_command(f, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_writef_float(f, interleaved.data(), static_cast<sf_count_t>(interleaved.size() / channels));
  sf_close(f);
  return sink.bytes;
}

std::map<std::string, std::string>& MemoryFiles::Files() {
  static std::map<std::string, std::string> files;
  return files;
}
int MemoryFiles::opens = 0;
int MemoryFiles::closes = 0;
int MemoryFiles::reads = 0;
int MemoryFiles::openHandles = 0;

void MemoryFiles::Reset() {
  Files().clear();
  opens = closes = reads = openHandles = 0;
}

namespace {
struct Handle {
  const std::string* bytes;
  uint32_t pos = 0;
};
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
  const uint32_t take = std::min(n, size - std::min(size, h->pos));
  std::memcpy(buffer, h->bytes->data() + h->pos, take);
  h->pos += take;
  *got = take;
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
  std::vector<float> v(bytes.size() / sizeof(float));
  if (!v.empty()) std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
  return v;
}

float Peak(const std::vector<float>& v, size_t from) {
  float p = 0.0f;
  for (size_t i = from; i < v.size(); ++i) p = std::max(p, std::fabs(v[i]));
  return p;
}

}  // namespace SoundFixtures

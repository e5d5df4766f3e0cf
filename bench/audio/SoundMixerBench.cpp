// What mixing costs: one second of output with every channel busy, as a fraction of
// real time ("realtime_fraction": 0.01 means one second of sound takes 10 ms to mix).
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSample.h"
#include "engine/platform/GWSoundStream.h"

using namespace GlimmerwickPlatform;

namespace {

constexpr int kRate = 44100;
constexpr int kDeviceBuffer = 1024;  // frames a device callback asks for

// Interleaved frames of a sine at 0.3 of full scale, the same sample in each channel: with 2
// channels, frame 5 fills v[10] and v[11]. The phase comes from the frame index, not a running
// sum, so rounding does not build up.
std::vector<float> Tone(int rate, int channels, double hz, int frames) {
  std::vector<float> v(static_cast<size_t>(frames * channels));
  for (int i = 0; i < frames; ++i) {
    const float s = 0.3f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * hz * i / rate));
    for (int c = 0; c < channels; ++c) v[static_cast<size_t>(i * channels + c)] = s;
  }
  return v;
}

// A FLAC image in memory, read back through the stream callbacks.
std::string FlacImage(int rate, int seconds) {
  struct Sink {
    std::string bytes;
    sf_count_t pos = 0;
  } sink;
  // The callbacks stand in libsndfile's member order: length, seek, read, write, tell. The image
  // is opened for writing, so read just returns 0.
  SF_VIRTUAL_IO vio{
      [](void* u) -> sf_count_t { return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size()); },
      [](sf_count_t off, int whence, void* u) -> sf_count_t {
        Sink* s = static_cast<Sink*>(u);
        s->pos = whence == SEEK_SET   ? off
                 : whence == SEEK_CUR ? s->pos + off
                                      : static_cast<sf_count_t>(s->bytes.size()) + off;
        return s->pos;
      },
      [](void*, sf_count_t, void*) -> sf_count_t { return 0; },
      [](const void* buf, sf_count_t n, void* u) -> sf_count_t {
        Sink* s = static_cast<Sink*>(u);
        // The encoder may seek back to rewrite its header, so a write grows the image just when it
        // passes the end: of 100 bytes, 4 written at 0 leave 100, while 20 written at 90 make it
        // 110.
        if (s->bytes.size() < static_cast<size_t>(s->pos + n))
          s->bytes.resize(static_cast<size_t>(s->pos + n));
        std::memcpy(&s->bytes[static_cast<size_t>(s->pos)], buf, static_cast<size_t>(n));
        s->pos += n;
        return n;
      },
      [](void* u) -> sf_count_t { return static_cast<Sink*>(u)->pos; }};
  SF_INFO info{};
  info.channels = 2;
  info.samplerate = rate;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open_virtual(&vio, SFM_WRITE, &info, &sink);
  const std::vector<float> frames = Tone(rate, 2, 220.0, rate * seconds);
  sf_writef_float(f, frames.data(), rate * seconds);
  // Closing flushes what the encoder still holds into sink, so the bytes must not be taken before
  // this.
  sf_close(f);
  return sink.bytes;
}

// One open handle: its own read position over bytes owned by Files(). The map's entry must stay in
// place and unchanged while a handle is open.
struct MemoryFile {
  const std::string* bytes;
  uint32_t pos = 0;
};
std::map<std::string, std::string>& Files() {
  static std::map<std::string, std::string> files;
  return files;
}
GWSoundFileCallbacks Callbacks() {
  GWSoundFileCallbacks cb;
  cb.open = [](const char* name, uint32_t* size, void** handle) {
    auto it = Files().find(name);
    if (it == Files().end()) return static_cast<int>(GWSoundFileNotFound);
    *size = static_cast<uint32_t>(it->second.size());
    *handle = new MemoryFile{&it->second};
    return static_cast<int>(GWSoundFileOk);
  };
  cb.close = [](void* h) {
    delete static_cast<MemoryFile*>(h);
    return static_cast<int>(GWSoundFileOk);
  };
  cb.read = [](void* h, void* buf, uint32_t n, uint32_t* got) {
    MemoryFile* f = static_cast<MemoryFile*>(h);
    // The amount left is size - min(size, pos), which cannot wrap below zero when a seek has gone
    // past the end: size 100 and pos 120 leave 0 bytes.
    const uint32_t size = static_cast<uint32_t>(f->bytes->size());
    *got = std::min(n, size - std::min(size, f->pos));
    std::memcpy(buf, f->bytes->data() + f->pos, *got);
    f->pos += *got;
    // A short read returns its bytes together with the end-of-file code: 50 asked with 20 left
    // gives 20. A read that stops exactly at the end still returns GWSoundFileOk.
    return static_cast<int>(*got < n ? GWSoundFileEndOfFile : GWSoundFileOk);
  };
  cb.seek = [](void* h, uint32_t pos) {
    static_cast<MemoryFile*>(h)->pos = pos;
    return static_cast<int>(GWSoundFileOk);
  };
  return cb;
}

void MixOneSecond(benchmark::State& state, GWSoundMixer& mixer) {
  std::vector<float> out(kDeviceBuffer * 2);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // Whole device buffers until 44,100 frames are covered: 44 calls, 45,056 frames.
    for (int done = 0; done < kRate; done += kDeviceBuffer) mixer.Mix(out.data(), kDeviceBuffer);
    benchmark::DoNotOptimize(out.data());
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Each iteration mixes one second of sound: the time it took is the share of real
  // time that mixing uses.
  state.counters["realtime_fraction"] = seconds / static_cast<double>(state.iterations());
}

}  // namespace

// 32 sounds in memory, all looping.
static void BM_Mix32Sounds(benchmark::State& state) {
  // Declared before the mixer so that it is destroyed after it: the mixer is handed raw pointers,
  // which stay valid for its whole life.
  std::vector<std::unique_ptr<GWSoundSample>> sounds;
  GWSoundMixer mixer;
  for (int i = 0; i < 32; ++i) {
    // Lengths run from 14,700 to 14,731 frames, so the loops do not all wrap at the same frame.
    sounds.push_back(GWSoundSample::FromFrames(Tone(kRate, 2, 200.0 + 37.0 * i, kRate / 3 + i)));
    mixer.Play(sounds.back().get(), true, 0.5f);
  }
  MixOneSecond(state, mixer);
}
BENCHMARK(BM_Mix32Sounds)->Unit(benchmark::kMillisecond);

// A 22.05 kHz FLAC stream decoded and converted on the fly, with 31 sounds beside it.
static void BM_MixStreamAnd31Sounds(benchmark::State& state) {
  // Must be stored before Open, whose open callback looks the name up in Files().
  Files()["music.flac"] = FlacImage(22050, 4);
  std::unique_ptr<GWSoundStream> music = GWSoundStream::Open("music.flac", Callbacks(), kRate);
  std::vector<std::unique_ptr<GWSoundSample>> sounds;
  GWSoundMixer mixer;
  mixer.Play(music.get(), true, 1.0f);
  for (int i = 0; i < 31; ++i) {
    sounds.push_back(GWSoundSample::FromFrames(Tone(kRate, 2, 300.0 + 11.0 * i, kRate / 4 + i)));
    mixer.Play(sounds.back().get(), true, 0.5f);
  }
  MixOneSecond(state, mixer);
}
BENCHMARK(BM_MixStreamAnd31Sounds)->Unit(benchmark::kMillisecond);

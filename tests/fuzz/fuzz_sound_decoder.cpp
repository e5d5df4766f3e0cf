// An arbitrary file as a sound: decoded whole, and streamed through the file callbacks
// with a loop, as the audio service would play it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/platform/GWSoundMixer.h"
#include "engine/platform/GWSoundSample.h"
#include "engine/platform/GWSoundStream.h"

namespace {
struct Input {
  const uint8_t* data;
  uint32_t size;
  uint32_t pos;
};
// The callbacks are plain functions, so the bytes reach Open through this global, which must be
// filled before the stream is opened.
Input g_input;

int Open(const char*, uint32_t* size, void** handle) {
  g_input.pos = 0;
  *size = g_input.size;
  *handle = &g_input;
  return GlimmerwickPlatform::GWSoundFileOk;
}
int Close(void*) { return GlimmerwickPlatform::GWSoundFileOk; }
// A short read still delivers its bytes along with the end-of-file code: size 10, position 8 and n
// 4 give 2 bytes. Asking for exactly the rest returns Ok, and the next read gives 0 bytes and end
// of file.
int Read(void* h, void* buffer, uint32_t n, uint32_t* got) {
  Input* in = static_cast<Input*>(h);
  *got = std::min(n, in->size - std::min(in->size, in->pos));
  std::memcpy(buffer, in->data + in->pos, *got);
  in->pos += *got;
  return *got < n ? GlimmerwickPlatform::GWSoundFileEndOfFile : GlimmerwickPlatform::GWSoundFileOk;
}
// Any position is accepted here; Read counts one past the end as the end.
int Seek(void* h, uint32_t pos) {
  static_cast<Input*>(h)->pos = pos;
  return GlimmerwickPlatform::GWSoundFileOk;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  using namespace GlimmerwickPlatform;
  GWSoundMixer mixer;
  // Two floats for each of the 4096 frames asked of Mix.
  std::vector<float> out(4096 * 2);
  if (auto sample = GWSoundSample::Decode(data, size, 44100)) {
    mixer.Play(sample.get(), true, 1.0f);
    mixer.Mix(out.data(), 4096);
    // The sample dies with this block while the mixer, which was handed a bare pointer, lives on.
    mixer.StopAll();
  }
  g_input = {data, static_cast<uint32_t>(size), 0};
  GWSoundFileCallbacks files;
  files.open = Open;
  files.close = Close;
  files.read = Read;
  files.seek = Seek;
  if (auto stream = GWSoundStream::Open("fuzz", files, 44100)) {
    mixer.Play(stream.get(), true, 1.0f);
    for (int i = 0; i < 8; ++i) mixer.Mix(out.data(), 4096);
  }
  return 0;
}

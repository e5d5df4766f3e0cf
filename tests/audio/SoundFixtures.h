// Sounds built inside the tests: synthesised frames, encoded to WAV, FLAC or Ogg in
// memory, and a set of in-memory files served through the stream callbacks.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/GWSoundStream.h"

namespace SoundFixtures {

constexpr double kPi = 3.14159265358979323846;

// Interleaved frames of a sine tone (every channel alike).
std::vector<float> Tone(int rate, int channels, double hz, int frames, float amplitude);
// Mono or stereo ramp 0, 1/n, 2/n ... so that every frame is told apart.
std::vector<float> Ramp(int channels, int frames);
// Stereo frames from mono ones.
std::vector<float> ToStereo(const std::vector<float>& mono);

enum class Kind { Wav16, WavFloat, Flac, Ogg };
// An encoded file image; empty when libsndfile refuses.
std::string Encode(const std::vector<float>& interleaved, int channels, int rate, Kind kind);

// Files for the stream callbacks, by name, with counts of what the callbacks saw.
struct MemoryFiles {
  static std::map<std::string, std::string>& Files();
  static int opens, closes, reads, openHandles;
  static void Reset();
  static GlimmerwickPlatform::GWSoundFileCallbacks Callbacks();
};

// The raw output the disk driver wrote, as floats.
std::vector<float> ReadFloats(const std::string& path);
float Peak(const std::vector<float>& v, size_t from = 0);

}  // namespace SoundFixtures

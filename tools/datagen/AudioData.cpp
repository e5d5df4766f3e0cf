// The "Audio" folder: interface and battle sounds and the music tracks, synthesised from the
// descriptions in data/audio/ and encoded with libsndfile. Noise comes from the
// engine's generator with a fixed seed, so the same sources give the same bytes.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/framework/GWRand.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWSoundEncoder.h"
#include "tools/datagen/DataGen.h"

namespace DataGen {

namespace {

constexpr double kPi = 3.14159265358979323846;
const char* const kAudioFolder = "Platform/Win32/Audio";

enum class Wave { Sine, Triangle, Square, Saw, Noise };

bool ParseWave(const std::string& s, Wave& w) {
  static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                     {"triangle", Wave::Triangle},
                                                     {"square", Wave::Square},
                                                     {"saw", Wave::Saw},
                                                     {"noise", Wave::Noise}};
  auto it = kWaves.find(s);
  if (it == kWaves.end()) return false;
  w = it->second;
  return true;
}

// One period of the wave at phase p (0..1), from -1 to 1; noise draws a new value.
double WaveValue(Wave w, double p) {
  switch (w) {
    case Wave::Sine:
      return std::sin(2.0 * kPi * p);
    case Wave::Triangle:
      return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Wave::Square:
      return p < 0.5 ? 1.0 : -1.0;
    case Wave::Saw:
      return 2.0 * p - 1.0;
    case Wave::Noise:
      return static_cast<double>(GlimmerwickFramework::GWRand()) / GlimmerwickFramework::GW_RAND_MAX * 2.0 -
             1.0;
  }
  return 0.0;
}

// Rises linearly over the attack, then falls away exponentially.
double Envelope(double t, double attack, double decay) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return decay > 0.0 ? std::exp(-(t - attack) / decay) : 0.0;
}

// Lines of a source file without comments and blank lines, with their numbers. A
// comment starts with a '#' at the start of a line or after a space, so that sharps
// such as G#3 stay notes.
std::vector<std::pair<int, std::string>> SourceLines(const std::string& text) {
  std::vector<std::pair<int, std::string>> lines;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    for (size_t i = 0; i < line.size(); ++i) {
      if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
        line.erase(i);
        break;
      }
    }
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    lines.emplace_back(n, line);
  }
  return lines;
}

// Scales a mix down so that its peak is at most limit.
void Limit(std::vector<float>& v, float limit) {
  float peak = 0.0f;
  for (float s : v) peak = std::max(peak, std::fabs(s));
  if (peak > limit) {
    for (float& s : v) s *= limit / peak;
  }
}

// Sounds.txt and BattleSounds.txt: layered one-shot sounds.
void WriteSounds(Context& ctx, const std::string& sourceName) {
  std::string text;
  if (!ReadFile(GlimmerwickPlatform::GWJoinPath(ctx.source, sourceName), text)) {
    ctx.Fail("cannot read " + sourceName);
    return;
  }
  constexpr int kRate = 22050;
  std::vector<std::string> order;
  std::map<std::string, std::vector<float>> sounds;
  uint32_t seed = 1;
  for (const auto& [number, line] : SourceLines(text)) {
    std::istringstream in(line);
    std::string file, waveName;
    double seconds = 0, from = 0, to = 0, attack = 0, decay = 0, level = 0, delay = 0;
    Wave wave;
    in >> file >> seconds >> waveName >> from >> to >> attack >> decay >> level;
    const bool parsed = !in.fail();
    if (parsed && !(in >> delay)) delay = 0.0;
    if (!parsed || !ParseWave(waveName, wave) || seconds <= 0 || seconds > 10 || attack < 0 || decay < 0 ||
        delay < 0 || (wave != Wave::Noise && (from <= 0 || to <= 0))) {
      ctx.Fail(sourceName + " line " + std::to_string(number) +
               ": expected <file> <seconds> <wave> <from Hz> "
               "<to Hz> <attack> <decay> <level> [<delay>]");
      continue;
    }
    const size_t frames = static_cast<size_t>(seconds * kRate);
    std::vector<float>& out = sounds[file];
    if (out.empty()) order.push_back(file);
    out.resize(std::max(out.size(), frames), 0.0f);
    GlimmerwickFramework::GWSeedRand(seed++);
    double phase = 0.0;
    const size_t start = static_cast<size_t>(delay * kRate);
    const double length = seconds - delay;
    for (size_t i = start; i < frames; ++i) {
      const double t = static_cast<double>(i - start) / kRate;
      const double hz = from * std::pow(to / std::max(from, 1e-9), t / std::max(length, 1e-9));
      out[i] += static_cast<float>(level * Envelope(t, attack, decay) * WaveValue(wave, phase));
      phase += hz / kRate;
      phase -= std::floor(phase);
    }
  }
  for (const std::string& file : order) {
    std::vector<float>& v = sounds[file];
    // The last 5 ms fade out, so that a sound never stops on a click.
    const size_t fade = std::min<size_t>(v.size(), kRate / 200);
    for (size_t i = 0; i < fade; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / fade;
    Limit(v, 0.9f);
    std::string bytes;
    if (!GlimmerwickPlatform::GWEncodeSound(v, 1, kRate, GlimmerwickPlatform::GWSoundFormat::Wav16, bytes)) {
      ctx.Fail("cannot encode " + file);
      continue;
    }
    WriteFile(ctx, std::string(kAudioFolder) + "/" + file, bytes);
  }
}

// Note names such as A4, C#3 or Bb2 to their pitch (A4 = 440 Hz).
bool PitchOf(const std::string& name, double& hz) {
  static const std::map<char, int> kSteps = {{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4},
                                             {'G', -2}, {'A', 0},  {'B', 2}};
  if (name.size() < 2) return false;
  auto it = kSteps.find(name[0]);
  if (it == kSteps.end()) return false;
  int semitone = it->second;
  size_t i = 1;
  if (name[i] == '#')
    semitone += 1, ++i;
  else if (name[i] == 'b')
    semitone -= 1, ++i;
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
  semitone += (name[i] - '4') * 12;
  hz = 440.0 * std::pow(2.0, semitone / 12.0);
  return true;
}

struct Voice {
  Wave wave = Wave::Sine;
  double level = 0, attack = 0, decay = 0, release = 0, pan = 0;
};

// A music source (MenuMusic.txt, CreditsMusic.txt): one looping track.
void WriteMusic(Context& ctx, const std::string& sourceName) {
  std::string text;
  if (!ReadFile(GlimmerwickPlatform::GWJoinPath(ctx.source, sourceName), text)) {
    ctx.Fail("cannot read " + sourceName);
    return;
  }
  std::string file;
  int rate = 0;
  double tempo = 0, beats = 0;
  std::map<std::string, Voice> voices;
  std::vector<float> mix;  // stereo, allocated once the length is known
  size_t frames = 0;
  uint32_t seed = 1000;
  for (const auto& [number, line] : SourceLines(text)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    bool ok = true;
    if (key == "file") {
      ok = static_cast<bool>(in >> file);
    } else if (key == "rate") {
      ok = (in >> rate) && rate >= 8000 && rate <= 96000;
    } else if (key == "tempo") {
      ok = (in >> tempo) && tempo > 0;
    } else if (key == "beats") {
      ok = (in >> beats) && beats > 0;
    } else if (key == "voice") {
      std::string name, waveName;
      Voice v;
      ok = (in >> name >> waveName >> v.level >> v.attack >> v.decay >> v.release >> v.pan) &&
           ParseWave(waveName, v.wave) && v.attack >= 0 && v.decay >= 0 && v.release >= 0;
      if (ok) voices[name] = v;
    } else if (key == "note") {
      std::string name, pitch;
      double beat = 0, length = 0;
      ok = (in >> name >> beat >> length) && voices.count(name) && rate > 0 && tempo > 0 && beats > 0 &&
           beat >= 0 && length > 0;
      if (ok && mix.empty()) {
        frames = static_cast<size_t>(std::llround(beats * 60.0 / tempo * rate));
        mix.assign(frames * 2, 0.0f);
      }
      const Voice v = ok ? voices[name] : Voice{};
      const double pan = (std::max(-1.0, std::min(1.0, v.pan)) + 1.0) * kPi / 4.0;
      const double left = std::cos(pan), right = std::sin(pan);
      while (ok && in >> pitch) {
        double hz = 0;
        if (!PitchOf(pitch, hz)) {
          ok = false;
          break;
        }
        GlimmerwickFramework::GWSeedRand(seed++);
        const double held = length * 60.0 / tempo;
        const size_t start = static_cast<size_t>(std::llround(beat * 60.0 / tempo * rate));
        const size_t count = std::min(frames, static_cast<size_t>((held + v.release) * rate));
        double phase = 0.0;
        for (size_t i = 0; i < count; ++i) {
          const double t = static_cast<double>(i) / rate;
          double e = Envelope(t, v.attack, v.decay);
          if (t > held) e *= v.release > 0 ? std::max(0.0, 1.0 - (t - held) / v.release) : 0.0;
          const double s = v.level * e * WaveValue(v.wave, phase);
          // Rendered round the loop: what rings past the end sounds again at the start.
          const size_t at = (start + i) % frames;
          mix[2 * at] += static_cast<float>(s * left);
          mix[2 * at + 1] += static_cast<float>(s * right);
          phase += hz / rate;
          phase -= std::floor(phase);
        }
      }
    } else {
      ok = false;
    }
    if (!ok) ctx.Fail(sourceName + " line " + std::to_string(number) + ": cannot read '" + line + "'");
  }
  if (file.empty() || mix.empty()) {
    ctx.Fail(sourceName + ": needs a file, a rate, a tempo, a length in beats and notes");
    return;
  }
  Limit(mix, 0.9f);
  std::string bytes;
  if (!GlimmerwickPlatform::GWEncodeSound(mix, 2, rate, GlimmerwickPlatform::GWSoundFormat::Flac16, bytes)) {
    ctx.Fail("cannot encode " + file);
    return;
  }
  WriteFile(ctx, std::string(kAudioFolder) + "/" + file, bytes);
}

void WriteAudio(Context& ctx) {
  for (const char* source : {"audio/Sounds.txt", "audio/BattleSounds.txt"}) WriteSounds(ctx, source);
  for (const char* source : {"audio/MenuMusic.txt", "audio/CreditsMusic.txt", "audio/IntroMusic.txt",
                             "audio/BriefingMusic.txt", "audio/BriefingDarkMusic.txt"})
    WriteMusic(ctx, source);
  // The battle tracks: the common one, and those of the night, the dark and the dream missions.
  for (const char* source : {"audio/BattleMusic.txt", "audio/BattleMusicNight.txt", "audio/BattleMusicDark.txt",
                             "audio/BattleMusicDream.txt"})
    WriteMusic(ctx, source);
}

}  // namespace

DATAGEN_STEP(40, "audio", WriteAudio);

}  // namespace DataGen

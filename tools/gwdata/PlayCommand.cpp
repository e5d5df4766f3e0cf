// gwdata play <file> [ms] [--stream | --sound] [--music <v>] [--effects <v>]
// Plays a file of the "Audio" folder through the audio service for that long (default
// 2000 ms): as a stream for .ogg and .flac files, as a sound decoded whole otherwise,
// unless told. The masters start at 1.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/platform/GWClock.h"
#include "tools/gwdata/GWData.h"

namespace GWData {

namespace {

// Plays one audio file for a set time and reports the outcome as an exit code: 2 for bad
// arguments, 1 for a file that does not load, 0 after playing. Play reads the arguments first, so
// a mistake there ends the command before the data is mounted or the audio service is created.
// After that the order is volumes, load, play, sleep, stop, and destroying the service.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The whole text must be a number within the inclusive range: "50x" fails because parsing stops at
// the x. Empty text needs its own test, since the parse then ends on the terminator too. out is
// written even on failure.
bool ParseNumber(const std::string& text, double low, double high, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && out >= low && out <= high;
}

int Play(const Options& options) {
  std::string file;
  double ms = 2000, music = 1, effects = 1;
  int asStream = -1;  // -1: by the file's kind
  bool haveMs = false;
  for (size_t i = 0; i < options.args.size(); ++i) {
    const std::string& a = options.args[i];
    const bool hasValue = i + 1 < options.args.size();
    if (a == "--stream") {
      asStream = 1;
    } else if (a == "--sound") {
      asStream = 0;
    } else if ((a == "--music" || a == "--effects") && hasValue) {
      // Advancing i consumes the value, so the loop does not take it for the file or the time. a
      // still refers to the option's own text, which the message below prints.
      if (!ParseNumber(options.args[++i], 0, 1, a == "--music" ? music : effects)) {
        std::fprintf(stderr, "gwdata play: %s wants a volume from 0 to 1\n", a.c_str());
        return 2;
      }
    } else if (file.empty()) {
      file = a;
    } else if (!haveMs && ParseNumber(a, 0, 600000, ms)) {
      // The first plain argument is the file and the second the time, so "5 300" plays a file
      // named 5 for 300 ms. Another number after that is refused.
      haveMs = true;
    } else {
      std::fprintf(stderr, "gwdata play: unexpected argument '%s'\n", a.c_str());
      return 2;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "gwdata play: which file of the Audio folder?\n");
    return 2;
  }
  if (asStream < 0) asStream = EndsWith(file, ".ogg") || EndsWith(file, ".flac") ? 1 : 0;

  MountData(options);
  GlimmerwickFramework::GWAudio* audio = GlimmerwickFramework::GWAudio::GetInstance();
  audio->ApplyGlobalVolumeToStreams(static_cast<float>(music));
  audio->ApplyGlobalVolumeToSounds(static_cast<float>(effects));
  GlimmerwickFramework::GWSound* sound = asStream ? audio->LoadStream(file) : audio->LoadSound(file);
  int rc = 0;
  // A null result and a result without decoded data are separate failures, and the message tells
  // them apart.
  if (!sound || !sound->sound) {
    std::fprintf(stderr, "gwdata play: %s: %s\n", file.c_str(),
                 sound ? "does not decode" : "not found in the Audio folder");
    rc = 1;
  } else {
    audio->Play(sound, true, GlimmerwickFramework::GWAudio::kNoEffect);
    std::printf("%s: playing %s for %d ms\n", file.c_str(), asStream ? "stream" : "sound",
                static_cast<int>(ms));
    // The wait keeps the command alive while the sound plays; without it Stop would follow at
    // once.
    GlimmerwickPlatform::GWSleep(static_cast<uint32_t>(ms));
    audio->Stop(sound);
  }
  // Reached after a failed load as well, so the service is torn down on both paths.
  GlimmerwickFramework::GWAudio::DestroyInstance();
  return rc;
}

}  // namespace

GWDATA_COMMAND("play", "<file> [ms] [--stream|--sound] [--music <0..1>] [--effects <0..1>]", Play);

}  // namespace GWData

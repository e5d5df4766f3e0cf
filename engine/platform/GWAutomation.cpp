// Reading and checking the automation variables.
#include "engine/platform/GWAutomation.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/platform/GWFiles.h"
#include "engine/platform/GWWindow.h"

namespace GlimmerwickPlatform {
namespace {
// A variable that is set but empty counts as unset here. GW_SETTINGS goes round this helper for
// that reason.
const char* Env(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? v : nullptr;
}

// On a bad value out is not written, so the setting keeps what it had.
bool ParseFlag(const char* name, const char* value, bool& out, std::string& error) {
  std::string v = value;
  if (v == "1") out = true;
  else if (v == "0") out = false;
  else {
    error = std::string(name) + "=\"" + v + "\" cannot be used: it must be 1 or 0";
    return false;
  }
  return true;
}

// The script file whole. Only a regular file is read: a folder would read as an empty
// script (and the run never end), a device such as /dev/zero never ends, and a FIFO
// waits for a writer.
bool ReadScriptFile(const char* path, std::string& text, std::string& error) {
  std::string why;
  const int fd = GWOpenRegularFile(path, &why);
  if (fd < 0) {
    // The wording of why decides the message: text containing "not a" is taken as a description of
    // the wrong kind of file, anything else as a reason the open failed. A change to the texts of
    // GWOpenRegularFile has to keep this in step.
    const bool notAFile = why.find("not a") != std::string::npos;
    error = notAFile ? "it is " + why : "the file cannot be read (" + why + ")";
    return false;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A signal that interrupts the read is no failure, so the read is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("the file cannot be read (") + std::strerror(errno) + ")";
      close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}

// At most five digits, so atoi cannot overflow. "600" gives 600, "00000" is refused as zero, and
// "-5" or "6 " fail on a character that is not a digit. The length and digit checks come before
// out is written.
bool ParseDimension(const std::string& s, int& out) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  out = std::atoi(s.c_str());
  return out > 0;
}
}  // namespace

const char* const* GWLanguageNames() {
  // The extra element holds the closing null, which is where the loop in GWParseSettings stops.
  static const char* const kNames[kGWLanguageCount + 1] = {"English", "Deutsch", "Français", "Español",
                                                           "Italiano", nullptr};
  return kNames;
}

bool GWParseSettings(const std::string& value, std::string& language, int& width, int& height,
                     std::string& error) {
  const size_t comma = value.find(',');
  const std::string why = "GW_SETTINGS=\"" + value + "\" cannot be used: ";
  if (comma == std::string::npos) {
    error = why + "it must be \"<language>,<width>x<height>\", e.g. \"English,1024x600\"";
    return false;
  }
  // The outputs are filled in as parsing goes on, so after a false return language and width may
  // already hold new values. For "English,1024x600" the comma is at 7, which leaves "1024x600" as
  // the mode.
  language = value.substr(0, comma);
  bool known = false;
  // The match is exact, so "english" is refused.
  for (const char* const* n = GWLanguageNames(); *n; ++n) known = known || language == *n;
  if (!known) {
    error = why + "the language must be one of English, Deutsch, Français, Español, Italiano";
    return false;
  }
  const std::string mode = value.substr(comma + 1);
  // Splits at the first x. "800x600x2" leaves "600x2" for the height, which ParseDimension
  // refuses.
  const size_t x = mode.find('x');
  if (x == std::string::npos || !ParseDimension(mode.substr(0, x), width) ||
      !ParseDimension(mode.substr(x + 1), height)) {
    error = why + "the display mode must be <width>x<height>, e.g. 1024x600";
    return false;
  }
  return true;
}

GWAutomation& GWAutomation::Instance() {
  // Made on the first call, which is when the environment is read. Later changes to the variables
  // show only after Reload.
  static GWAutomation instance;
  return instance;
}

GWAutomation::GWAutomation() { Read(); }

// Assigns a freshly read object over this one, so the values and the error of the earlier read do
// not linger, and references from Instance stay valid.
void GWAutomation::Reload() {
  *this = GWAutomation();
}

// Only the first error is kept, since each report is made only while error_ is empty. Reading
// carries on after a bad variable, so the later ones still take effect.
void GWAutomation::Read() {
  std::string error;
  if (const char* v = Env("GW_HEADLESS")) {
    if (!ParseFlag("GW_HEADLESS", v, headless_, error) && error_.empty()) error_ = error;
  }
  if (const char* v = Env("GW_TRACE")) {
    if (!ParseFlag("GW_TRACE", v, trace_, error) && error_.empty()) error_ = error;
  }
  if (const char* v = Env("GW_FIXED_STEP_MS")) {
    int ms = 0;
    // ParseDimension already refuses 0 and anything but digits; the second test lowers its limit
    // of 99999 to 10000.
    if (ParseDimension(v, ms) && ms <= 10000) {
      fixedStepMs_ = static_cast<uint32_t>(ms);
    } else if (error_.empty()) {
      error_ = std::string("GW_FIXED_STEP_MS=\"") + v +
               "\" cannot be used: it must be a whole number of milliseconds from 1 to 10000";
    }
  }
  // Set but empty is a mistake, not "unset": taken as unset it would open the dialog,
  // which a headless run then waits on for ever.
  if (const char* v = std::getenv("GW_SETTINGS")) {
    // The parser writes straight into the members, so after a failure they may be half filled;
    // hasSettings_ tells whether they can be used.
    hasSettings_ = GWParseSettings(v, language_, width_, height_, error);
    if (!hasSettings_ && error_.empty()) error_ = error;
  }
  if (const char* v = Env("GW_WINDOW_FAILURE")) {
    static const struct {
      const char* name;
      GWWindowFailure step;
    } kSteps[] = {{"fullscreen", GWWindowFailure::FullScreenMode},
                  {"window", GWWindowFailure::Window},
                  {"pixelformat", GWWindowFailure::PixelFormat},
                  {"context", GWWindowFailure::CreateContext},
                  {"makecurrent", GWWindowFailure::MakeCurrent}};
    bool known = false;
    for (const auto& s : kSteps) {
      if (std::string(v) == s.name) {
        windowFailure_ = s.step;
        known = true;
      }
    }
    if (!known && error_.empty())
      error_ = std::string("GW_WINDOW_FAILURE=\"") + v +
               "\" cannot be used: it must be fullscreen, window, pixelformat, context or makecurrent";
  }
  // Any program name will do: it is started without a shell, like the mail program it
  // stands in for.
  if (const char* v = Env("GW_MAIL_PROGRAM")) mailProgram_ = v;
  if (const char* v = Env("GW_URL_PROGRAM")) urlProgram_ = v;
  // The script comes last because a bad one returns from Read at once; a variable read below this
  // block would then be skipped.
  if (const char* v = Env("GW_SCRIPT")) {
    std::string text;
    if (!ReadScriptFile(v, text, error)) {
      if (error_.empty()) error_ = std::string("GW_SCRIPT=\"") + v + "\" cannot be used: " + error;
      return;
    }
    std::vector<GWScriptCommand> commands;
    if (!GWParseScript(text, commands, error)) {
      if (error_.empty()) error_ = std::string("GW_SCRIPT=\"") + v + "\" cannot be used: " + error;
      return;
    }
    // Set only once the file has been both read and parsed, so a script that fails either step is
    // not marked as present.
    hasScript_ = true;
    script_ = GWScriptPlayer(std::move(commands));
  }
}

void GWAutomation::TraceSection(const std::string& name) const {
  if (!trace_) return;
  std::fprintf(stderr, "section: %s\n", name.c_str());
  // Pushes the line out at once, even if stderr has been given a buffer.
  std::fflush(stderr);
}

}  // namespace GlimmerwickPlatform

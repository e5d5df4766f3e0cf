// Message boxes over SDL2, with a non-blocking sink for automated runs.
#include "engine/platform/GWMessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/GWAutomation.h"

namespace GlimmerwickPlatform {
namespace {
// Built on first use, so a box shown while other static objects are still being constructed finds
// a working log.
std::vector<GWMessageRecord>& Log() {
  static std::vector<GWMessageRecord> log;
  return log;
}

// Kept apart from the log's size, which shrinks when old records are dropped.
size_t& Count() {
  static size_t count = 0;
  return count;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}
}  // namespace

bool GWIsHeadless() { return GWAutomation::Instance().Headless() || !HasDisplay(); }

void GWMessageBox(const std::string& text, const std::string& caption, GWMessageIcon icon) {
  // At 1024 records the oldest 256 go, leaving 768 before the new one is added, so the limit is
  // never exceeded.
  std::vector<GWMessageRecord>& log = Log();
  // Dropping the oldest quarter at once keeps the cost per box constant.
  if (log.size() >= kGWMessageBoxLogLimit) log.erase(log.begin(), log.begin() + kGWMessageBoxLogLimit / 4);
  log.push_back({caption, text, icon});
  // Log and count are updated before the headless branch, so both kinds of run record the same
  // boxes.
  ++Count();
  if (GWIsHeadless()) {
    std::fprintf(stderr, "message box: %s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    return;
  }
  Uint32 flags = 0;
  switch (icon) {
    case GWMessageIcon::Information: flags = SDL_MESSAGEBOX_INFORMATION; break;
    case GWMessageIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
    case GWMessageIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
    case GWMessageIcon::None: break;
  }
  if (SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), nullptr) != 0) {
    // No way to show it: the text must still reach the player.
    std::fprintf(stderr, "message box: %s: %s\n", caption.c_str(), text.c_str());
  }
}

const std::vector<GWMessageRecord>& GWMessageBoxLog() { return Log(); }

size_t GWMessageBoxCount() { return Count(); }

// Takes the newest records from the log's end. With count 100 and 1500 boxes shown, 1400 are asked
// for but the log holds 989, so those 989 are returned. A count above the present total gives an
// empty list instead of wrapping below zero.
std::vector<GWMessageRecord> GWMessageBoxesSince(size_t count) {
  const std::vector<GWMessageRecord>& log = Log();
  const size_t shown = Count() > count ? Count() - count : 0;
  const size_t kept = shown < log.size() ? shown : log.size();
  return std::vector<GWMessageRecord>(log.end() - static_cast<std::ptrdiff_t>(kept), log.end());
}

// Counts saved before a clear no longer fit: GWMessageBoxesSince returns nothing for them until
// the new total passes the old value.
void GWClearMessageBoxLog() {
  Log().clear();
  Count() = 0;
}

}  // namespace GlimmerwickPlatform

// Message boxes. In a headless or test run (GW_HEADLESS=1, or no display) a box is
// written to standard error and does not block; the latest boxes are also kept in a log
// that tests and tools read, and every box is counted.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

enum class GWMessageIcon { None, Information, Warning, Error };

struct GWMessageRecord {
  std::string caption;
  std::string text;
  GWMessageIcon icon = GWMessageIcon::None;
};

// Shows a box (or writes "message box: <caption>: <text>" when headless) and returns
// once it is dismissed.
void GWMessageBox(const std::string& text, const std::string& caption, GWMessageIcon icon);

// True when boxes must not block: GW_HEADLESS=1, or no display to show them on.
bool GWIsHeadless();

// The log keeps this many of the latest boxes, so that a long run that keeps showing
// boxes does not keep growing.
constexpr size_t kGWMessageBoxLogLimit = 1024;

// The boxes shown since the start (or since the last clear), oldest first; at most the
// latest kGWMessageBoxLogLimit.
const std::vector<GWMessageRecord>& GWMessageBoxLog();
// Every box shown since the start (or since the last clear), kept or not.
size_t GWMessageBoxCount();
// The kept boxes among those shown after the first `count` (a GWMessageBoxCount value).
std::vector<GWMessageRecord> GWMessageBoxesSince(size_t count);
void GWClearMessageBoxLog();

}  // namespace GlimmerwickPlatform

// Message boxes. In a headless or test run (GW_HEADLESS=1, or no display) a box is
// written to standard error and does not block; every box is also kept in a log that
// tests read.
#pragma once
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

// Every box shown since the start (or since the last clear), oldest first.
const std::vector<GWMessageRecord>& GWMessageBoxLog();
void GWClearMessageBoxLog();

}  // namespace GlimmerwickPlatform

// The start-up settings dialog: a small window of its own with the language list, the
// display-mode list and OK. Closing the window cancels.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickPlatform {

struct GWSettingsChoice {
  int language = 0;  // index into the language list
  int mode = -1;     // index into the mode list; -1 for none
};

// Runs the dialog until OK (true, with the choice) or the window is closed (false).
// OK is disabled while the mode list is empty. `choice` gives the initial selections.
bool GWShowSettingsDialog(const std::string& caption, const std::vector<std::string>& languages,
                          const std::vector<std::string>& modes, GWSettingsChoice& choice);

}  // namespace GlimmerwickPlatform

// Start-up helpers of the program's entry: the single-instance check, the working
// folder, the settings dialog's lists and the settings answer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/GWProcesses.h"
#include "engine/platform/GWWindow.h"

namespace GlimmerwickFramework {
// Makes the folder of `path` the current folder; true when that succeeds.
bool SetWorkingDirectoryFromPath(const std::string& path);
}

namespace Vulmoth {

// True when another process of the same user runs the same executable file as `self`
// (a program of another name, another user's copy or another build of the game in
// another folder does not count).
bool IsAlreadyRunning(const std::vector<GlimmerwickPlatform::GWProcessInfo>& processes,
                      const GlimmerwickPlatform::GWProcessInfo& self);
// The same over the running system, for this executable.
bool IsAlreadyRunning();

// The settings dialog's display-mode list: 32-bit modes (4 bytes a pixel) only, one per
// width and height with the first record met, from the smallest to the largest.
std::vector<GlimmerwickPlatform::GWDisplayMode> BuildDisplayModeList(
    const std::vector<GlimmerwickPlatform::GWDisplayMode>& modes);

// The dialog's outcome.
struct StartupSettings {
  std::string languageName;
  GlimmerwickPlatform::GWDisplayMode mode;
};

// Shows the settings dialog, or takes GW_SETTINGS' answer. Returns 1 when accepted,
// 0 when the player closed the dialog, -1 when GW_SETTINGS names a mode the display
// does not offer (`error` says so).
int RunSettingsDialog(StartupSettings& out, std::string& error);

class VulmothApp;
// Creates the application object (replacing one that exists) and the two databases for
// the language, and gives the layout size.
VulmothApp* InitApplication(uint32_t& layoutHeight, uint32_t& layoutWidth, const std::string& languageName);

// The box of a start that cannot go on because a data file of it did not load, naming
// the file and what is wrong with it; the program then ends with a failure status.
void ShowStartFailure(const std::string& file, const std::string& why);

// The display-mode list entry's text.
std::string DisplayModeLabel(const GlimmerwickPlatform::GWDisplayMode& m);

}  // namespace Vulmoth

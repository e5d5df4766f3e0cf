// The single-instance check, the working folder and the settings dialog's model.
#include "game/shell/Startup.h"

#include <algorithm>

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWSettingsDialog.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

namespace GlimmerwickFramework {
bool SetWorkingDirectoryFromPath(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;  // started from its own folder
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  return GlimmerwickPlatform::GWSetCurrentFolder(folder);
}
}  // namespace GlimmerwickFramework

namespace Vulmoth {
using namespace GlimmerwickPlatform;

bool IsAlreadyRunning(const std::vector<GWProcessInfo>& processes, const GWProcessInfo& self) {
  if (!self.hasFile) return false;
  for (const GWProcessInfo& p : processes)
    if (p.pid != self.pid && p.hasFile && p.uid == self.uid && p.fileDevice == self.fileDevice &&
        p.fileInode == self.fileInode)
      return true;
  return false;
}

bool IsAlreadyRunning() { return IsAlreadyRunning(GWListProcesses(), GWCurrentProcessInfo()); }

std::vector<GWDisplayMode> BuildDisplayModeList(const std::vector<GWDisplayMode>& modes) {
  std::vector<GWDisplayMode> list;
  for (const GWDisplayMode& m : modes) {
    if (m.bitsPerPixel != 32) continue;
    const bool known = std::any_of(list.begin(), list.end(),
                                   [&](const GWDisplayMode& k) { return k.width == m.width && k.height == m.height; });
    if (!known) list.push_back(m);
  }
  std::stable_sort(list.begin(), list.end(), [](const GWDisplayMode& a, const GWDisplayMode& b) {
    return a.width != b.width ? a.width < b.width : a.height < b.height;
  });
  return list;
}

VulmothApp* InitApplication(uint32_t& layoutHeight, uint32_t& layoutWidth, const std::string& languageName) {
  delete App();
  VulmothApp* app = new VulmothApp();
  InitDatabases(languageName);
  layoutWidth = 1024;
  layoutHeight = 600;
  return app;
}

void ShowStartFailure(const std::string& file, const std::string& why) {
  GWMessageBox("The game cannot start: the data file \"" + file + "\" could not be loaded (" + why + ").", "Error",
               GWMessageIcon::Error);
}

std::string DisplayModeLabel(const GWDisplayMode& m) {
  return std::to_string(m.width) + " x " + std::to_string(m.height);
}

int RunSettingsDialog(StartupSettings& out, std::string& error) {
  const std::vector<GWDisplayMode> modes = BuildDisplayModeList(GWListDisplayModes());
  std::vector<std::string> languages;
  for (const char* const* n = GWLanguageNames(); *n; ++n) languages.push_back(*n);

  GWAutomation& automation = GWAutomation::Instance();
  if (automation.HasSettings()) {
    for (const GWDisplayMode& m : modes) {
      if (m.width == automation.SettingsWidth() && m.height == automation.SettingsHeight()) {
        out.languageName = automation.SettingsLanguage();
        out.mode = m;
        return 1;
      }
    }
    error = "GW_SETTINGS asks for the display mode " + std::to_string(automation.SettingsWidth()) + "x" +
            std::to_string(automation.SettingsHeight()) + ", which this display does not offer (it offers";
    for (const GWDisplayMode& m : modes) error += " " + std::to_string(m.width) + "x" + std::to_string(m.height);
    error += ")";
    return -1;
  }

  std::vector<std::string> labels;
  for (const GWDisplayMode& m : modes) labels.push_back(DisplayModeLabel(m));
  GWSettingsChoice choice;
  choice.language = 0;
  choice.mode = labels.empty() ? -1 : static_cast<int>(labels.size()) - 1;
  if (!GWShowSettingsDialog("The Marrowfen", languages, labels, choice)) return 0;
  // OK is only possible with a mode selected, but never index outside the list.
  if (choice.mode < 0 || choice.mode >= static_cast<int>(modes.size()) || choice.language < 0 ||
      choice.language >= static_cast<int>(languages.size()))
    return 0;
  out.languageName = languages[static_cast<size_t>(choice.language)];
  out.mode = modes[static_cast<size_t>(choice.mode)];
  return 1;
}

}  // namespace Vulmoth

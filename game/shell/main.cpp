// The program's entry: single-instance check, settings dialog, application object,
// window, and the message loop that runs a frame whenever no event is waiting.
#include <cstdio>

#include "engine/gfx/GWRenderer.h"
#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWWindow.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Startup.h"
#include "game/shell/VulmothApp.h"
#include "game/shell/WindowProc.h"

using namespace GlimmerwickPlatform;

int main(int, char** argv) {
  GWAutomation& automation = GWAutomation::Instance();
  if (!automation.Error().empty()) {
    std::fprintf(stderr, "the-marrowfen: %s\n", automation.Error().c_str());
    return 2;
  }
  // 1. One copy at a time.
  if (Vulmoth::IsAlreadyRunning()) {
    GWMessageBox("Duskcall: The Marrowfen is already running.", "Information", GWMessageIcon::Information);
    return 0;
  }
  // 2. There is no console window to hide on this system.
  // 3. Data is found beside the executable, wherever it was started from.
  const std::string exe = GWExecutablePath();
  GlimmerwickFramework::SetWorkingDirectoryFromPath(exe.empty() ? std::string(argv[0]) : exe);

  std::string error;
  if (!GWVideoInit(error)) {
    std::fprintf(stderr, "the-marrowfen: no display to open the game window on (%s)\n", error.c_str());
    return 1;
  }
  // 4. The settings dialog; closing it ends the program before anything exists.
  Vulmoth::StartupSettings settings;
  const int dialog = Vulmoth::RunSettingsDialog(settings, error);
  if (dialog < 0) {
    std::fprintf(stderr, "the-marrowfen: %s\n", error.c_str());
    return 2;
  }
  if (dialog == 0) return 0;
  // 5.-6. The chosen mode is the window size; the game always runs full screen.
  const uint32_t width = static_cast<uint32_t>(settings.mode.width);
  const uint32_t height = static_cast<uint32_t>(settings.mode.height);
  GlimmerwickGfx::GWRenderer::Instance()->SetFullScreen(true);
  // 7. The application object and the databases.
  uint32_t layoutWidth = 0, layoutHeight = 0;
  Vulmoth::VulmothApp* app = Vulmoth::InitApplication(layoutHeight, layoutWidth, settings.languageName);
  // 8. The data mounts; a package that is there but cannot be read ends the start with
  // its box, before any window opens. 9. The save folder.
  Vulmoth::MountDataFolders();
  std::string failedFile, why;
  if (!Vulmoth::CheckDataPackages(failedFile, why)) {
    delete app;
    Vulmoth::ShowStartFailure(failedFile, why);
    return 1;
  }
  Vulmoth::PrepareSaveFolder(app->companyName);
  // 10. Window and GL context; a failure has shown its "Error" box.
  GlimmerwickGfx::GWRenderer::Instance()->windowTitle = app->applicationName;
  if (!GlimmerwickGfx::GWRenderer::Instance()->Init(width, height, layoutWidth, layoutHeight, 512.0f, 300.0f,
                                                     10.0f)) {
    delete app;
    return 1;
  }
  // 11. The application chooses its first screen; a table of its start that does not load
  // ends the program with its box, once the window is gone.
  app->Start(nullptr);
  if (!app->startFailure.empty()) {
    failedFile = app->startFailedFile;
    why = app->startFailure;
    delete app;
    Vulmoth::ShowStartFailure(failedFile, why);
    return 1;
  }
  // 12. The message loop: a frame runs only when no event is waiting.
  GWWindow* window = GlimmerwickGfx::GWRenderer::Instance()->Window();
  bool quitMessage = false;
  while (!app->quit && !quitMessage) {
    GWWindowEvent e;
    if (!window->PollEvent(e)) {
      Vulmoth::OnIdle(app);
      continue;
    }
    if (e.kind == GWWindowEventKind::Quit) {
      quitMessage = true;
      continue;
    }
    Vulmoth::MainWindowProc(*app, app->touch, e);
  }
  // 13. The application unloads its section and tears the engine down.
  delete app;
  return 0;
}

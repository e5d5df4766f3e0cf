// The program's entry.
#include <GL/gl.h>

#include <cstdio>
#include <memory>

#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "engine/platform/GWWindow.h"

using namespace GlimmerwickPlatform;

int main(int, char**) {
  GWAutomation& automation = GWAutomation::Instance();
  if (!automation.Error().empty()) {
    std::fprintf(stderr, "the-marrowfen: %s\n", automation.Error().c_str());
    return 2;
  }
  std::string error;
  if (!GWVideoInit(error)) {
    std::fprintf(stderr, "the-marrowfen: no display to open the game window on (%s)\n", error.c_str());
    return 1;
  }
  GWWindowDesc desc;
  desc.title = "Duskcall: The Marrowfen";
  if (automation.HasSettings()) {
    desc.width = automation.SettingsWidth();
    desc.height = automation.SettingsHeight();
  }
  GWWindowFailure failure = GWWindowFailure::None;
  std::unique_ptr<GWWindow> window = GWWindow::Create(desc, failure, error);
  if (!window) {
    GWMessageBox("Can't create gl context.", "Error", GWMessageIcon::Error);
    return 1;
  }
  bool running = true;
  while (running) {
    GWWindowEvent e;
    if (window->PollEvent(e)) {
      if (e.kind == GWWindowEventKind::Quit ||
          (e.kind == GWWindowEventKind::KeyUp && e.key == GWKey::Escape))
        running = false;
      continue;
    }
    glClearColor(0.1f, 0.1f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->Present();
  }
  return 0;
}

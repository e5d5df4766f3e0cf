// The application of the sample data in a real window, for tests that run its sections
// frame by frame: a save folder of the test's own, the databases in English, the 1024 x
// 600 layout shown in a window of the test's size, and frames run until a section is
// reached or takes input, noting each section switched to.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

namespace AppRun {

// App: the application class, whose Tick moves its clock as the test wants.
template <class App>
class Fixture : public testing::Test {
 protected:
  static constexpr uint32_t kLayoutWidth = 1024, kLayoutHeight = 600;

  // `prefix` names the save folder (with the test's name after it).
  void OpenApp(const std::string& prefix, uint32_t windowWidth, uint32_t windowHeight) {
    saves = testing::TempDir() + prefix + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    app = new App();
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    Vulmoth::InitDatabases("English");
    GlimmerwickGfx::GWRenderer* r = GlimmerwickGfx::GWRenderer::Instance();
    r->SetFullScreen(false);
    windowed = r->Init(windowWidth, windowHeight, kLayoutWidth, kLayoutHeight, 512.0f, 300.0f, 10.0f);
  }
  void TearDown() override {
    delete app;
    app = nullptr;
    std::filesystem::remove_all(saves);
  }

  void Start(GlimmerwickFramework::GWGameSection* first) {
    app->Start(first);
    sections.push_back(first->name);
  }
  // One frame, noting a section switched to.
  void Frame() {
    app->Tick();
    if (app->currentSection && app->currentSection->name != sections.back())
      sections.push_back(app->currentSection->name);
  }
  // Runs frames until the condition holds (at most `limit`, the fixture's own number when
  // none is given); false when it never held.
  bool RunUntil(const std::function<bool()>& done, int limit = 0) {
    for (int i = 0, n = limit > 0 ? limit : frameLimit; i < n && !done(); ++i) Frame();
    return done();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
  }
  bool RunUntilSection(const char* name) {
    return RunUntil(
        [&] { return app->currentSection && app->currentSection->name == name && !app->switchPending; });
  }
  // Until the current screen takes input.
  bool RunUntilActive() {
    return RunUntil(
        [&] { return app->currentSection && app->currentSection->IsActive() && !app->switchPending; });
  }
  template <typename T>
  T* Current() const {
    return dynamic_cast<T*>(app->currentSection);
  }

  App* app = nullptr;
  bool windowed = false;
  std::string saves;
  std::vector<std::string> sections;
  int frameLimit = 300;
};

#define NEED_WINDOW() \
  if (!windowed) GTEST_SKIP() << "no window"

}  // namespace AppRun

// The application, the sample data's mounts and databases and an empty save folder, for
// the tests that make menu screens without a window.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWMessageBox.h"
#include "game/frontend/MenuScreen.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

// Gives each test a new application, the mounted sample data and an empty save folder, and takes
// them down again afterwards. SetUp sets the data root before it mounts the folders, and mounts
// the saves before the databases and start tables load. The static helpers read the nodes of a
// loaded screen, while PressKey writes straight into the application's queue, where the screen's
// next Update or Tick finds the key.
class MenuFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The settings are static and outlive a test, so SetUp and TearDown both put them back.
    Vulmoth::GameSettings::masterVolume = 1.0f;
    Vulmoth::GameSettings::healthBarsShown = 1;
    app = new Vulmoth::VulmothApp();
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    saves =
        testing::TempDir() + "gw_menu_saves_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    // A run that was cut short may have left saves under this test's name.
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    Vulmoth::InitDatabases(Language());
    Vulmoth::LoadStartTables();
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override {
    delete app;
    Vulmoth::GameSettings::masterVolume = 1.0f;
    Vulmoth::GameSettings::healthBarsShown = 1;
    std::filesystem::remove_all(saves);
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  virtual std::string Language() const { return "English"; }

  // The front-end table, as the main menu leaves it loaded.
  static void LoadFrontEndTexts() {
    GlimmerwickFramework::GWTextDatabase::Load(0, GlimmerwickFramework::GWTextDatabase::GetInstance(),
                                               "Qra_Marrowfen_frontend.tdb");
  }
  static const char* TextOf(const GlimmerwickGfx::GWTextPanel2D* p) {
    // A failed cast or a panel without text reads as an empty string, so a comparison fails
    // instead of crashing.
    return p && p->GetText() ? p->GetText() : "";
  }
  static GlimmerwickGfx::GWSprite2D* Node(Vulmoth::MenuScreen& screen, const char* name) {
    return dynamic_cast<GlimmerwickGfx::GWSprite2D*>(
        screen.loader.FindAsset(GlimmerwickGfx::GW_TYPE_SPRITE_2D, name));
  }
  static bool IsPickable(const GlimmerwickGfx::GWSprite2D* s, uint8_t green) {
    // Green alone tells the buttons of a screen apart, such as 32 and 64 on the options screen.
    return s && (s->entityFlags & GlimmerwickGfx::GW_ENTITY_PICKABLE) && s->pickColour[0] == 255 &&
           s->pickColour[1] == green && s->pickColour[2] == 0;
  }
  // The bytes of the progress file, or empty.
  std::string ProgressFile() const {
    std::ifstream in(saves + "/app.data", std::ios::binary);
    // A file that did not open yields the end iterator at once, hence the empty string.
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  void PressKey(GlimmerwickFramework::GWKeyCode code) {
    // Overwrites the first slot and resets both counters, so exactly one key is pending whatever
    // was queued before.
    app->keyQueue[0].code = code;
    app->keyCount = 1;
    app->keyWritePosition = 1;
  }

  Vulmoth::VulmothApp* app = nullptr;
  std::string saves;
};

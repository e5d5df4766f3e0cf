// Fixtures of the level tests: the sample data with the start's databases, whose "Json"
// mount reads the sample package and, as its folder, a temporary one where a test writes
// level files of its own; and a Level of a level number loaded from a level file.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

namespace LevelTest {

class LevelData {
 public:
  LevelData() {
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TEST_TMPDIR");
    dir = std::string(tmp ? tmp : "/tmp/") + "level_json";
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(std::string(GW_TEST_DATA_DIR) + "/Json/Json.pkg", dir + "/Json.pkg");
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    GlimmerwickFramework::GWFileSystem* files = GlimmerwickFramework::GWFileSystem::Instance();
    files->root = GW_TEST_DATA_DIR;
    // The first mount of a name stands: the level files of the tests sit beside the
    // sample package.
    files->Mount("Json.pkg", dir, "Json", true);
    Vulmoth::MountDataFolders();
    Vulmoth::InitDatabases("English");
    loaded = Vulmoth::LoadStartTables();
    GlimmerwickPlatform::GWClearMessageBoxLog();
    app = std::make_unique<Vulmoth::VulmothApp>();
  }
  ~LevelData() {
    app.reset();
    GlimmerwickFramework::GWFileSystem::DeleteInstance();
    std::filesystem::remove_all(dir);
  }
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;

  // A level file of the test's own, read from the folder of the "Json" mount.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir + "/" + name) << text; }

  // A Level of that number begun and loaded from the level file.
  std::unique_ptr<Vulmoth::Level> Load(uint32_t levelId, const std::string& file) const {
    app->levelId = levelId;
    app->levelFile = file;
    auto level = std::make_unique<Vulmoth::Level>(levelId);
    level->Begin(0);
    level->Load();
    return level;
  }

  std::unique_ptr<Vulmoth::VulmothApp> app;
  std::string dir;
  bool loaded = false;
};

}  // namespace LevelTest

// Fixtures of the level tests: the sample data with the start's databases, whose "Json"
// mount reads the sample package and, as its folder, a temporary one where a test writes
// level files of its own; and a Level of a level number loaded from a level file.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/battle/Level.h"
#include "tests/battle/BattleFixtures.h"

namespace LevelTest {

// The folder of the test's level files, made with a copy of the sample Json package.
inline std::string LevelJsonFolder() {
  namespace fs = std::filesystem;
  const char* tmp = std::getenv("TEST_TMPDIR");
  const std::string dir = std::string(tmp ? tmp : "/tmp/") + "level_json";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy_file(std::string(GW_TEST_DATA_DIR) + "/Json/Json.pkg", dir + "/Json.pkg");
  return dir;
}

// A Level of that number begun and loaded from the level file.
inline std::unique_ptr<Vulmoth::Level> LoadLevel(Vulmoth::VulmothApp& app, uint32_t levelId, const std::string& file) {
  app.levelId = levelId;
  app.levelFile = file;
  auto level = std::make_unique<Vulmoth::Level>(levelId);
  level->Begin(0);
  level->Load();
  return level;
}

class LevelData : public BattleTest::SampleApp {
 public:
  LevelData() : SampleApp(LevelJsonFolder()) {
    const char* tmp = std::getenv("TEST_TMPDIR");
    dir = std::string(tmp ? tmp : "/tmp/") + "level_json";
  }
  ~LevelData() {
    app.reset();
    std::filesystem::remove_all(dir);
  }
  LevelData(const LevelData&) = delete;
  LevelData& operator=(const LevelData&) = delete;

  // A level file of the test's own, read from the folder of the "Json" mount.
  void Write(const std::string& name, const std::string& text) const { std::ofstream(dir + "/" + name) << text; }

  std::unique_ptr<Vulmoth::Level> Load(uint32_t levelId, const std::string& file) const {
    return LoadLevel(*app, levelId, file);
  }

  std::string dir;
};

}  // namespace LevelTest

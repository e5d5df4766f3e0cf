// The save folder when things stand in the way: a folder that cannot be written to, a
// progress file that cannot be read, a folder where a save goes, what an earlier run left
// behind, a progress file far too large. What can be read is read, no file that could not
// be read is replaced, and a save that fails says so once.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWFileSystem;

namespace {
using Bytes = std::string;

Bytes Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void Spit(const std::string& p, const Bytes& b) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; }

// A progress file of the format: the volume, again, 42 flags (type 20 met).
Bytes ProgressFile(float volume) {
  Bytes b(50, '\0');
  std::memcpy(&b[0], &volume, 4);
  std::memcpy(&b[4], &volume, 4);
  b[8 + 20] = 1;
  return b;
}

// Runs `body` in a child that file permissions bind (the user "nobody" when the tests run
// as root, who would pass every permission); the child's failures are the test's.
void AsUnprivileged(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    body();
    std::fflush(nullptr);
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child's checks failed (3: it could not drop its rights)";
}

// The save folder "<home>/Documents/Tallowbrook Ltd" of a fresh home, every folder above
// it open to the unprivileged child.
class SaveFolder : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = testing::TempDir() + "gw_save_folder_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    top = pattern;
    chmod(top.c_str(), 0755);
    saves = top + "/home/Documents/Tallowbrook Ltd";
    ASSERT_EQ(std::system(("mkdir -p '" + saves + "' && chmod -R 0755 '" + top + "'").c_str()), 0);
    oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    setenv("HOME", (top + "/home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (top + "/home/.config").c_str(), 1);
    app = new VulmothApp();
    GWFileSystem::Instance()->root = top + "/Data";
    GameSettings::masterVolume = 1.0f;
    ResetSaveFailureReport();
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override {
    delete app;
    GameSettings::masterVolume = 1.0f;
    ResetSaveFailureReport();
    GlimmerwickPlatform::GWClearMessageBoxLog();
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::system(("chmod -R u+rwx '" + top + "' 2>/dev/null; rm -rf '" + top + "'").c_str());
  }
  // The warning boxes shown so far.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> texts;
    for (const auto& box : GlimmerwickPlatform::GWMessageBoxLog())
      if (box.caption == "Warning") texts.push_back(box.text);
    return texts;
  }
  std::string top, saves, oldHome;
  VulmothApp* app = nullptr;
};

}  // namespace

TEST_F(SaveFolder, AFolderThatCannotBeWrittenIsStillReadAndItsSaveFailsOnceAloud) {
  Spit(saves + "/app.data", ProgressFile(0.0f));
  chmod(saves.c_str(), 0555);
  AsUnprivileged([&] {
    EXPECT_EQ(PrepareSaveFolder("Tallowbrook Ltd"), saves);
    EXPECT_EQ(GWFileSystem::Instance()->FindMount("SaveGames")->path, saves);
    app->LoadAppData();
    EXPECT_EQ(GameSettings::masterVolume, 0.0f);
    EXPECT_EQ(app->encounteredTypes.met[20], 1);
    GameSettings::masterVolume = 1.0f;
    app->SaveAppData();
    app->SaveAppData();
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Could not save \"app.data\": Permission denied."});
    EXPECT_EQ(Slurp(saves + "/app.data"), ProgressFile(0.0f));
  });
}

TEST_F(SaveFolder, AProgressFileThatCannotBeReadIsNeverReplaced) {
  const Bytes mine = ProgressFile(0.5f);
  Spit(saves + "/app.data", mine);
  chmod((saves + "/app.data").c_str(), 0);
  if (getuid() == 0) chown(saves.c_str(), 65534, 65534);
  AsUnprivileged([&] {
    PrepareSaveFolder("Tallowbrook Ltd");
    app->LoadAppData();
    EXPECT_TRUE(app->appDataUnreadable);
    EXPECT_EQ(GameSettings::masterVolume, 1.0f);
    app->SaveAppData();
    EXPECT_EQ(Warnings().size(), 1u);
  });
  chmod((saves + "/app.data").c_str(), 0644);
  EXPECT_EQ(Slurp(saves + "/app.data"), mine);
}

TEST_F(SaveFolder, WhatStandsInTheWayOfASave) {
  PrepareSaveFolder("Tallowbrook Ltd");
  // What an earlier version or a killed run left behind does not block the next save.
  GlimmerwickPlatform::GWCreateFolder(saves + "/app.data.writing");
  Spit(saves + "/app.data.writing-AAAAAA", "stale");
  app->SaveAppData();
  Bytes defaults = ProgressFile(1.0f);
  defaults[8 + 20] = 0;
  defaults[8 + 1] = defaults[8 + 13] = 1;
  EXPECT_EQ(Slurp(saves + "/app.data"), defaults);
  EXPECT_TRUE(Warnings().empty());
  // A folder where the file goes: the rename fails, the temporary file goes, one box.
  GlimmerwickPlatform::GWDeleteFile(saves + "/app.data");
  GlimmerwickPlatform::GWCreateFolder(saves + "/app.data");
  Spit(saves + "/app.data/keep", "x");
  EXPECT_FALSE(WriteSaveFile("app.data", [](GlimmerwickFramework::GWFile& f) { f.WriteU32(7); }));
  EXPECT_FALSE(WriteSaveFile("app.data", [](GlimmerwickFramework::GWFile& f) { f.WriteU32(7); }));
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0].rfind("Could not save \"app.data\": ", 0), 0u) << Warnings()[0];
  EXPECT_EQ(Slurp(saves + "/app.data/keep"), "x");
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(saves)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"app.data", "app.data.writing", "app.data.writing-AAAAAA"}));
}

TEST_F(SaveFolder, AProgressFileFarTooLargeIsNotRead) {
  PrepareSaveFolder("Tallowbrook Ltd");
  {
    std::ofstream(saves + "/app.data");
  }
  ASSERT_EQ(truncate((saves + "/app.data").c_str(), 3LL << 30), 0);  // 3 GiB, sparse
  auto bytesRead = [] {
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = -1;
    while (io >> key >> value)
      if (key == "rchar:") return value;
    return -1LL;
  };
  const long long before = bytesRead();
  app->LoadAppData();
  const long long after = bytesRead();
  EXPECT_EQ(GameSettings::masterVolume, 1.0f);
  EXPECT_FALSE(app->appDataUnreadable);
  if (before >= 0) {
    EXPECT_LT(after - before, 1 << 20) << "the file was read";
  }
}

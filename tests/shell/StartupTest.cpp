// Start-up helpers: single-instance check, display-mode list, working folder.
#include <gtest/gtest.h>

#include "engine/platform/GWFiles.h"
#include "game/shell/Startup.h"

using namespace GlimmerwickPlatform;

// The running program is pid 100 of user 1000 with file (8, 4242), and each case changes one or
// two of these facts. Device, inode and user must all agree for a match, the name plays no part,
// and a process with our own pid never counts.
TEST(Startup, SingleInstanceCheckAgainstAProcessList) {
  GWProcessInfo self;
  self.pid = 100;
  self.name = "the-marrowfen";
  self.uid = 1000;
  self.hasFile = true;
  self.fileDevice = 8;
  self.fileInode = 4242;
  auto other = [&](int pid, const char* name, unsigned uid, bool hasFile, unsigned long long dev,
                   unsigned long long ino) {
    GWProcessInfo p;
    p.pid = pid;
    p.name = name;
    p.uid = uid;
    p.hasFile = hasFile;
    p.fileDevice = dev;
    p.fileInode = ino;
    return p;
  };
  struct Case {
    const char* what;
    GWProcessInfo process;
    bool running;
  } cases[] = {
      {"the same file, same user", other(42, "the-marrowfen", 1000, true, 8, 4242), true},
      {"the same file under another name", other(43, "renamed", 1000, true, 8, 4242), true},
      {"another program named like the game", other(44, "the-marrowfen", 1000, true, 8, 17), false},
      {"the same name on another device", other(45, "the-marrowfen", 1000, true, 9, 4242), false},
      {"another user's copy", other(46, "the-marrowfen", 1001, true, 8, 4242), false},
      {"a process whose file cannot be seen", other(47, "the-marrowfen", 1000, false, 0, 0), false},
      {"ourselves", other(100, "the-marrowfen", 1000, true, 8, 4242), false},
  };
  // The list holds just the one process of the case, so the answer depends on that row alone.
  for (const Case& c : cases) EXPECT_EQ(Vulmoth::IsAlreadyRunning({c.process}, self), c.running) << c.what;
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning({}, self));
  // The copy keeps device 8 and inode 4242, so only the cleared flag turns the match of the first
  // case into false.
  GWProcessInfo unknown = self;
  unknown.hasFile = false;
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning({cases[0].process}, unknown));
}

// Finding our own entry in the live list shows that the list is not simply empty, which the false
// result by itself would not tell.
TEST(Startup, SingleInstanceCheckOnTheRunningSystem) {
  // This test binary is the only process running its own file.
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning());
  const GWProcessInfo self = GWCurrentProcessInfo();
  EXPECT_TRUE(self.hasFile);
  EXPECT_EQ(self.pid, GWCurrentProcessId());
  bool listed = false;
  for (const GWProcessInfo& p : GWListProcesses())
    listed = listed || (p.pid == self.pid && p.hasFile && p.fileInode == self.fileInode && p.uid == self.uid);
  EXPECT_TRUE(listed);
}

// Eight records come down to three: the 16 and 24 bit ones drop out, equal sizes merge into one,
// and the result runs from narrow to wide although the input starts with 1920.
TEST(Startup, DisplayModeList) {
  const std::vector<GWDisplayMode> modes = {
      {1920, 1080, 32, 60}, {1920, 1080, 32, 50}, {1280, 720, 16, 60}, {1280, 720, 24, 60},
      {1024, 768, 32, 75},  {1024, 768, 32, 60},  {800, 600, 16, 60},  {1280, 1024, 32, 60},
  };
  const auto list = Vulmoth::BuildDisplayModeList(modes);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].width, 1024);
  EXPECT_EQ(list[0].refreshRate, 75);  // the first record met
  EXPECT_EQ(list[1].width, 1280);
  EXPECT_EQ(list[1].height, 1024);
  EXPECT_EQ(list[2].width, 1920);
  EXPECT_EQ(list[2].refreshRate, 60);
  // The label gives the size only, without depth or refresh rate.
  EXPECT_EQ(Vulmoth::DisplayModeLabel(list[2]), "1920 x 1080");
  // With nothing but a 16 bit mode the list is empty; no fallback mode is put in.
  EXPECT_TRUE(Vulmoth::BuildDisplayModeList({{640, 480, 16, 60}}).empty());
}

// The current folder belongs to the whole process, so it is saved first and put back last. The
// checks between are EXPECTs, so a failing one still reaches the restore.
TEST(Startup, WorkingDirectoryFromPath) {
  const std::string here = GWGetCurrentFolder();
  // The last part of the path is cut off and the rest becomes the folder, so /usr/bin has to exist
  // on the machine.
  EXPECT_TRUE(GlimmerwickFramework::SetWorkingDirectoryFromPath("/usr/bin/the-marrowfen"));
  EXPECT_EQ(GWGetCurrentFolder(), "/usr/bin");
  EXPECT_FALSE(GlimmerwickFramework::SetWorkingDirectoryFromPath("/no/such/folder/game"));
  ASSERT_TRUE(GWSetCurrentFolder(here));
}

// Start-up helpers: single-instance check, display-mode list, working folder.
#include <gtest/gtest.h>

#include "engine/platform/GWFiles.h"
#include "game/shell/Startup.h"

using namespace GlimmerwickPlatform;

TEST(Startup, SingleInstanceCheckAgainstAProcessList) {
  const std::vector<GWProcessInfo> list = {{1, "init"}, {42, "the-marrowfen"}, {77, "the-marrowfen-old"}};
  EXPECT_TRUE(Vulmoth::IsAlreadyRunning(list, "the-marrowfen", 100));
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning(list, "the-marrowfen", 42));  // ourselves
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning(list, "The-Marrowfen", 100)); // exact name only
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning({}, "the-marrowfen", 100));
  EXPECT_FALSE(Vulmoth::IsAlreadyRunning());  // no other test binary of this name runs
}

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
  EXPECT_EQ(Vulmoth::DisplayModeLabel(list[2]), "1920 x 1080");
  EXPECT_TRUE(Vulmoth::BuildDisplayModeList({{640, 480, 16, 60}}).empty());
}

TEST(Startup, WorkingDirectoryFromPath) {
  const std::string here = GWGetCurrentFolder();
  EXPECT_TRUE(GlimmerwickFramework::SetWorkingDirectoryFromPath("/usr/bin/the-marrowfen"));
  EXPECT_EQ(GWGetCurrentFolder(), "/usr/bin");
  EXPECT_FALSE(GlimmerwickFramework::SetWorkingDirectoryFromPath("/no/such/folder/game"));
  ASSERT_TRUE(GWSetCurrentFolder(here));
}

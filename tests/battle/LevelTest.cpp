// The battle section's life: the application's current level while it exists.
#include <gtest/gtest.h>

#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"

TEST(Level, IsTheCurrentLevelWhileItExists) {
  Vulmoth::VulmothApp* app = new Vulmoth::VulmothApp();
  ASSERT_EQ(Vulmoth::App(), app);
  {
    Vulmoth::Level level;
    EXPECT_EQ(app->currentLevel, &level);
    EXPECT_EQ(level.name, "LEVEL");
    EXPECT_EQ(level.flags, Vulmoth::Level::kSectionFlags);
  }
  EXPECT_EQ(app->currentLevel, nullptr);
  delete app;
}

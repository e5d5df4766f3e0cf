// Screens whose asset files lack the fade ("FE_Fade.gfxMob" gone from the package): no
// fade can report its end, so a screen goes on at once where it would have waited for one,
// and the splashes still lead from one to the next.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "engine/framework/GWFileSystem.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/Options.h"
#include "game/frontend/TallowbrookSplash.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;

namespace {

class MissingFade : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    GlimmerwickFramework::GWMountEntry* assets = GlimmerwickFramework::GWFileSystem::Instance()->FindMount("Assets");
    ASSERT_NE(assets, nullptr);
    folder = saves + "_assets";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string package = folder + "/" + assets->package;
    std::filesystem::copy_file(assets->path + "/" + assets->package, package);
    int error = 0;
    zip_t* za = zip_open(package.c_str(), 0, &error);
    ASSERT_NE(za, nullptr);
    const zip_int64_t fade = zip_name_locate(za, "FE_Fade.gfxMob", 0);
    ASSERT_GE(fade, 0);
    ASSERT_EQ(zip_delete(za, static_cast<zip_uint64_t>(fade)), 0);
    ASSERT_EQ(zip_close(za), 0);
    // The mount keeps its package open: it opens the copy at its next read.
    assets->path = folder;
    assets->archive.reset();
  }
  void TearDown() override {
    MenuFixture::TearDown();
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

}  // namespace

TEST_F(MissingFade, ASplashStaysItsTwoSecondsAndHandsOverWithoutAFade) {
  TallowbrookSplash splash;
  splash.Begin(1000);
  splash.Load();
  ASSERT_EQ(splash.fadePlane, nullptr);
  splash.Render();
  EXPECT_TRUE(splash.flags & GlimmerwickFramework::GWGameSection::kFlagTimerArmed) << "it never showed";
  splash.Tick(2900);
  EXPECT_FALSE(app->switchPending);
  splash.Tick(3100);
  EXPECT_TRUE(app->switchPending);
  EXPECT_NE(dynamic_cast<HalvaneSplash*>(app->currentSection), nullptr);
}

TEST_F(MissingFade, AMenuTakesInputAtOnceAndLeavesAtOnce) {
  Options options;
  options.Begin(1000);
  options.Load();
  ASSERT_EQ(options.leaveAnimation, nullptr);
  EXPECT_FALSE(options.IsActive());
  options.Render();
  EXPECT_TRUE(options.IsActive());
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  options.Update();
  EXPECT_TRUE(app->switchPending);
  EXPECT_NE(dynamic_cast<FrontEnd*>(app->currentSection), nullptr);
  EXPECT_EQ(options.nextSection, nullptr);
}

// The loading screen loads what follows when it has appeared, and switches to it when its
// tick is pressed; with nothing to load it leads to the main menu. Without the fade both
// happen at once instead of never.
TEST_F(MissingFade, TheLoadingScreenLoadsAndSwitchesWithoutAFade) {
  {
    LoadingScreen nothing(nullptr, "");
    nothing.Begin(1000);
    nothing.Load();
    ASSERT_EQ(nothing.fadePlane, nullptr);
    nothing.Render();
    EXPECT_TRUE(app->switchPending) << "it waited with nothing to load";
    EXPECT_NE(dynamic_cast<FrontEnd*>(app->currentSection), nullptr);
  }
  app->switchPending = false;
  auto* options = new Options();
  LoadingScreen loading(options, nullptr);
  loading.Begin(1000);
  loading.Load();
  loading.Render();
  EXPECT_FALSE(app->switchPending) << "it went on before the tick";
  ASSERT_NE(loading.tickButton, nullptr);
  EXPECT_FALSE(loading.tickButton->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN) << "no tick offered";
  loading.Confirm();
  EXPECT_TRUE(app->switchPending);
  EXPECT_EQ(app->currentSection, options);
  EXPECT_EQ(loading.nextSection, nullptr);
}

// The screens of a campaign's start and end run in a real window, as the application runs
// them frame by frame with a fixed frame time: the difficulty screen, the game intro and
// its pages, the loading screen with the mission's briefing and the battle it switches to,
// the tutorial's shorter road, and the game complete screen leading to the end-of-game
// credits. Every click is a pick of the node under the pointer. A picture of each screen
// goes to the build folder (frontend_<name>.png).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/frontend/About.h"
#include "game/frontend/GameComplete.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWGameSection;

namespace {

constexpr int kWidth = 1024, kHeight = 600;

// The application with a clock that moves 16 ms a frame, and the picture of a frame kept
// when asked for, before it is shown.
class SteppedApp : public VulmothApp {
 public:
  uint32_t ReadTickCount() const override { return now; }
  void Tick() override {
    now += 16;
    GWGameApp::Tick();
    GWRenderer* r = GWRenderer::Instance();
    if (!shot.empty()) {
      pixels.assign(size_t(kWidth) * kHeight * 4, 0);
      glReadBuffer(GL_BACK);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
      r->Window()->SaveFrame(shot);
      shot.clear();
    }
    r->Present();
  }
  uint32_t now = 1000;
  std::string shot;
  std::vector<uint8_t> pixels;  // the last picture, rows from the bottom
};

class Screens : public testing::Test {
 protected:
  void SetUp() override {
    saves =
        testing::TempDir() + "gw_screens_gl_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    app = new SteppedApp();
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    MountDataFolders();
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    InitDatabases("English");
    GWRenderer* r = GWRenderer::Instance();
    r->SetFullScreen(false);
    windowed = r->Init(kWidth, kHeight, kWidth, kHeight, 512.0f, 300.0f, 10.0f);
  }
  void TearDown() override {
    delete app;
    std::filesystem::remove_all(saves);
  }

  void Start(GWGameSection* first) {
    app->Start(first);
    sections.push_back(first->name);
  }
  // Runs frames until the condition holds (at most `limit`), noting each section switched
  // to; false when it never held.
  bool RunUntil(const std::function<bool()>& done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      app->Tick();
      if (app->currentSection && app->currentSection->name != sections.back())
        sections.push_back(app->currentSection->name);
    }
    return done();
  }
  void Run(int frames) {
    RunUntil([] { return false; }, frames);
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
  // A click at the centre of a 2D node, as the window reports it.
  void Click(const GWSprite2D* node) {
    ASSERT_NE(node, nullptr);
    const float x = (node->worldMatrix.m[12] + node->offsetX) / 10.0f;
    const float y = -(node->worldMatrix.m[14] + node->offsetY) / 10.0f;
    GlimmerwickFramework::GWPointerEvent e;
    e.button = 1;
    e.x = e.prevX = x;
    e.y = e.prevY = y;
    app->SetInputEvent(e);
    app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
    Run(1);
  }
  // Takes the picture of the next frame into the build folder.
  void Shot(const std::string& name) {
    app->shot = std::string(GW_TEST_BINARY_DIR) + "/frontend_" + name + ".png";
    Run(1);
    ASSERT_TRUE(std::filesystem::exists(std::string(GW_TEST_BINARY_DIR) + "/frontend_" + name + ".png"));
  }
  // Pixels of the last picture in the layout rectangle [x0, x1) x [y0, y1) (rows from the
  // top) that the test accepts.
  int Count(int x0, int y0, int x1, int y1, const std::function<bool(const uint8_t*)>& accept) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += accept(&app->pixels[(size_t(kHeight - 1 - y) * kWidth + x) * 4]);
    return n;
  }
  int Bright(int x0, int y0, int x1, int y1, int level = 180) const {
    return Count(x0, y0, x1, y1,
                 [&](const uint8_t* p) { return p[0] > level && p[1] > level && p[2] > level; });
  }
  template <typename T>
  T* Current() const {
    return dynamic_cast<T*>(app->currentSection);
  }
  void Touch(const char* name) { std::ofstream(saves + "/" + name) << "x"; }

  SteppedApp* app = nullptr;
  bool windowed = false;
  std::string saves;
  std::vector<std::string> sections;
};

#define NEED_WINDOW() \
  if (!windowed) GTEST_SKIP() << "no window"

}  // namespace

TEST_F(Screens, ANormalCampaignFromTheDifficultyScreenThroughTheIntroAndTheBriefingToItsBattle) {
  NEED_WINDOW();
  for (const char* f : {"lastObjective.data", "lastTurn.data", "prevLastTurn.data", "levelStart.data"})
    Touch(f);
  Start(new LevelDiff());
  ASSERT_TRUE(RunUntilActive());
  Shot("difficulty");
  // The heading in the title font, the three choices and the warning in orange.
  EXPECT_GT(Bright(272, 130, 752, 190), 150) << "no heading";
  for (int y : {223, 283, 343}) EXPECT_GT(Bright(352, y, 672, y + 44), 40) << "no button label at " << y;
  EXPECT_GT(Count(272, 408, 752, 492,
                  [](const uint8_t* p) { return p[0] > 200 && p[1] > 70 && p[1] < 160 && p[2] < 60; }),
            150)
      << "no orange warning";

  Click(Current<LevelDiff>()->normalButton);
  EXPECT_EQ(app->levelId, 2u);
  ASSERT_TRUE(RunUntilSection("FE_GameIntro"));
  ASSERT_TRUE(RunUntilActive());
  EXPECT_FALSE(std::filesystem::exists(saves + "/lastTurn.data"));
  EXPECT_TRUE(std::filesystem::exists(saves + "/prevLastTurn.data"));
  EXPECT_EQ(app->menuMusic, nullptr);
  Shot("intro");
  // The dusk of the 3D scene above the story's veil, and the first page on the veil.
  const uint8_t* sky = &app->pixels[(size_t(kHeight - 1 - 100) * kWidth + 200) * 4];
  EXPECT_GT(sky[2], sky[0]) << "no dusk sky";
  const std::vector<uint8_t> firstPage = app->pixels;
  EXPECT_GT(Bright(100, 375, 860, 525), 400) << "no story text";

  GameIntro* intro = Current<GameIntro>();
  Click(intro->tickButton);
  Shot("intro_page2");
  int changed = 0;
  for (size_t i = 0; i < firstPage.size(); i += 4) changed += firstPage[i] != app->pixels[i];
  EXPECT_GT(changed, 500) << "the page did not turn";
  EXPECT_EQ(app->currentSection, intro);

  Click(intro->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  Level* battle = app->currentLevel;
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(loading->nextSection, battle);
  // The tick comes when the battle has loaded behind the briefing.
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  EXPECT_TRUE(battle->flags & GWGameSection::kFlagLoaded);
  Run(5);
  Shot("loading");
  EXPECT_GT(Bright(112, 48, 912, 112), 150) << "no mission title";
  EXPECT_GT(Bright(100, 375, 860, 525), 300) << "no briefing";
  // The mission's picture fills the screen around the veils: not black.
  EXPECT_GT(Count(0, 150, 1024, 360, [](const uint8_t* p) { return p[0] + p[1] + p[2] > 60; }), 50000)
      << "no mission picture";

  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("LEVEL"));
  EXPECT_EQ(app->currentSection, battle);
  EXPECT_EQ(app->currentLevel, battle);
  const std::vector<std::string> road = {"FE_LEVELDIFF", "FE_GameIntro", "FE_LOADING", "LEVEL"};
  EXPECT_EQ(sections, road);
}

TEST_F(Screens, TheTutorialGoesStraightToItsBriefing) {
  NEED_WINDOW();
  Start(new LevelDiff());
  ASSERT_TRUE(RunUntilActive());
  Click(Current<LevelDiff>()->tutorialButton);
  ASSERT_TRUE(RunUntilSection("FE_LOADING"));
  LoadingScreen* loading = Current<LoadingScreen>();
  EXPECT_STREQ(loading->titleText->GetText(), "Tutorial");
  ASSERT_TRUE(RunUntil([&] { return !(loading->tickButton->nodeFlags & GW_NODE_HIDDEN); }));
  Click(loading->tickButton);
  ASSERT_TRUE(RunUntilSection("LEVEL"));
  EXPECT_EQ(app->levelId, 1u);
  const std::vector<std::string> road = {"FE_LEVELDIFF", "FE_LOADING", "LEVEL"};
  EXPECT_EQ(sections, road);
}

TEST_F(Screens, TheGameCompleteScreenLeadsToTheEndOfGameCredits) {
  NEED_WINDOW();
  Start(new GameComplete());
  ASSERT_TRUE(RunUntilActive());
  Shot("game_complete");
  EXPECT_GT(Bright(100, 375, 860, 525), 300) << "no closing text";
  // Clicks beside the tick and Escape leave the screen as it is.
  Click(Current<GameComplete>()->closingText);
  app->keyQueue[0].code = GlimmerwickFramework::GW_KEY_ESCAPE;
  app->keyCount = 1;
  Run(40);
  EXPECT_EQ(app->currentSection->name, "FE_GameComplete");
  Click(Current<GameComplete>()->tickButton);
  ASSERT_TRUE(RunUntilSection("FE_ABOUT"));
  EXPECT_EQ(Current<About>()->creditsForm, 1);
}

// The credits made and loaded over the sample data without a window: the two forms'
// scenes, music and texts, the text panels named after text keys, the web buttons, the
// ways back and the music under the fades.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWAutomation.h"
#include "engine/platform/GWUrl.h"
#include "game/frontend/About.h"
#include "game/frontend/FrontEnd.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace {

class Credits : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    // The menu's table is there when the credits open; they empty it.
    LoadFrontEndTexts();
  }
  static const std::vector<std::string>& Keys(uint32_t table) {
    return GWTextDatabase::GetInstance()->keys[table];
  }
};

class GermanCredits : public Credits {
 protected:
  std::string Language() const override { return "Deutsch"; }
};

// The web buttons' hand-over goes to a stand-in that records what it was given.
class CreditsWeb : public Credits {
 protected:
  void SetUp() override {
    Credits::SetUp();
    log_ = testing::TempDir() + "gw_credits_url.log";
    std::remove(log_.c_str());
    setenv("GW_URL_PROGRAM", GW_TEST_URL_STANDIN, 1);
    setenv("GW_TEST_STANDIN_LOG", log_.c_str(), 1);
    GlimmerwickPlatform::GWAutomation::Instance().Reload();
  }
  void TearDown() override {
    unsetenv("GW_URL_PROGRAM");
    unsetenv("GW_TEST_STANDIN_LOG");
    GlimmerwickPlatform::GWAutomation::Instance().Reload();
    std::remove(log_.c_str());
    Credits::TearDown();
  }
  // The arguments of the last hand-over (each ends with a zero byte), then forgets it.
  std::string TakeHandOver() {
    std::ifstream in(log_, std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), {});
    std::remove(log_.c_str());
    return s;
  }
  std::string log_;
};

}  // namespace

TEST_F(Credits, EachFormLoadsItsSceneMusicAndHeading) {
  const struct {
    uint8_t form;
    const char* sceneAnimation;
    const char* heading;
    const char* headingText;
  } forms[] = {
      {0, "fe_intro_anim", "credits_heading", "Credits"},
      {1, "fe_win_anim", "credits_heading_end", "The End"},
  };
  for (const auto& f : forms) {
    SCOPED_TRACE(int(f.form));
    LoadFrontEndTexts();
    About about(f.form);
    EXPECT_EQ(about.name, "FE_ABOUT");
    ASSERT_NE(about.scene3D, nullptr);
    about.Load();
    // The credits empty the front-end table and bring the loading table in.
    EXPECT_TRUE(Keys(0).empty());
    EXPECT_FALSE(Keys(3).empty());

    ASSERT_NE(about.music, nullptr);
    EXPECT_TRUE(about.music->isStream);

    // Camera02 made the scene's camera for the window.
    ASSERT_NE(about.camera, nullptr);
    EXPECT_EQ(about.scene3D->camera, about.camera);
    const GWRenderer* r = GWRenderer::Instance();
    const float aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
    EXPECT_EQ(about.camera->projectionType, GW_PROJECTION_PERSPECTIVE);
    EXPECT_FLOAT_EQ(about.camera->aspect, aspect);
    EXPECT_FLOAT_EQ(about.camera->nearPlane, 1.0f);
    EXPECT_FLOAT_EQ(about.camera->farPlane, 8000.0f);
    EXPECT_NEAR(about.camera->FieldOfView(), std::atan(std::tan(0.8f * 0.5f) * aspect), 1e-5);

    // The scene's tree is drawn and its animation runs looped for the screen.
    GWRef* top = about.loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(about.scene3D->IsRegistered(top));
    ASSERT_NE(about.sceneAnimation, nullptr);
    EXPECT_STREQ(about.sceneAnimation->GetName(), f.sceneAnimation);
    EXPECT_EQ(about.sceneAnimation->listener, &about);
    ASSERT_NE(about.creditsScroll, nullptr);
    EXPECT_GT(about.creditsScroll->boundCount, 0u);

    const struct {
      GWSprite2D* button;
      uint8_t green;
    } buttons[] = {{about.backButton, 0}, {about.secondPageButton, 10}, {about.firstPageButton, 20}};
    for (const auto& b : buttons) EXPECT_TRUE(IsPickable(b.button, b.green)) << int(b.green);
    EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(about, f.heading))), f.headingText);
    EXPECT_FALSE(about.IsActive());
  }
}

TEST_F(GermanCredits, PanelsNamedAfterKeysShowTheirTextsTheOthersKeepTheirs) {
  About about(0);
  about.Load();
  const struct {
    const char* node;
    const char* text;
  } panels[] = {
      {"credits_heading", "Mitwirkende"},
      {"credits_line_02", "Entwurf und Programmierung"},
      {"credits_line_10", "Danke fürs Spielen"},
      {"fe_credits_studio", "Tallowbrook Ltd"},
  };
  for (const auto& p : panels)
    EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(about, p.node))), p.text) << p.node;
}

TEST_F(CreditsWeb, WebButtonsOpenTheirPagesAndTheScreenStays) {
  About about(0);
  about.Load();
  about.SetActive(true);
  ASSERT_TRUE(GlimmerwickPlatform::GWIsWebAddress(About::FirstPage()));
  ASSERT_TRUE(GlimmerwickPlatform::GWIsWebAddress(About::SecondPage()));
  const struct {
    uint8_t green;
    std::string page;
  } cases[] = {{20, About::FirstPage()}, {10, About::SecondPage()}};
  for (const auto& c : cases) {
    EXPECT_TRUE(about.Choose(c.green));
    EXPECT_EQ(TakeHandOver(), c.page + std::string(1, '\0'));
    EXPECT_EQ(about.nextSection, nullptr);
    EXPECT_TRUE(about.IsActive());
  }
  EXPECT_FALSE(about.Choose(30));
  EXPECT_TRUE(TakeHandOver().empty());

  // Back, and while the screen leaves a web button still opens its page and Escape
  // replaces the pending main menu.
  EXPECT_TRUE(about.Choose(0));
  ASSERT_NE(dynamic_cast<FrontEnd*>(about.nextSection), nullptr);
  EXPECT_TRUE(about.IsActive());
  EXPECT_TRUE(about.Choose(20));
  EXPECT_EQ(TakeHandOver(), About::FirstPage() + std::string(1, '\0'));
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_TRUE(about.Update());
  EXPECT_EQ(app->keyCount, 0u);
  ASSERT_NE(dynamic_cast<FrontEnd*>(about.nextSection), nullptr);
}

TEST_F(Credits, FadesCarryTheMusicAndTheEndsSwitch) {
  app->PlayMenuMusic();
  ASSERT_NE(app->menuMusic, nullptr);
  GameSettings::masterVolume = 0.5f;
  About about(1);
  about.Load();
  ASSERT_NE(about.appearAnimation, nullptr);
  ASSERT_NE(about.leaveAnimation, nullptr);
  const uint32_t length = about.appearAnimation->GetLength();
  ASSERT_GT(length, 0u);

  // A quarter of the way through the appearance (at the fade speed), the menu music is at
  // three quarters of the master volume; the appearance's end lets it go.
  const uint32_t quarter = length / 4 / 2;
  EXPECT_EQ(about.OnAnimationNotify(1000, 1000 + quarter, 1, about.appearAnimation), 0u);
  EXPECT_NEAR(app->menuMusic->volume, 0.5f * 0.75f, 1e-4);
  EXPECT_EQ(about.OnAnimationNotify(1000, 1000 + length, 3, about.appearAnimation), 2u);
  EXPECT_EQ(app->menuMusic, nullptr);
  EXPECT_TRUE(about.IsActive());

  // The credits' track fades with the leaving; at the end it keeps its last volume.
  ASSERT_NE(about.music, nullptr);
  about.OnAnimationNotify(2000, 2000 + 2 * quarter, 1, about.leaveAnimation);
  EXPECT_NEAR(about.music->volume, 0.5f * 0.5f, 1e-4);
  about.OnAnimationNotify(2000, 2000 + length, 1, about.leaveAnimation);
  EXPECT_NEAR(about.music->volume, 0.25f, 1e-4);

  // The end of the leaving hands the new main menu to the application.
  about.Escape();
  GlimmerwickFramework::GWGameSection* next = about.nextSection;
  ASSERT_NE(dynamic_cast<FrontEnd*>(next), nullptr);
  EXPECT_EQ(about.OnAnimationNotify(3000, 3000 + length, 3, about.leaveAnimation), 0u);
  EXPECT_EQ(about.nextSection, nullptr);
  EXPECT_EQ(app->currentSection, next);
  // Scene and credits-scroll events change nothing.
  EXPECT_EQ(about.OnAnimationNotify(0, 10, 3, about.sceneAnimation), 0u);
  EXPECT_EQ(about.OnAnimationNotify(0, 10, 3, about.creditsScroll), 0u);
}

TEST_F(Credits, UnloadLetsGoOfMusicSceneAndLoadingTexts) {
  About about(0);
  about.Load();
  ASSERT_NE(about.music, nullptr);
  const size_t sounds = GlimmerwickFramework::GWAudio::GetInstance()->sounds.size();
  about.Unload();
  EXPECT_EQ(about.music, nullptr);
  EXPECT_EQ(about.scene3D, nullptr);
  EXPECT_TRUE(Keys(3).empty());
  EXPECT_EQ(GlimmerwickFramework::GWAudio::GetInstance()->sounds.size(), sounds - 1);
  // Unloading again (the destructor does) finds nothing left to let go of.
  about.Unload();
}

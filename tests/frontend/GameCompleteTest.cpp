// The game complete screen made and loaded over the sample data without a window: its
// scene, the intro's track and its closing text, and the tick to the end-of-game credits.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWScene.h"
#include "game/frontend/About.h"
#include "game/frontend/GameComplete.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {
class Complete : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
  }
};
class ItalianComplete : public Complete {
 protected:
  std::string Language() const override { return "Italiano"; }
};
}  // namespace

TEST_F(Complete, ShowsTheEndingSceneWithTheIntrosTrackAndTheClosingText) {
  GameComplete screen;
  EXPECT_EQ(screen.name, "FE_GameComplete");
  screen.Load();
  EXPECT_EQ(std::string(TextOf(screen.closingText)).rfind("The thing under the Marrowfen sleeps again", 0),
            0u);
  ASSERT_NE(screen.sceneAnimation, nullptr);
  EXPECT_STREQ(screen.sceneAnimation->GetName(), "fe_win_anim");
  EXPECT_EQ(screen.sceneAnimation->listener, &screen);
  EXPECT_TRUE(screen.scene3D->IsRegistered(screen.loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top")));
  EXPECT_EQ(screen.scene3D->camera, screen.camera);
  ASSERT_NE(screen.music, nullptr);
  EXPECT_EQ(GlimmerwickFramework::GWAudio::GetInstance()->FindSound("Intro_Music.flac"), screen.music);
  EXPECT_TRUE(IsPickable(screen.tickButton, 0));
  // The heading the end-of-game credits share has no text of its own here.
  EXPECT_STREQ(TextOf(dynamic_cast<GWTextPanel2D*>(Node(screen, "credits_heading_end"))), "");
  EXPECT_FALSE(screen.IsActive());
}

TEST_F(Complete, TheTickLeadsToTheEndOfGameCreditsAndEscapeDoesNothing) {
  GameComplete screen;
  screen.Load();
  screen.SetActive(true);
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_FALSE(screen.Update());
  EXPECT_EQ(screen.nextSection, nullptr);
  screen.Confirm();
  auto* credits = dynamic_cast<About*>(screen.nextSection);
  ASSERT_NE(credits, nullptr);
  EXPECT_EQ(credits->creditsForm, 1);
  EXPECT_TRUE(screen.IsActive());
  // A second tick during the fade makes the credits anew.
  screen.Confirm();
  EXPECT_NE(dynamic_cast<About*>(screen.nextSection), nullptr);
  EXPECT_NE(screen.nextSection, credits);
}

TEST_F(ItalianComplete, TheClosingTextSpeaksTheLanguage) {
  GameComplete screen;
  screen.Load();
  EXPECT_EQ(std::string(TextOf(screen.closingText)).rfind("La cosa sotto il Marrowfen", 0), 0u);
}

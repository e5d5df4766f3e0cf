// The game intro made and loaded over the sample data without a window: its scene,
// camera, track and sounds, its two pages for each campaign, the battle it hands to the
// loading screen, the bell on the scene's marked frames and the ambient sounds that never
// overlap themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "game/battle/Level.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;

namespace {

// Fixture for the intro: the front end's texts are loaded on top of the menu set-up, so page text
// can be compared by its opening words.
class Intro : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
  }
  static std::string Page(const GameIntro& intro) { return TextOf(intro.pageText); }
  // Searching backwards from position 0 can match only at the very start, so this is a prefix test
  // that never scans the rest of the page.
  static bool Starts(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
};

}  // namespace

// The levels sit on both sides of each boundary: 12 and 18 take the same pair as 2, while 13 and
// 17 take the other. Level 0 falls into the first pair too.
TEST_F(Intro, PagesFollowTheCampaignOfTheLevel) {
  const struct {
    uint32_t level, first, second;
  } cases[] = {{2, 0x30001, 0x30000},  {12, 0x30001, 0x30000}, {13, 0x30014, 0x30013},
               {17, 0x30014, 0x30013}, {18, 0x30001, 0x30000}, {0, 0x30001, 0x30000}};
  for (const auto& c : cases) {
    EXPECT_EQ(GameIntro::PagesFor(c.level).first, c.first) << c.level;
    EXPECT_EQ(GameIntro::PagesFor(c.level).second, c.second) << c.level;
  }
}

TEST_F(Intro, LoadsItsSceneCameraTrackSoundsAndFirstPage) {
  // The level is set before Load, because the first page depends on it.
  app->SetLevel(2);
  GameIntro intro;
  EXPECT_EQ(intro.name, "FE_GameIntro");
  intro.Load();
  EXPECT_TRUE(GlimmerwickFramework::GWTextDatabase::GetInstance()->keys[0].empty());
  EXPECT_TRUE(Starts(Page(intro), "Autumn 1917.")) << Page(intro);
  ASSERT_NE(intro.camera, nullptr);
  EXPECT_EQ(intro.scene3D->camera, intro.camera);
  const GWRenderer* r = GWRenderer::Instance();
  const float aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
  EXPECT_FLOAT_EQ(intro.camera->aspect, aspect);
  EXPECT_FLOAT_EQ(intro.camera->farPlane, 8000.0f);
  // The expected value is a half angle: half of 0.8 is widened by the aspect ratio through its
  // tangent. At 4:3, tan(0.4) is about 0.423, times 1.333 gives 0.564, whose arctangent is about
  // 0.513 radians.
  EXPECT_NEAR(intro.camera->FieldOfView(), std::atan(std::tan(0.8f * 0.5f) * aspect), 1e-5);
  EXPECT_TRUE(intro.scene3D->IsRegistered(intro.loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top")));
  ASSERT_NE(intro.sceneAnimation, nullptr);
  EXPECT_STREQ(intro.sceneAnimation->GetName(), "fe_intro_anim");
  EXPECT_EQ(intro.sceneAnimation->listener, &intro);
  // The scene's clip is long enough for the last cue.
  const GWAnimation* clip = intro.sceneAnimation->GetEntry(0)->animation;
  // Length in milliseconds times frames per second over 1000 gives the frame count: 15000 ms at 25
  // frames per second would be 375 frames, enough to pass 369.
  EXPECT_GT(clip->GetLength() * clip->framesPerSecond / 1000, 369u);
  ASSERT_NE(intro.music, nullptr);
  EXPECT_EQ(GWAudio::GetInstance()->FindSound("Intro_Music.flac"), intro.music);
  for (GlimmerwickFramework::GWSound* s : {intro.cueSound, intro.ambientA, intro.ambientB}) {
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isStream);
    EXPECT_NE(s->sound, nullptr);
  }
  EXPECT_TRUE(IsPickable(intro.tickButton, 0));
  EXPECT_FALSE(intro.IsActive());
}

TEST_F(Intro, TheTickTurnsThePageThenStartsTheCampaignThroughTheLoadingScreen) {
  // One level from each pair of pages, so both campaigns go through the same steps.
  for (uint32_t level : {2u, 13u}) {
    SCOPED_TRACE(level);
    app->SetLevel(level);
    GameIntro intro;
    intro.Load();
    intro.SetActive(true);
    const std::string first = Page(intro);
    intro.Advance();
    EXPECT_NE(Page(intro), first);
    EXPECT_TRUE(Starts(Page(intro), level == 2 ? "Captain Zuve has been given" : "The captain gathers"))
        << Page(intro);
    EXPECT_EQ(intro.nextSection, nullptr);
    intro.Advance();
    auto* loading = dynamic_cast<LoadingScreen*>(intro.nextSection);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->saveName[0], '\0');
    ASSERT_NE(loading->nextSection, nullptr);
    EXPECT_EQ(loading->nextSection->name, "LEVEL");
    // The loading screen and the application must point to the same battle object, not to two
    // battles of the same level.
    EXPECT_EQ(loading->nextSection, app->currentLevel);
    EXPECT_TRUE(intro.IsActive());
    // A tick during the leaving fade makes the battle anew; the first one is gone.
    intro.Advance();
    auto* again = dynamic_cast<LoadingScreen*>(intro.nextSection);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, loading);
    EXPECT_EQ(again->nextSection, app->currentLevel);
  }
  // Each intro is destroyed at the end of its loop pass, and the battle it had pending must not
  // stay behind as the application's current level.
  EXPECT_EQ(app->currentLevel, nullptr);
}

TEST_F(Intro, EscapeAndClicksBesideTheTickDoNothing) {
  GameIntro intro;
  intro.Load();
  intro.SetActive(true);
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  app->pointerPhase = GlimmerwickFramework::GW_POINTER_CLICK;
  EXPECT_FALSE(intro.Update());
  EXPECT_EQ(intro.nextSection, nullptr);
  // The click is used up all the same.
  EXPECT_EQ(app->pointerPhase, GlimmerwickFramework::GW_POINTER_IDLE);
}

TEST_F(Intro, TheBellRingsOnceOnEachMarkedFrameThatIsReported) {
  GameIntro intro;
  intro.Load();
  GWAnimation* clip = intro.sceneAnimation->GetEntry(0)->animation;
  GWAudio* audio = GWAudio::GetInstance();
  // Reports one frame to the listener and tells whether the bell rang. The bell is stopped first,
  // so a ring left from an earlier report cannot count for this one.
  auto reportAt = [&](uint32_t frame, uint32_t event = 1) {
    audio->Stop(intro.cueSound);
    // Rounded up so the time lies inside the wanted frame: at 30 frames per second frame 40 starts
    // at 1333.3 ms, and 1333 would still belong to frame 39, while 1334 is in frame 40.
    clip->position = static_cast<int32_t>(std::ceil(frame * 1000.0f / clip->framesPerSecond));
    intro.OnAnimationEvent(0, 0, event, clip);
    return audio->IsPlaying(intro.cueSound);
  };
  for (uint32_t frame : GameIntro::kCueFrames) {
    EXPECT_FALSE(reportAt(frame - 1)) << frame;
    EXPECT_TRUE(reportAt(frame)) << frame;
    // A second report of the same frame does not ring it again.
    EXPECT_FALSE(reportAt(frame)) << frame;
  }
  EXPECT_FALSE(reportAt(41));
  // After the clip wraps the marked frames ring again; a wrap's own report rings nothing.
  EXPECT_FALSE(reportAt(40, 2));
  // Frame 40 already rang in the loop above, so this ring shows that a marked frame is not spent
  // for good.
  EXPECT_TRUE(reportAt(40));
}

TEST_F(Intro, AnAmbientSoundNeverRestartsItself) {
  GameIntro intro;
  intro.Load();
  GWAudio* audio = GWAudio::GetInstance();
  // A seed whose first draw plays an ambient sound.
  uint32_t seed = 1;
  // Tries seeds in turn until the first draw, taken modulo 4000, falls below the chance, which
  // keeps the test independent of the generator's actual numbers.
  for (;; ++seed) {
    GlimmerwickFramework::GWSeedRand(seed);
    if (static_cast<uint32_t>(GlimmerwickFramework::GWRand()) % 4000 < GameIntro::kAmbientChance) break;
  }
  // The search used up the draw it was looking for, so the seed is set again for Tick to get that
  // same value first.
  GlimmerwickFramework::GWSeedRand(seed);
  intro.Tick(1000);
  GlimmerwickFramework::GWSound* playing =
      audio->IsPlaying(intro.ambientA) ? intro.ambientA
                                       : (audio->IsPlaying(intro.ambientB) ? intro.ambientB : nullptr);
  ASSERT_NE(playing, nullptr);
  EXPECT_GE(playing->volume, 32.0f / 255.0f - 1e-6f);
  EXPECT_LE(playing->volume, 1.0f);
  const float volume = playing->volume;
  // Copied before the next ticks, since a restart would show only as a difference from these
  // values.
  const auto channel = playing->channel;
  // Drawn again while it plays, the same sound is left alone.
  for (int i = 0; i < 2; ++i) {
    // The same seed repeats the draws that started the sound, so each tick would choose it again.
    GlimmerwickFramework::GWSeedRand(seed);
    intro.Tick(1016);
  }
  // The sound may have run out by itself meanwhile; its channel and volume are compared only while
  // it still plays.
  if (audio->IsPlaying(playing)) {
    EXPECT_EQ(playing->channel.index, channel.index);
    EXPECT_EQ(playing->channel.serial, channel.serial);
    EXPECT_FLOAT_EQ(playing->volume, volume);
  }
}

TEST_F(Intro, UnloadLetsGoOfTheTrackSoundsSceneAndLoadingTexts) {
  GameIntro intro;
  intro.Load();
  const size_t sounds = GWAudio::GetInstance()->sounds.size();
  intro.Unload();
  // The four are the track, the bell and the two ambient sounds.
  EXPECT_EQ(GWAudio::GetInstance()->sounds.size(), sounds - 4);
  EXPECT_EQ(intro.music, nullptr);
  EXPECT_EQ(intro.cueSound, nullptr);
  EXPECT_EQ(intro.scene3D, nullptr);
  EXPECT_TRUE(GlimmerwickFramework::GWTextDatabase::GetInstance()->keys[3].empty());
}

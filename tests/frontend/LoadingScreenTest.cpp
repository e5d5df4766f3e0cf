// The loading screen made and loaded over the sample data without a window: the mission's
// look or the resume look with its tip, the next section loaded behind the briefing once
// the screen has appeared, the switch to it with the battle's clock, the way back when
// there is nothing to load, and the music under the fades.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWRand.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationSetData.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTexture.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "tests/frontend/MenuFixture.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWGameSection;

namespace {

class Loading : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    LoadFrontEndTexts();
    app->LoadCursor();
  }
  static std::string BackgroundOf(const LoadingScreen& s) {
    const GWTexture* t =
        s.background && s.background->material ? s.background->material->textures[0] : nullptr;
    return t ? t->fileName : "";
  }
  static bool Hidden(const GWNode* n) { return !n || (n->nodeFlags & GW_NODE_HIDDEN); }
  // Does what the next frame's switch would with the loading screen the switch left.
  void CarryOutSwitch(LoadingScreen* screen) {
    EXPECT_TRUE(app->switchPending);
    EXPECT_EQ(app->previousSection, screen);
    EXPECT_TRUE(app->deleteOld);
    app->switchPending = 0;
    app->deleteOld = 0;
    app->previousSection = nullptr;
    delete screen;
  }
  // The end of an animation set as the set reports it.
  static void End(LoadingScreen& s, GWAnimationSet* set, uint32_t time = 5000) {
    ASSERT_NE(set, nullptr);
    s.OnAnimationNotify(time - 500, time, 3, set);
  }
};

bool IsTip(const std::string& text) { return text.compare(0, 5, "Tip: ") == 0; }

// A section whose loading fails: it never marks itself loaded.
class Unloadable : public GWGameSection {
 public:
  explicit Unloadable(bool* deleted) : GWGameSection("UNLOADABLE", 8), deleted_(deleted) {}
  ~Unloadable() override { *deleted_ = true; }
  void Load() override {}
  bool Update() override { return false; }
  void Render() override {}

 private:
  bool* deleted_;
};

}  // namespace

TEST(LoadingTips, TheDrawPicksTheTip) {
  const struct {
    uint32_t draw, tip;
  } cases[] = {{0, 0x20087},  {25, 0x20087}, {26, 0x20086}, {50, 0x20086},
               {51, 0x20085}, {75, 0x20085}, {76, 0x20084}, {100, 0x20084}};
  for (const auto& c : cases) EXPECT_EQ(LoadingScreen::TipFor(c.draw), c.tip) << c.draw;
}

TEST_F(Loading, AMissionShowsItsPictureTitleBriefingAndTrack) {
  struct Case {
    uint32_t level;
    const char* background;
    const char* title;
    const char* briefing;
    const char* track;
  };
  const Case cases[] = {
      {1, "FE_LoadingTraining.png", "Tutorial", "A quiet stretch of trench", "Briefing_Music.flac"},
      {2, "FE_LoadingPuddingLane.png", "The Battle of Pudding Lane", "The enemy holds the ruins",
       "Briefing_Music.flac"},
      // Levels 10 and 11 share their picture; the add-on missions share the resume look's.
      {10, "FE_LoadingStorm.png", "The Second Dream", "The dream returns", "Briefing_Dark_Music.flac"},
      {11, "FE_LoadingStorm.png", "The Thunder Speaks", "A storm breaks", "Briefing_Dark_Music.flac"},
      {17, "FE_LoadingChapel.png", "The Sacrifice", "The last rite", "Briefing_Dark_Music.flac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    app->SetLevel(c.level);
    LoadingScreen screen(NewBattleSection(c.level), nullptr);
    ASSERT_NE(app->cursor, nullptr);
    EXPECT_TRUE(Hidden(app->cursor));
    screen.Load();
    EXPECT_EQ(screen.name, "FE_LOADING");
    EXPECT_TRUE(screen.missionLook);
    EXPECT_EQ(BackgroundOf(screen), c.background);
    EXPECT_STREQ(TextOf(screen.titleText), c.title);
    EXPECT_EQ(std::string(TextOf(screen.missionText)).find(c.briefing), 0u) << TextOf(screen.missionText);
    EXPECT_FALSE(screen.missionText->panelFlags & GW_PANEL_CENTRED);
    ASSERT_NE(screen.loadingMusic, nullptr);
    EXPECT_TRUE(screen.loadingMusic->isStream);
    EXPECT_EQ(GWAudio::GetInstance()->FindSound(c.track), screen.loadingMusic);
    // The tick waits for the mission to load.
    EXPECT_TRUE(IsPickable(screen.tickButton, 0));
    EXPECT_TRUE(Hidden(screen.tickButton));
    EXPECT_TRUE(Hidden(GWNode::AsNode(screen.tickButton->firstChild)));
    // The front-end texts make way for the loading ones.
    EXPECT_TRUE(GlimmerwickFramework::GWTextDatabase::GetInstance()->keys[0].empty());
  }
}

TEST_F(Loading, ResumingOrALevelOutsideTheCampaignsShowsTheResumeLookWithATip) {
  struct Case {
    const char* name;
    uint32_t level;
    bool withSection;
  };
  const Case cases[] = {{"a save to resume, level 2 set", 2, false},
                        {"a section of level 0", 0, true},
                        {"a section of level 18", 18, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app->levelId = c.level;
    LoadingScreen screen(c.withSection ? new Level() : nullptr, c.withSection ? nullptr : "lastTurn.data");
    screen.Load();
    EXPECT_FALSE(screen.missionLook);
    EXPECT_EQ(BackgroundOf(screen), "FE_LoadingChapel.png");
    EXPECT_STREQ(TextOf(screen.titleText), "Resume Campaign");
    EXPECT_TRUE(IsTip(TextOf(screen.missionText))) << TextOf(screen.missionText);
    EXPECT_EQ(screen.missionText->panelFlags & (GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE),
              GW_PANEL_CENTRED | GW_PANEL_VERTICAL_CENTRE);
    EXPECT_EQ(GWAudio::GetInstance()->FindSound("Briefing_Music.flac"), screen.loadingMusic);
  }
  // The tip comes from the game's generator: the same seed, the same tip.
  std::string tips[2];
  for (std::string& tip : tips) {
    GlimmerwickFramework::GWSeedRand(99);
    LoadingScreen screen(nullptr, "levelStart.data");
    screen.Load();
    tip = TextOf(screen.missionText);
  }
  EXPECT_EQ(tips[0], tips[1]);
}

TEST_F(Loading, TheSaveNameIsKeptToThirtyOneCharacters) {
  const std::string longName(40, 'a');
  LoadingScreen screen(nullptr, longName.c_str());
  EXPECT_EQ(std::strlen(screen.saveName), 31u);
  EXPECT_EQ(std::string(screen.saveName), longName.substr(0, 31));
  LoadingScreen none(new Level(), nullptr);
  EXPECT_EQ(none.saveName[0], '\0');
}

TEST_F(Loading, TheAppearanceLoadsTheBattleAndTheTickSwitchesToIt) {
  app->PlayMenuMusic();
  ASSERT_NE(app->menuMusic, nullptr);
  app->SetLevel(2);
  Level* battle = NewBattleSection(2);
  LoadingScreen* screen = new LoadingScreen(battle, nullptr);
  app->currentSection = screen;
  screen->Load();
  EXPECT_FALSE(battle->flags & GWGameSection::kFlagLoaded);

  // Escape does nothing and a click before the tick is shown picks nothing.
  PressKey(GlimmerwickFramework::GW_KEY_ESCAPE);
  EXPECT_FALSE(screen->Update());
  EXPECT_EQ(screen->nextSection, battle);

  End(*screen, screen->appearAnimation, 4000);
  EXPECT_EQ(app->menuMusic, nullptr);
  EXPECT_TRUE(battle->flags & GWGameSection::kFlagBegun);
  EXPECT_TRUE(battle->flags & GWGameSection::kFlagLoaded);
  EXPECT_FALSE(Hidden(screen->tickButton));
  EXPECT_FALSE(Hidden(GWNode::AsNode(screen->tickButton->firstChild)));
  EXPECT_FALSE(Hidden(app->cursor));
  EXPECT_EQ(screen->nextSection, battle);

  screen->SetActive(true);
  screen->Confirm();
  EXPECT_FALSE(screen->IsActive());
  // The battle's clock stopped while it waited behind the briefing; the switch lets it
  // run on from where it stopped.
  battle->frameClock.Tick(4100);
  battle->frameClock.Pause();
  const uint32_t stoppedAt = battle->frameClock.now;
  battle->frameClock.Tick(9100);
  End(*screen, screen->leaveAnimation, 9100);
  EXPECT_EQ(screen->nextSection, nullptr);
  EXPECT_EQ(app->currentSection, battle);
  EXPECT_FALSE(battle->frameClock.paused);
  battle->frameClock.Tick(9200);
  EXPECT_EQ(battle->frameClock.now, stoppedAt + 100);
  // The switch deletes the loading screen; the battle belongs to the application.
  CarryOutSwitch(screen);
  EXPECT_EQ(app->currentSection, battle);
  EXPECT_EQ(app->currentLevel, battle);
}

TEST_F(Loading, ABattleWhoseClockRunsIsSwitchedToAsItIs) {
  app->SetLevel(2);
  Level* battle = NewBattleSection(2);
  LoadingScreen* screen = new LoadingScreen(battle, nullptr);
  app->currentSection = screen;
  screen->Load();
  End(*screen, screen->appearAnimation, 4000);
  // A battle's Load stops its clock (its interface may start it again); this one runs.
  if (battle->frameClock.paused) battle->frameClock.Resume();
  battle->frameClock.Tick(4500);
  const GlimmerwickGfx::GWFrameClock before = battle->frameClock;
  End(*screen, screen->leaveAnimation, 6000);
  EXPECT_EQ(app->currentSection, battle);
  EXPECT_EQ(battle->frameClock.pausedOffset, before.pausedOffset);
  EXPECT_EQ(battle->frameClock.now, before.now);
  CarryOutSwitch(screen);
}

TEST_F(Loading, NothingToLoadLeadsBackToTheMainMenu) {
  struct Case {
    const char* name;
    bool unloadable;
  };
  for (const Case& c : {Case{"an unreadable save", false}, Case{"a section that cannot load", true}}) {
    SCOPED_TRACE(c.name);
    bool deleted = false;
    LoadingScreen* screen = new LoadingScreen(c.unloadable ? new Unloadable(&deleted) : nullptr,
                                              c.unloadable ? nullptr : "lastTurn.data");
    app->currentSection = screen;
    screen->Load();
    End(*screen, screen->appearAnimation);
    EXPECT_EQ(deleted, c.unloadable);
    // No tick to press: the screen leaves at once for a new main menu.
    EXPECT_TRUE(Hidden(screen->tickButton));
    ASSERT_NE(dynamic_cast<FrontEnd*>(screen->nextSection), nullptr);
    GWGameSection* menu = screen->nextSection;
    End(*screen, screen->leaveAnimation, 7000);
    EXPECT_EQ(app->currentSection, menu);
    CarryOutSwitch(screen);
    app->currentSection = nullptr;
    delete menu;
  }
}

TEST_F(Loading, ASaveIsResumedBehindTheTipAndADamagedOneLeadsBackWithItsBox) {
  // A save taken on the difficulty screen, then the campaign changed.
  app->SetLevel(3);
  app->counters.money = 77;
  LevelDiff taken;
  app->currentSection = &taken;
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  app->currentSection = nullptr;
  app->SetLevel(9);
  app->counters.money = 0;

  LoadingScreen* screen = new LoadingScreen(nullptr, "lastTurn.data");
  app->currentSection = screen;
  screen->Load();
  EXPECT_FALSE(screen->missionLook);
  End(*screen, screen->appearAnimation);
  auto* resumed = dynamic_cast<LevelDiff*>(screen->nextSection);
  ASSERT_NE(resumed, nullptr);
  EXPECT_TRUE(resumed->flags & GWGameSection::kFlagLoaded);
  EXPECT_EQ(app->levelId, 3u);
  EXPECT_EQ(app->counters.money, 77u);
  EXPECT_FALSE(Hidden(screen->tickButton));
  End(*screen, screen->leaveAnimation, 7000);
  EXPECT_EQ(app->currentSection, resumed);
  CarryOutSwitch(screen);
  app->currentSection = nullptr;
  delete resumed;

  // A save cut short: the reader says so in its box, and the way on is the main menu.
  std::ofstream(saves + "/lastObjective.data", std::ios::binary) << "Duskcall";
  const size_t boxes = GlimmerwickPlatform::GWMessageBoxCount();
  LoadingScreen* damaged = new LoadingScreen(nullptr, "lastObjective.data");
  app->currentSection = damaged;
  damaged->Load();
  End(*damaged, damaged->appearAnimation);
  EXPECT_NE(dynamic_cast<FrontEnd*>(damaged->nextSection), nullptr);
  const auto shown = GlimmerwickPlatform::GWMessageBoxesSince(boxes);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Warning");
  EXPECT_EQ(app->levelId, 3u);
  app->currentSection = nullptr;
  delete damaged;
}

TEST_F(Loading, EachFadeStepTakesTheMusicDownByTheShareStillToRun) {
  app->PlayMenuMusic();
  LoadingScreen screen(new Level(), nullptr);
  screen.Load();
  ASSERT_NE(screen.loadingMusic, nullptr);
  GWAnimation* fade = screen.leaveAnimation->GetEntry(0)->animation;
  const uint32_t length = fade->GetLength();
  ASSERT_GT(length, 0u);
  // Two steps at a quarter and at half: the volume falls to 3/4, then to 3/4 x 1/2.
  fade->position = static_cast<int32_t>(length / 4);
  screen.OnAnimationNotify(0, 0, 1, screen.leaveAnimation);
  EXPECT_NEAR(screen.loadingMusic->volume, 0.75f, 1e-4);
  fade->position = static_cast<int32_t>(length / 2);
  screen.OnAnimationNotify(0, 0, 1, screen.leaveAnimation);
  EXPECT_NEAR(screen.loadingMusic->volume, 0.375f, 1e-4);
  // At the end the volume stays as it was.
  fade->position = static_cast<int32_t>(length);
  screen.OnAnimationNotify(0, 0, 1, screen.leaveAnimation);
  EXPECT_NEAR(screen.loadingMusic->volume, 0.375f, 1e-4);

  GWAnimation* appear = screen.appearAnimation->GetEntry(0)->animation;
  appear->position = static_cast<int32_t>(length / 2);
  screen.OnAnimationNotify(0, 0, 1, screen.appearAnimation);
  EXPECT_NEAR(app->menuMusic->volume, 0.5f, 1e-4);
}

TEST_F(Loading, UnloadLetsGoOfTheTrackAndTheLoadingTexts) {
  LoadingScreen screen(new Level(), nullptr);
  screen.Load();
  const size_t sounds = GWAudio::GetInstance()->sounds.size();
  screen.Unload();
  EXPECT_EQ(screen.loadingMusic, nullptr);
  EXPECT_EQ(GWAudio::GetInstance()->sounds.size(), sounds - 1);
  EXPECT_TRUE(GlimmerwickFramework::GWTextDatabase::GetInstance()->keys[3].empty());
}

// The level's start dialog in the interface: it starts when the interface has faded in
// (when it has lines), each confirmed line gives way to the next with the battle standing
// still, and the last one lets the battle go on with the speakers turned to the field.
#include <gtest/gtest.h>

#include "game/battle/AICutScene.h"
#include "tests/battle/HUDFixtures.h"

using namespace Vulmoth;

namespace {

class StartDialog : public HUDTest::HUDBattle {
 protected:
  void AppearEnds() { hud->OnAnimationNotify(0, hud->frameClock.now, 3, hud->fadeAppear); }
  void Line(Character* speaker, int32_t textId) {
    AICutSceneStep step;
    step.portraitType = speaker->unitTypeId;
    step.speaker = speaker;
    step.textId = textId;
    level->startDialog.steps.push_back(step);
  }
};

}  // namespace

TEST_F(StartDialog, StartsWhenTheBattleHasAppearedAndEndsWithItsLastLine) {
  Character* captain = Add(1, 1, 1);
  Character* sapper = Add(13, 2, 1);
  Line(captain, 0x10400);
  Line(sapper, 0x10401);
  ASSERT_NE(hud->fadeAppear, nullptr);
  AppearEnds();
  EXPECT_EQ(level->runningCutScene, &level->startDialog);
  EXPECT_EQ(level->battleActive, 0);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeCutScene);
  // The two speakers face each other while they talk.
  EXPECT_NE(captain->targetYaw, sapper->targetYaw);

  ASSERT_NE(hud->confirmButton, nullptr);
  ClickOn(hud->confirmButton);
  EXPECT_EQ(level->startDialog.steps.size(), 1u);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeCutScene);
  EXPECT_EQ(level->battleActive, 0);
  EXPECT_EQ(level->startDialog.finished, 0);

  ClickOn(hud->confirmButton);
  EXPECT_TRUE(level->startDialog.steps.empty());
  EXPECT_EQ(level->startDialog.finished, 1);
  EXPECT_EQ(level->battleActive, 1);
  EXPECT_EQ(hud->mode, LevelCharacterHUD::kModeNone);
}

TEST_F(StartDialog, ALevelWithoutAStartDialogRunsNone) {
  Add(1, 1, 1);
  AppearEnds();
  EXPECT_EQ(level->runningCutScene, nullptr);
  EXPECT_EQ(level->battleActive, 1);
}

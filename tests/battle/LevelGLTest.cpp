// Level 2 of the sample data loaded under the virtual display and drawn from its own
// camera: the land fills the view, and each squad member stands on its slot where the
// camera sees it (a picking pass at its chest finds its colour). The frame is written to
// the build folder as Level2FromItsCamera.png.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/Level.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

namespace {
using LevelGL = BattleTest::BattleGL;
}  // namespace

TEST_F(LevelGL, LevelTwoFromItsCameraWithItsSquadOnTheirSlots) {
  level = LevelTest::LoadLevel(*data->app, 2, "LevelTheBattleOfPuddingLane.json");
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  DrawFromItsCameraWithTheSquadOnItsSlots(std::string(GW_TEST_BINARY_DIR) + "/Level2FromItsCamera.png");
  EXPECT_EQ(level->players.count, 3u);
}

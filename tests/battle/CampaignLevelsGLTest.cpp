// Each level of the campaigns beyond the first two, loaded under the virtual display and
// drawn from its own camera: the land fills the middle of the view, and every squad
// member stands on its slot where the camera sees it (a picking pass at its chest finds
// its colour). The frames go to the build folder as campaign_levels/Level<N>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

namespace {
using CampaignLevelsGL = BattleTest::BattleGL;
}  // namespace

TEST_F(CampaignLevelsGL, EachLevelFromItsCameraWithItsSquadOnTheirSlots) {
  const std::string dir = std::string(GW_TEST_BINARY_DIR) + "/campaign_levels";
  std::filesystem::create_directories(dir);
  for (uint32_t id : {3u, 4u, 5u, 7u, 8u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 17u}) {
    SCOPED_TRACE("level " + std::to_string(id));
    level = LevelTest::LoadLevel(*data->app, id, Vulmoth::LevelFileFor(id));
    ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
    DrawFromItsCameraWithTheSquadOnItsSlots(dir + "/Level" + std::to_string(id) + ".png");
    EXPECT_GT(level->players.count, 0u);
    r->currentCamera = nullptr;
    level.reset();
  }
}

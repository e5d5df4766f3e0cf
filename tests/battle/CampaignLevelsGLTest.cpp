// Each level of the campaigns beyond the first two, loaded under the virtual display and
// drawn from its own camera: the land fills the middle of the view, and every squad
// member stands on its slot where the camera sees it (a picking pass at its chest finds
// its colour). The frames go to the build folder as campaign_levels/Level<N>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;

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
    camera = level->camera;
    ASSERT_NE(camera, nullptr);
    r->currentCamera = camera;
    GWFrameClock clock;
    clock.now = 500;
    GWCamera::UpdateViewMatrix(camera);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
    r->Window()->SaveFrame(dir + "/Level" + std::to_string(id) + ".png");

    const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
    const GLTest::Colour middle = At(width / 2, height / 2);
    EXPECT_GT(std::abs(middle.r - grey) + std::abs(middle.g - grey) + std::abs(middle.b - grey), 20)
        << "no land in the middle of the view";

    ASSERT_GT(level->players.count, 0u);
    for (GWList::Node* n = level->players.head; n; n = n->next) {
      auto* unit = static_cast<Character*>(n->element);
      SCOPED_TRACE(unit->GetName());
      ASSERT_NE(unit->tile, nullptr);
      EXPECT_NE(unit->tile->playerSlot & 0xFF, 0);
      float x, y;
      Chest(unit, x, y);
      EXPECT_GT(x, 0.0f);
      EXPECT_LT(x, static_cast<float>(width));
      EXPECT_GT(y, 0.0f);
      EXPECT_LT(y, static_cast<float>(height));
      PickAt(x, y, [&] { EXPECT_TRUE(Picked(unit)); });
    }
    r->currentCamera = nullptr;
    level.reset();
  }
}

// Level 2 of the sample data loaded under the virtual display and drawn from its own
// camera: the land fills the view, and each squad member stands on its slot where the
// camera sees it (a picking pass at its chest finds its colour). The frame is written to
// the build folder as Level2FromItsCamera.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;

namespace {
using LevelGL = BattleTest::BattleGL;
}  // namespace

TEST_F(LevelGL, LevelTwoFromItsCameraWithItsSquadOnTheirSlots) {
  level = LevelTest::LoadLevel(*data->app, 2, "LevelTheBattleOfPuddingLane.json");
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
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/Level2FromItsCamera.png");

  // The land, not the background, in the middle of the view.
  const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
  const GLTest::Colour middle = At(width / 2, height / 2);
  EXPECT_GT(std::abs(middle.r - grey) + std::abs(middle.g - grey) + std::abs(middle.b - grey), 20);

  ASSERT_EQ(level->players.count, 3u);
  for (GWList::Node* n = level->players.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    SCOPED_TRACE(unit->GetName());
    ASSERT_NE(unit->tile, nullptr);
    EXPECT_NE(unit->tile->playerSlot & 0xFF, 0);  // on a squad slot
    float x, y;
    Chest(unit, x, y);
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, static_cast<float>(width));
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, static_cast<float>(height));
    PickAt(x, y, [&] { EXPECT_TRUE(Picked(unit)); });
  }
}

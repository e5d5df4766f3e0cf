// Level 6 of the sample data under the virtual display, drawn from its own camera: the
// crypt's door seen open, shut as the second objective begins and open again when it is
// done, and the cultist officer its spawner brings out after the first turn, with his
// message running. The frames are written to the build folder (Level6DoorOpen.png,
// Level6DoorShut.png, Level6DoorOpenAgain.png, Level6OfficerSpawned.png).
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"
#include "tests/battle/BattleGLFixture.h"
#include "tests/battle/LevelFixtures.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;
using Vulmoth::Objective;

namespace {

class EventsGL : public BattleTest::BattleGL {
 protected:
  void LoadLevelSix() {
    level = LevelTest::LoadLevel(*data->app, 6, "LevelBuryingTheDead.json");
    ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
    camera = level->camera;
    ASSERT_NE(camera, nullptr);
    r->currentCamera = camera;
    GWCamera::UpdateViewMatrix(camera);
  }
  // The scene `ms` after the Level clock's time, drawn and written to the build folder.
  void Draw(uint32_t ms, const char* picture) {
    GWFrameClock clock;
    clock.now = level->frameClock.now + ms;
    // The world matrices follow the animations one update late.
    level->scene.Update(&clock);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
    r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/" + picture);
  }
  // The colour where the door stands when it is shut.
  GLTest::Colour Doorway() {
    float x, y;
    Screen(GWVector3(216.0f, -30.0f, 30.0f), x, y);
    return At(static_cast<int>(x), static_cast<int>(y));
  }
  Objective* ObjectiveOf(uint32_t index) {
    for (auto* n = level->objectives.head; n; n = n->next)
      if (static_cast<Objective*>(n->element)->index == index) return static_cast<Objective*>(n->element);
    return nullptr;
  }
};

int Distance(const GLTest::Colour& a, const GLTest::Colour& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

}  // namespace

TEST_F(EventsGL, LevelSixsDoorShutsWithItsSecondObjectiveAndOpensWhenItIsDone) {
  LoadLevelSix();
  Draw(0, "Level6DoorOpen.png");
  const GLTest::Colour open = Doorway();

  level->SetCurrentObjective(ObjectiveOf(2));
  ASSERT_EQ(level->runningCutScene, &level->cameraAnimation);
  level->frameClock.now = 1000;
  level->cameraAnimation.Update(level->frameClock);
  Draw(1600, "Level6DoorShut.png");
  EXPECT_EQ(level->cameraAnimation.finished, 1);
  const GLTest::Colour shut = Doorway();
  EXPECT_GT(Distance(open, shut), 30);

  level->frameClock.now = 4000;
  level->OnObjectiveComplete(ObjectiveOf(2));
  Draw(1600, "Level6DoorOpenAgain.png");
  EXPECT_LT(Distance(open, Doorway()), 10);
}

TEST_F(EventsGL, LevelSixsOfficerComesOutAfterTheFirstTurnWithHisMessage) {
  LoadLevelSix();
  ASSERT_EQ(level->enemies.count, 0u);
  level->UpdateSpawners();  // the end of the squad's first turn
  ASSERT_EQ(level->enemies.count, 1u);
  auto* officer = static_cast<Character*>(level->enemies.head->element);
  EXPECT_EQ(officer->unitTypeId, 20);
  EXPECT_EQ(officer->tile, level->grid.GetTile(2, 9));
  ASSERT_NE(level->runningCutScene, nullptr);
  EXPECT_EQ(level->runningCutScene->running, 1);
  EXPECT_EQ(level->battleActive, 0);
  Draw(0, "Level6OfficerSpawned.png");
  float x, y;
  Chest(officer, x, y);
  PickAt(x, y, [&] { EXPECT_TRUE(Picked(officer)); });
}

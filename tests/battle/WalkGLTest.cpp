// A squad member spawned on a small battlefield under the virtual display walks three
// tiles along its searched path and then shoots at an enemy soldier: pictures before and
// after the walk (WalkBefore.png, WalkAfter.png in the build folder) show it on its first
// tile and then on its new one, and the shot is decided when its attack animation ends.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/units/Weapon.h"
#include "tests/battle/BattleFixtures.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;

namespace {

constexpr float kGrey = 0.25f;

class WalkGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    if (!Open(1024, 600, kGrey)) GTEST_SKIP() << "no display";
    data = std::make_unique<BattleTest::SampleApp>();
    ASSERT_TRUE(data->loaded);
    level = BattleTest::GridLevel(8, 4, r);
    level->grid.LinkNeighbours();
    camera = Keep(new GWCamera());
    camera->aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
    camera->nearPlane = 1.0f;
    camera->farPlane = 2000.0f;
    camera->UpdateProjection();
    const float* first = level->tiles[0].position;
    const float* last = level->tiles[level->grid.count - 1].position;
    const GWVector3 centre((first[0] + last[0]) / 2, (first[1] + last[1]) / 2, 10);
    GWNode::LookAt(camera, GWVector3(centre.x, centre.y - 300, 260), centre, GWVector3(0, 0, 1));
    r->currentCamera = camera;
    level->scene.camera = camera;
  }
  void TearDown() override {
    level.reset();
    if (r) r->currentCamera = nullptr;
    GLFrameTest::TearDown();
    data.reset();
  }
  Character* Place(const char* name, int x, int y) {
    Character* unit = level->SpawnCharacter(&level->tiles[y * level->width + x], name);
    if (unit) level->scene.AddNodeTree(unit->rootModel);
    return unit;
  }
  void Frame() {
    GWFrameClock clock;
    GWCamera::UpdateViewMatrix(camera);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
  }
  // How far from the background the pixel at the tile's centre, 25 above the ground, is.
  int Shown(const Vulmoth::LevelTile* tile) const {
    GWVector3 s;
    GWCamera::WorldToScreen(camera, GWVector3(tile->position[0], tile->position[1], 25.0f), s);
    const GLTest::Colour at = At(static_cast<int>(r->viewportOffsetX + s.x),
                                 static_cast<int>(r->viewportOffsetY + static_cast<float>(r->viewportHeight) + s.z));
    const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
    return std::abs(at.r - grey) + std::abs(at.g - grey) + std::abs(at.b - grey);
  }

  std::unique_ptr<BattleTest::SampleApp> data;
  BattleTest::RecordedClasses classes;
  std::unique_ptr<Vulmoth::Level> level;
  GWCamera* camera = nullptr;
};

}  // namespace

TEST_F(WalkGL, ASquadMemberWalksThreeTilesAndShoots) {
  Character* soldier = Place("British Soldier", 1, 2);
  Character* enemy = Place("German Soldier", 6, 2);
  ASSERT_TRUE(soldier && enemy);
  Vulmoth::LevelTile* start = soldier->tile;
  Vulmoth::LevelTile* goal = &level->tiles[2 * level->width + 4];
  soldier->AP = 12;
  Frame();
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/WalkBefore.png");
  EXPECT_GT(Shown(start), 30);
  EXPECT_LE(Shown(goal), 6);

  ASSERT_TRUE(soldier->MoveTo(goal, 0, 0.0f));
  GWFrameClock clock;
  clock.frameSeconds = 1.0f / 30.0f;
  int frames = 0;
  while (!Character::UpdateMovement(soldier, clock) && frames < 1000) ++frames;
  EXPECT_LT(frames, 1000);
  EXPECT_EQ(soldier->tile, goal);
  EXPECT_EQ(soldier->AP, 9);
  Frame();
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/WalkAfter.png");
  EXPECT_GT(Shown(goal), 30);
  EXPECT_LE(Shown(start), 6);

  // The shot: decided when the attack animation reports its end, and not before.
  const Vulmoth::Weapon* rifle = soldier->CurrentWeapon();
  ASSERT_NE(rifle, nullptr);
  soldier->aimBonus = 99;
  const uint8_t hp = enemy->HP;
  ASSERT_TRUE(soldier->Attack(enemy, rifle->APcost, static_cast<float>(Character::TileDistance(soldier, enemy))));
  Character::UpdateMovement(soldier, clock);
  EXPECT_EQ(enemy->HP, hp);
  // The recording class chooses no clips: the state is the one its class would play.
  soldier->animState = Vulmoth::kAnimAttack;
  soldier->OnAnimationNotify(0, 900, 3, nullptr);
  EXPECT_LT(enemy->HP, hp);
}

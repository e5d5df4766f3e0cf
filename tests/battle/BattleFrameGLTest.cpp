// The battle's picks under the virtual display: every corner tile of a small grid is found
// under the pointer, tile (0, 0) too, and none when the sample pixel is off the floor; a
// squad member and an enemy are found by their body colours with the selection rules; a
// first click on a tile shows the route, a second walks the selected unit there. The
// picture of the route is written to the build folder as BattleFrameRoute.png.
#include <gtest/gtest.h>

#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/LevelCharacterHUD.h"
#include "tests/battle/BattleGLFixture.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;
using Vulmoth::LevelTile;

namespace {

class BattleFrameGL : public BattleTest::BattleGL {
 protected:
  void SetUp() override {
    BattleGL::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    level = BattleTest::GridLevel(6, 4, r);
    // The battle's own camera, above the middle of the grid.
    camera = static_cast<GWCamera*>(level->loader.CreateAsset("Game_Camera", GW_TYPE_CAMERA, false, nullptr));
    ASSERT_NE(camera, nullptr);
    OverGrid(250, 300, 0, 0, camera);
    GWCamera::UpdateViewMatrix(camera);
    level->camera = camera;
    level->scene.camera = camera;
  }
  // The pointer over a world point.
  void PointAt(const GWVector3& p) { Screen(p, level->pointerPosition[0], level->pointerPosition[1]); }
  void PointAt(const LevelTile* t) { PointAt(GWVector3(t->position[0], t->position[1], t->position[2])); }
  Character* Place(const char* name, int x, int y) {
    Character* unit = level->SpawnCharacter(&level->tiles[y * level->width + x], name);
    if (unit) level->scene.AddNodeTree(unit->rootModel);
    return unit;
  }
  // The scene queued as a frame would queue it, for the unit pick.
  void Queue() {
    GWFrameClock clock;
    r->currentCamera = camera;
    level->scene.Update(&clock);
  }

  BattleTest::RecordedClasses classes;
};

}  // namespace

TEST_F(BattleFrameGL, EveryCornerTileIsPickedAndNothingOffTheFloor) {
  for (const auto& c :
       {std::pair{0, 0}, std::pair{5, 0}, std::pair{0, 3}, std::pair{5, 3}, std::pair{2, 1}}) {
    SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
    const LevelTile* want = level->grid.GetTile(c.first, c.second);
    PointAt(want);
    EXPECT_EQ(level->PickTileUnderCursor(), want);
  }
  // The sample pixel lies four pixels left of the pointer: with the pointer just inside the
  // floor's left edge it falls outside, and no tile is picked although most of the block
  // is on the floor.
  const LevelTile* edge = level->grid.GetTile(0, 1);
  PointAt(GWVector3(edge->position[0] - 24.0f, edge->position[1], 0.0f));
  level->pointerPosition[0] += 2.0f;
  EXPECT_EQ(level->PickTileUnderCursor(), nullptr);
  level->pointerPosition[0] += 6.0f;
  EXPECT_EQ(level->PickTileUnderCursor(), edge);
  // Far off the grid.
  level->pointerPosition[0] = 5.0f;
  level->pointerPosition[1] = 590.0f;
  EXPECT_EQ(level->PickTileUnderCursor(), nullptr);
}

TEST_F(BattleFrameGL, UnitsArePickedByTheirBodiesWithTheSelectionRules) {
  Character* squad = Place("British Soldier", 1, 2);
  Character* enemy = Place("German Soldier", 4, 1);
  ASSERT_TRUE(squad && enemy);
  Queue();
  const struct {
    const char* what;
    Character* unit;
    uint32_t flags;
    bool any;
    Character* picked;
  } cases[] = {
      {"a squad member", squad, 0, false, squad},
      {"an enemy", enemy, 0, false, enemy},
      {"a squad member done for the turn", squad, Character::kFlagTurnDone, false, nullptr},
      {"the same, for an item", squad, Character::kFlagTurnDone, true, squad},
      // An objective's exit holds the units that reached it.
      {"a squad member who has left", squad, Character::kFlagOutOfPlay | Character::kFlagAtObjective, true,
       nullptr},
      {"a squad member held, for an item", squad, Character::kFlagAtObjective, true, squad},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.unit->flags = c.flags;
    PointAt(GWVector3(c.unit->tile->position[0], c.unit->tile->position[1], 25.0f));
    EXPECT_EQ(level->PickCharacterUnderCursor(c.any), c.picked);
    c.unit->flags = 0;
  }
  // Between the units, no one.
  PointAt(GWVector3(level->tiles[0].position[0], level->tiles[0].position[1], 0.0f));
  EXPECT_EQ(level->PickCharacterUnderCursor(true), nullptr);
  // The renderer keeps the battle's camera until the battle goes.
  r->currentCamera = nullptr;
  level->PickCharacterUnderCursor(false);
  EXPECT_EQ(r->currentCamera, camera);
  level.reset();
  EXPECT_EQ(r->currentCamera, nullptr);
}

TEST_F(BattleFrameGL, TwoClicksOnATileWalkTheSelectedUnitThere) {
  Character* unit = Place("British Soldier", 0, 1);
  ASSERT_NE(unit, nullptr);
  // The route as a frame draws it.
  level->routeModel = static_cast<GWTriangleModel*>(
      level->loader.CreateAsset("RouteMod", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  level->routeMaterial = Flat(0.9f, 0.8f, 0.1f);
  level->routeMaterial->AddRef();  // the Level releases its route material
  level->routeModel->nodeFlags |= GW_NODE_HIDDEN;
  level->scene.AddNodeTree(level->routeModel);
  level->turnQueue = {unit};
  level->hud->SelectCharacter(unit, true);
  LevelTile* goal = level->grid.GetTile(4, 2);

  PointAt(goal);
  EXPECT_TRUE(level->OnTileClicked());
  EXPECT_EQ(level->firstClickedTile, goal);
  EXPECT_FALSE(level->routeModel->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_EQ(unit->currentAction, nullptr);
  Queue();
  Clear(0.25f);
  r->currentCamera = camera;
  r->Begin3D();
  level->scene.Render();
  r->Window()->SaveFrame(std::string(GW_TEST_BINARY_DIR) + "/BattleFrameRoute.png");
  // The route is drawn over the tile between the unit and its goal.
  const LevelTile* between = level->grid.GetTile(2, 2);
  PointAt(between);
  const GLTest::Colour on =
      At(static_cast<int>(level->pointerPosition[0]), static_cast<int>(level->pointerPosition[1]));
  EXPECT_COLOUR_NEAR(on, 230, 204, 26, 3);

  PointAt(goal);
  EXPECT_TRUE(level->OnTileClicked());
  ASSERT_NE(unit->currentAction, nullptr);
  EXPECT_EQ(unit->currentAction->targetTile, goal);
  EXPECT_TRUE(level->routeModel->nodeFlags & GW_NODE_HIDDEN);
}

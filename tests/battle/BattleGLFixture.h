// The fixture of the battle tests that draw under the virtual display: a window over the
// sample data, a Level the test makes, seen through a camera the test gives, with a
// unit's chest found on screen and picked in its colour.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"
#include "tests/battle/BattleFixtures.h"
#include "tests/support/GLFrameTest.h"

namespace BattleTest {

// The nearest of `others` to the unit, in tiles.
inline uint32_t NearestDistance(const Vulmoth::Character* unit, const std::vector<Vulmoth::Character*>& others) {
  uint32_t best = 0xFFFFFFFF;
  for (const Vulmoth::Character* other : others) best = std::min(best, Vulmoth::Character::TileDistance(unit, other));
  return best;
}

// What a unit had when its side's turn began.
struct TurnStart {
  Vulmoth::LevelTile* tile;
  uint8_t ap;
  uint32_t distance;  // to the nearest opponent
};

// A side's turn begun as the battle's turn controller begins it (the tests stand in for
// it): that side to move, each of its units' turns started, the first of its chain queued.
inline std::vector<TurnStart> BeginSideTurn(Vulmoth::Level& level, uint8_t side,
                                            const std::vector<Vulmoth::Character*>& units,
                                            const std::vector<Vulmoth::Character*>& opponents) {
  std::vector<TurnStart> begun;
  level.sideToMove = side;
  for (Vulmoth::Character* unit : units) {
    unit->StartTurn();
    begun.push_back({unit->tile, unit->AP, NearestDistance(unit, opponents)});
  }
  if (!units.empty()) level.RequeueCharacter(units.front());
  return begun;
}

class BattleGL : public GLTest::GLFrameTest {
 protected:
  static constexpr float kGrey = 0.25f;

  // The window, and the sample data with a "Json" folder of the test's own when given.
  void SetUp() override {
    if (!Open(1024, 600, kGrey)) GTEST_SKIP() << "no display";
    data = std::make_unique<SampleApp>(JsonFolder());
    ASSERT_TRUE(data->loaded);
  }
  void TearDown() override {
    level.reset();
    if (r) r->currentCamera = nullptr;
    // The window goes before the application, whose end takes the renderer with it.
    GLFrameTest::TearDown();
    data.reset();
  }
  virtual std::string JsonFolder() const { return std::string(); }

  // A camera for the window, kept until the test ends, aimed at the middle of the Level's
  // grid moved `ahead` along its rows and raised `lift`, from `back` before that point
  // (on the side of the grid's first row) and `up` above the ground, in world units. A
  // camera of the caller's is aimed so instead of a new one.
  GlimmerwickGfx::GWCamera* OverGrid(float back, float up, float ahead, float lift,
                                     GlimmerwickGfx::GWCamera* c = nullptr) {
    if (!c) c = Keep(new GlimmerwickGfx::GWCamera());
    c->aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
    c->nearPlane = 1.0f;
    c->farPlane = 2000.0f;
    c->UpdateProjection();
    const float* first = level->tiles[0].position;
    const float* last = level->tiles[level->grid.count - 1].position;
    const GlimmerwickGfx::GWVector3 centre((first[0] + last[0]) / 2, (first[1] + last[1]) / 2 + ahead, lift);
    GlimmerwickGfx::GWNode::LookAt(c, GlimmerwickGfx::GWVector3(centre.x, centre.y - back, up), centre,
                                   GlimmerwickGfx::GWVector3(0, 0, 1));
    return c;
  }

  // The window pixel of a world point as the camera sees it, rows from the bottom.
  void Screen(const GlimmerwickGfx::GWVector3& p, float& x, float& y) const {
    GlimmerwickGfx::GWVector3 s;
    GlimmerwickGfx::GWCamera::WorldToScreen(camera, p, s);
    x = r->viewportOffsetX + s.x;
    y = r->viewportOffsetY + static_cast<float>(r->viewportHeight) + s.z;
  }
  // The unit's chest, as its tile puts it: 25 above the tile's centre.
  void Chest(const Vulmoth::Character* unit, float& x, float& y) const {
    Screen(GlimmerwickGfx::GWVector3(unit->tile->position[0], unit->tile->position[1], 25.0f), x, y);
  }
  // A picking pass of the Level's scene at the window pixel; `check` asks the renderer
  // which colours it read there.
  template <class Check>
  void PickAt(float x, float y, Check check) {
    r->SetPicking(true);
    ASSERT_TRUE(r->BeginPick(x, y));
    r->Begin3D();
    level->scene.Render();
    r->ReadPickPixels();
    check();
    r->EndPick();
    r->SetPicking(false);
  }
  bool Picked(const Vulmoth::Character* unit) const {
    const uint8_t* c = unit->bodyModel->pickColour;
    return r->IsColourPicked(c[0], c[1], c[2]);
  }

  // The loaded level drawn from its own camera, the frame saved as `picture`; then the
  // land (not the background) in the middle of the view, and every squad member on a
  // squad slot where the camera sees it, picked there in its colour.
  void DrawFromItsCameraWithTheSquadOnItsSlots(const std::string& picture) {
    camera = level->camera;
    ASSERT_NE(camera, nullptr);
    r->currentCamera = camera;
    GlimmerwickGfx::GWFrameClock clock;
    clock.now = 500;
    GlimmerwickGfx::GWCamera::UpdateViewMatrix(camera);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
    r->Window()->SaveFrame(picture);

    const int grey = static_cast<int>(kGrey * 255.0f + 0.5f);
    const GLTest::Colour middle = At(width / 2, height / 2);
    EXPECT_GT(std::abs(middle.r - grey) + std::abs(middle.g - grey) + std::abs(middle.b - grey), 20)
        << "no land in the middle of the view";
    for (GlimmerwickGfx::GWList::Node* n = level->players.head; n; n = n->next) {
      auto* unit = static_cast<Vulmoth::Character*>(n->element);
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

  std::unique_ptr<SampleApp> data;
  std::unique_ptr<Vulmoth::Level> level;
  GlimmerwickGfx::GWCamera* camera = nullptr;
};

}  // namespace BattleTest

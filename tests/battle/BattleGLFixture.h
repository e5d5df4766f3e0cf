// The fixture of the battle tests that draw under the virtual display: a window over the
// sample data, a Level the test makes, seen through a camera the test gives, with a
// unit's chest found on screen and picked in its colour.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"
#include "tests/battle/BattleFixtures.h"
#include "tests/support/GLFrameTest.h"

namespace BattleTest {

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

  // The camera set up for the window and looking at the middle of the Level's grid (at
  // height `z`) from `back` world units towards the squad's side and `height` above it.
  void AimAtGrid(GlimmerwickGfx::GWCamera* cam, float back, float height, float z) const {
    cam->aspect = static_cast<float>(r->viewportWidth) / static_cast<float>(r->viewportHeight);
    cam->nearPlane = 1.0f;
    cam->farPlane = 2000.0f;
    cam->UpdateProjection();
    const float* first = level->tiles[0].position;
    const float* last = level->tiles[level->grid.count - 1].position;
    const GlimmerwickGfx::GWVector3 centre((first[0] + last[0]) / 2, (first[1] + last[1]) / 2, z);
    GlimmerwickGfx::GWNode::LookAt(cam, GlimmerwickGfx::GWVector3(centre.x, centre.y - back, height), centre,
                                   GlimmerwickGfx::GWVector3(0, 0, 1));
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

  std::unique_ptr<SampleApp> data;
  std::unique_ptr<Vulmoth::Level> level;
  GlimmerwickGfx::GWCamera* camera = nullptr;
};

}  // namespace BattleTest

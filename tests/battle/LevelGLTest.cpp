// Level 2 of the sample data loaded under the virtual display and drawn from its own
// camera: the land fills the view, and each squad member stands on its slot where the
// camera sees it (a picking pass at its chest finds its colour). The frame is written to
// the build folder as Level2FromItsCamera.png.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/platform/GWWindow.h"
#include "game/battle/Level.h"
#include "game/units/Character.h"
#include "tests/battle/LevelFixtures.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;
using Vulmoth::Character;

namespace {

constexpr float kGrey = 0.25f;

class LevelGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    if (!Open(1024, 600, kGrey)) GTEST_SKIP() << "no display";
    data = std::make_unique<LevelTest::LevelData>();
    ASSERT_TRUE(data->loaded);
  }
  void TearDown() override {
    level.reset();
    if (r) r->currentCamera = nullptr;
    // The window goes before the application, whose end takes the renderer with it.
    GLFrameTest::TearDown();
    data.reset();
  }
  void Frame() {
    GWFrameClock clock;
    clock.now = 500;
    GWCamera::UpdateViewMatrix(level->camera);
    level->scene.Update(&clock);
    Clear(kGrey);
    r->Begin3D();
    level->scene.Render();
  }
  // The window pixel of a world point, rows from the bottom.
  void Screen(const GWVector3& p, float& x, float& y) const {
    GWVector3 s;
    GWCamera::WorldToScreen(level->camera, p, s);
    x = r->viewportOffsetX + s.x;
    y = r->viewportOffsetY + static_cast<float>(r->viewportHeight) + s.z;
  }

  std::unique_ptr<LevelTest::LevelData> data;
  std::unique_ptr<Vulmoth::Level> level;
};

}  // namespace

TEST_F(LevelGL, LevelTwoFromItsCameraWithItsSquadOnTheirSlots) {
  level = data->Load(2, "LevelTheBattleOfPuddingLane.json");
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  ASSERT_NE(level->camera, nullptr);
  r->currentCamera = level->camera;
  Frame();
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
    Screen(GWVector3(unit->tile->position[0], unit->tile->position[1], 25.0f), x, y);
    EXPECT_GT(x, 0.0f);
    EXPECT_LT(x, static_cast<float>(width));
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, static_cast<float>(height));
    r->SetPicking(true);
    ASSERT_TRUE(r->BeginPick(x, y));
    r->Begin3D();
    level->scene.Render();
    r->ReadPickPixels();
    const uint8_t* mine = unit->bodyModel->pickColour;
    EXPECT_TRUE(r->IsColourPicked(mine[0], mine[1], mine[2]));
    r->EndPick();
    r->SetPicking(false);
  }
}

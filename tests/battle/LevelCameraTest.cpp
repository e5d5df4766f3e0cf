// The level camera on a land box: focusing eases the camera node towards the new eye and
// target, long frames land on the goal instead of swinging past it, quarter turns orbit
// the eye about the point looked at, the zoom keeps its limits, a drag pans inside the
// land box with the view direction kept, and a shake jitters and runs out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelViewMatrix.h"
#include "game/shell/VulmothApp.h"

using GlimmerwickGfx::GWCamera;
using GlimmerwickGfx::GWVector3;
using Vulmoth::Level;

namespace {

constexpr float kPi = 3.14159265f;

float Length(const GWVector3& v) { return std::sqrt(GWVector3::Dot(v, v)); }

void ExpectNear(const GWVector3& got, const GWVector3& want, float tolerance, const char* what) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// A Level whose camera stands south of the point it looks at and above it, over a land box
// of 1000 x 1000 whose height holds the camera.
class LevelCamera : public testing::Test {
 protected:
  void SetUp() override {
    app = std::make_unique<Vulmoth::VulmothApp>();
    level = std::make_unique<Level>(2);
    level->boundsMin = GWVector3(-500.0f, -500.0f, 0.0f);
    level->boundsMax = GWVector3(500.0f, 500.0f, 600.0f);
    cam = static_cast<GWCamera*>(
        level->loader.CreateAsset("Game_Camera", GlimmerwickGfx::GW_TYPE_CAMERA, false, nullptr));
    ASSERT_NE(cam, nullptr);
    cam->SetFieldOfView(0.8f);
    GlimmerwickGfx::GWNode::LookAt(cam, GWVector3(0.0f, -300.0f, 300.0f), GWVector3(), GWVector3(0, 0, 1));
    level->InitCameraState(cam, GWVector3());
    Vulmoth::InitLevelViewMatrix();
  }
  void TearDown() override {
    level.reset();
    app.reset();
  }
  // One camera update after a frame of that many seconds.
  void Frame(float seconds) {
    level->frameClock.frameSeconds = seconds;
    level->UpdateCamera();
    GWCamera::UpdateViewMatrix(cam);
  }
  GWVector3 ViewDirection() const {
    GWVector3 d = cam->target - cam->eye;
    d.Normalise();
    return d;
  }

  std::unique_ptr<Vulmoth::VulmothApp> app;
  std::unique_ptr<Level> level;
  GWCamera* cam = nullptr;
};

}  // namespace

TEST_F(LevelCamera, InitialStateTakesTheCamerasPlaceAndFieldOfView) {
  ExpectNear(level->cameraEye, GWVector3(0.0f, -300.0f, 300.0f), 1e-3f, "eye");
  EXPECT_NEAR(level->cameraDistance, 1.1f * 300.0f * std::sqrt(2.0f), 1e-2f);
  EXPECT_FLOAT_EQ(level->zoomDefault, 0.8f);
  EXPECT_FLOAT_EQ(level->zoomTarget, 0.8f);
  EXPECT_FLOAT_EQ(level->zoomMinimum, 0.4f);
  EXPECT_FLOAT_EQ(cam->nearPlane, 1.0f);
  EXPECT_FLOAT_EQ(cam->farPlane, 2000.0f);
  EXPECT_EQ(level->orbitAngle, 0.0f);
}

TEST_F(LevelCamera, FocusWithoutApplyEasesTheNodeByBlendOfWhatRemains) {
  Frame(0.0f);
  const GWVector3 eye0 = cam->eye, target0 = cam->target;
  level->SetCameraTarget(GWVector3(100.0f, 50.0f, 0.0f), false);
  // Nothing moves before the frame.
  ExpectNear(cam->eye, eye0, 1e-4f, "eye before a frame");
  // The wished eye keeps the camera's distance along its own backward axis.
  EXPECT_NEAR(Length(level->cameraEye - level->cameraTarget), level->cameraDistance, 1e-2f);

  const GWVector3 wishedEye = level->cameraEye;
  Frame(0.05f);  // blend 0.4
  const GWVector3 want(eye0.x + 0.4f * (wishedEye.x - eye0.x), eye0.y + 0.4f * (wishedEye.y - eye0.y),
                       eye0.z + 0.4f * (wishedEye.z - eye0.z));
  ExpectNear(cam->eye, want, 1e-2f, "eye after one frame");
  ExpectNear(cam->target, GWVector3(target0.x + 40.0f, target0.y + 20.0f, 0.0f), 1e-2f, "target");
  for (int i = 0; i < 60; ++i) Frame(0.05f);
  ExpectNear(cam->eye, wishedEye, 1e-2f, "eye settled");

  // Applied at once: the node is there before any frame.
  level->SetCameraTarget(GWVector3(-50.0f, 0.0f, 0.0f), true);
  ExpectNear(cam->eye, level->cameraEye, 1e-4f, "applied eye");
  ExpectNear(cam->target, GWVector3(-50.0f, 0.0f, 0.0f), 1e-4f, "applied target");
}

// Frames of 0.6 s and more would give easing factors of 3.6 (orbit), 2.4 (zoom) and
// above: each must stop on its goal.
TEST_F(LevelCamera, ALongFrameLandsOnTheGoalInsteadOfSwingingPastIt) {
  for (float seconds : {0.6f, 1.0f, 4.0f}) {
    SCOPED_TRACE(seconds);
    TearDown();
    SetUp();
    level->SetCameraTarget(GWVector3(80.0f, 0.0f, 0.0f), false);
    level->ZoomCameraStep(-1.0f);
    level->RotateCameraLeft();
    const float orbit = level->orbitAngle;
    Frame(seconds);
    EXPECT_FLOAT_EQ(level->shownOrbitAngle, orbit);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 0.4f);
    // The turn was made about the wished target, at the wished distance.
    ExpectNear(cam->target, GWVector3(80.0f, 0.0f, 0.0f), 1e-3f, "target");
    EXPECT_NEAR(Length(cam->eye - cam->target), level->cameraDistance, 1e-2f);
    Frame(seconds);
    Frame(seconds);
    EXPECT_FLOAT_EQ(level->shownOrbitAngle, orbit);
    EXPECT_FLOAT_EQ(cam->FieldOfView(), 0.4f);
    ExpectNear(cam->eye, level->cameraEye, 1e-2f, "eye stays on its goal");
  }
}

TEST_F(LevelCamera, TwoLeftTurnsOrbitTheEyeHalfwayRoundSmoothly) {
  const GWVector3 eye0 = level->cameraEye;
  const float distance0 = Length(eye0 - level->cameraTarget);
  level->RotateCameraLeft();
  level->RotateCameraLeft();
  EXPECT_FLOAT_EQ(level->orbitAngle, 2.0f * 1.5707964f);
  float last = 0.0f;
  bool turnedThisFrame = false;
  for (int i = 0; i < 240; ++i) {
    Frame(1.0f / 60.0f);
    // The shown angle climbs towards pi a little each frame and never passes it.
    EXPECT_GE(level->shownOrbitAngle, last);
    EXPECT_LE(level->shownOrbitAngle, level->orbitAngle);
    if (i == 0) {
      // 6 per second of what remains.
      EXPECT_NEAR(level->shownOrbitAngle, kPi * 0.1f, 1e-5f);
      // While the view turns, the bounds are the land box turned back by the frame's change.
      const float change = level->shownOrbitAngle;
      const GWVector3 lo(-500.0f, -500.0f, 0.0f), hi(500.0f, 500.0f, 600.0f);
      const float c = std::cos(-change), s = std::sin(-change);
      const float ax = lo.x * c - lo.y * s, ay = lo.x * s + lo.y * c;
      const float bx = hi.x * c - hi.y * s, by = hi.x * s + hi.y * c;
      EXPECT_NEAR(level->cameraBoundsMin.x, std::min(ax, bx), 1e-2f);
      EXPECT_NEAR(level->cameraBoundsMin.y, std::min(ay, by), 1e-2f);
      EXPECT_NEAR(level->cameraBoundsMax.y, std::max(ay, by), 1e-2f);
      EXPECT_FLOAT_EQ(Vulmoth::LevelViewMatrix.m[1], s);
      turnedThisFrame = true;
    }
    // The eye keeps its height and its distance from the target while it turns.
    EXPECT_NEAR(cam->eye.z, eye0.z, 1e-2f);
    EXPECT_NEAR(Length(cam->eye - cam->target), distance0, 1e-1f);
    last = level->shownOrbitAngle;
  }
  EXPECT_TRUE(turnedThisFrame);
  EXPECT_NEAR(level->shownOrbitAngle, kPi, 1e-5f);
  // Half way round: north of the target instead of south.
  ExpectNear(level->cameraEye, GWVector3(-eye0.x, -eye0.y, eye0.z), 1e-1f, "eye after the turn");
  // Once the orbit is still, the view matrix and the bounds are back to no turn.
  const float* m = Vulmoth::LevelViewMatrix.m;
  EXPECT_FLOAT_EQ(m[0], 1.0f);
  EXPECT_FLOAT_EQ(m[1], 0.0f);
  ExpectNear(level->cameraBoundsMin, GWVector3(-500.0f, -500.0f, 0.0f), 1e-4f, "bounds");
  ExpectNear(level->cameraBoundsMax, GWVector3(500.0f, 500.0f, 600.0f), 1e-4f, "bounds");
  EXPECT_FLOAT_EQ(cam->boxMaximum.x, 500.0f);
}

TEST_F(LevelCamera, ZoomStepsStayBetweenHalfAndTheWholeFieldOfView) {
  const struct {
    float step;
    float target;
  } steps[] = {{+1.0f, 0.8f}, {-1.0f, 0.4f}, {-1.0f, 0.4f}, {+0.25f, 0.65f}, {+1.0f, 0.8f}};
  for (const auto& s : steps) {
    level->ZoomCameraStep(s.step);
    EXPECT_FLOAT_EQ(level->zoomTarget, s.target) << s.step;
  }
  level->ZoomCameraStep(-1.0f);
  Frame(0.1f);  // 4 per second of what remains
  EXPECT_NEAR(cam->FieldOfView(), 0.8f - 0.4f * 0.4f, 1e-5f);
  level->ResetCameraZoom();
  EXPECT_FLOAT_EQ(level->zoomTarget, 0.8f);
}

TEST_F(LevelCamera, ADragPansInsideTheLandBoxAndKeepsTheViewDirection) {
  level->cameraScrollSpeed = 1.0f;
  level->frameClock.frameSeconds = 0.1f;  // s = 0.6
  Frame(0.0f);
  const GWVector3 direction = ViewDirection();
  auto drag = [&](float fromX, float toX, float fromY, float toY) {
    auto& p = app->pointerEvent;
    p.prevX = fromX;
    p.x = toX;
    p.prevY = fromY;
    p.y = toY;
    level->frameClock.frameSeconds = 0.1f;
    level->PanCameraByDrag();
  };

  // Dragging to the left moves the eye and the target right by the same amount.
  const GWVector3 eye0 = level->cameraEye, target0 = level->cameraTarget;
  drag(500.0f, 400.0f, 300.0f, 300.0f);
  ExpectNear(level->cameraEye - eye0, GWVector3(60.0f, 0.0f, 0.0f), 1e-3f, "eye moved");
  ExpectNear(level->cameraTarget - target0, GWVector3(60.0f, 0.0f, 0.0f), 1e-3f, "target moved");

  // A long drag would leave the box: the eye stops on its face, still looking the same way.
  drag(1500.0f, 0.0f, 300.0f, 300.0f);
  EXPECT_FLOAT_EQ(level->cameraEye.x, 500.0f);
  EXPECT_NEAR(level->cameraEye.y, eye0.y, 1e-3f);
  GWVector3 d = level->cameraTarget - level->cameraEye;
  EXPECT_NEAR(Length(d), level->cameraDistance, 1e-2f);
  d.Normalise();
  ExpectNear(d, direction, 1e-4f, "view direction");
  for (int i = 0; i < 60; ++i) Frame(0.05f);
  ExpectNear(ViewDirection(), direction, 1e-4f, "node's view direction");
}

TEST_F(LevelCamera, AShakeJittersAroundTheEasedPlaceAndRunsOut) {
  GlimmerwickFramework::GWSeedRand(1234);
  level->StartCameraShake(2.0f);
  // A paused clock gives it no time.
  level->frameClock.paused = 1;
  Frame(0.5f);
  EXPECT_FLOAT_EQ(level->shakeTime, 2.0f);
  level->frameClock.paused = 0;
  int frames = 0;
  while (level->shakeTime > 0.0f && frames < 10) {
    Frame(0.5f);
    ++frames;
    // The jitter is at most dt x 50 off the place the camera eases to, in x and y only.
    const GWVector3 at = cam->localMatrix.GetTranslation();
    EXPECT_LE(std::fabs(at.x - cam->eye.x), 25.0f + 1e-3f);
    EXPECT_LE(std::fabs(at.y - cam->eye.y), 25.0f + 1e-3f);
    EXPECT_FLOAT_EQ(at.z, cam->eye.z);
  }
  EXPECT_EQ(frames, 4);
  Frame(0.5f);
  // Once run out, the node stands on its eased place again.
  ExpectNear(cam->localMatrix.GetTranslation(), cam->eye, 1e-4f, "after the shake");
}

TEST_F(LevelCamera, FocusOnAUnitOrATileNeedsACamera) {
  Vulmoth::LevelTile tile;
  tile.position[0] = 48.0f;
  tile.position[1] = -96.0f;
  level->FocusCameraOnPoint(&tile);
  ExpectNear(level->cameraTarget, GWVector3(48.0f, -96.0f, 0.0f), 1e-4f, "tile");
  level->FocusCameraOnPoint(nullptr);
  ExpectNear(level->cameraTarget, GWVector3(48.0f, -96.0f, 0.0f), 1e-4f, "no tile");
  level->FocusCameraOnCharacter(nullptr, true);
  EXPECT_EQ(level->cameraUnit, nullptr);
  level->camera = nullptr;
  level->FocusCameraOnPoint(&tile);
  level->UpdateCamera();  // nothing to move, nothing to crash on
}

// The level camera: the Level keeps where it wants the camera (eye, target, orbit, zoom)
// and each frame eases the scene's camera node there, turns it with the orbit, shakes it
// and keeps a drag's pan inside the land box. The node itself is the engine's GWCamera.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWBaseRenderer.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/Level.h"
#include "game/battle/LevelViewMatrix.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {
using GlimmerwickFramework::GWRand;
using namespace GlimmerwickGfx;

GWMatrix44 LevelViewMatrix;

void InitLevelViewMatrix() { LevelViewMatrix.SetIdentity(); }

namespace {
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kBlendRate = 8.0f;
constexpr float kOrbitRate = 6.0f;
constexpr float kZoomRate = 4.0f;
constexpr float kShakeAmplitude = 50.0f;

// An easing step of rate x dt of the remaining difference. A long frame would take more
// than the whole difference and swing past the goal (diverging beyond a factor of 2), so
// the step never exceeds it.
float EaseFactor(float rate, float dt) { return std::min(rate * dt, 1.0f); }

GWVector3 Lerp(const GWVector3& from, const GWVector3& to, float t) {
  return GWVector3(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
}

GWVector3 TurnedByViewRotation(const GWVector3& p) {
  float R[9];
  Level::GetViewRotation(R);
  return GWVector3(p.x * R[0] + p.y * R[3] + p.z * R[6], p.x * R[1] + p.y * R[4] + p.z * R[7],
                   p.x * R[2] + p.y * R[5] + p.z * R[8]);
}

// The camera node's backward axis, the third row of its world matrix, normalised.
GWVector3 BackwardAxis(const GWCamera* camera) {
  const float* m = camera->worldMatrix.m;
  GWVector3 back(m[8], m[9], m[10]);
  if (!(back.Normalise() > 0.0f)) return GWVector3(0.0f, 0.0f, 1.0f);
  return back;
}

bool StrictlyInside(const GWVector3& p, const GWVector3& lo, const GWVector3& hi) {
  return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
}

GWVector3 Clamped(const GWVector3& p, const GWVector3& lo, const GWVector3& hi) {
  return GWVector3(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z));
}
}  // namespace

void Level::InitCameraState(GWCamera* levelCamera, const GWVector3& lookAt) {
  camera = levelCamera;
  orbitAngle = shownOrbitAngle = 0.0f;
  cameraBoundsMin = boundsMin;
  cameraBoundsMax = boundsMax;
  if (!camera) return;
  camera->UpdateWorldTransform(nullptr);
  cameraEye = camera->worldMatrix.GetTranslation();
  cameraTarget = lookAt;
  GWVector3 d = cameraEye - cameraTarget;
  cameraDistance = 1.1f * std::sqrt(GWVector3::Dot(d, d));
  zoomDefault = zoomTarget = camera->FieldOfView();
  zoomMinimum = zoomDefault * 0.5f;
  camera->nearPlane = 1.0f;
  camera->farPlane = 2000.0f;
  camera->UpdateProjection();
  camera->eye = cameraEye;
  GWCamera::SetTarget(camera, cameraTarget);
  camera->distance = cameraDistance;
  GWCamera::UpdateViewMatrix(camera);
}

void Level::SetCameraTarget(const GWVector3& point, bool apply) {
  cameraTarget = point;
  if (!camera) return;
  const GWVector3 back = BackwardAxis(camera);
  cameraEye = GWVector3(point.x + cameraDistance * back.x, point.y + cameraDistance * back.y,
                        point.z + cameraDistance * back.z);
  if (!apply) return;
  camera->eye = cameraEye;
  GWCamera::SetTarget(camera, cameraTarget);
}

void Level::FocusCameraOnPoint(const LevelTile* tile) {
  if (!tile || !camera) return;
  SetCameraTarget(GWVector3(tile->position[0], tile->position[1], tile->position[2]), false);
}

void Level::FocusCameraOnCharacter(Character* unit, bool apply) {
  if (unit && camera && unit->rootModel)
    SetCameraTarget(unit->rootModel->worldMatrix.GetTranslation(), apply);
  cameraUnit = unit;
  cameraFollow = nullptr;
}

void Level::StartCameraShake(float seconds) { shakeTime = seconds; }

void Level::RotateCameraLeft() { orbitAngle += kQuarterTurn; }

void Level::RotateCameraRight() { orbitAngle -= kQuarterTurn; }

void Level::GetViewRotation(float out[9]) {
  const float* m = LevelViewMatrix.m;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out[3 * r + c] = m[4 * r + c];
}

void Level::ZoomCameraStep(float step) {
  zoomTarget = std::clamp(zoomTarget + step, zoomMinimum, zoomDefault);
}

void Level::ResetCameraZoom() { zoomTarget = zoomDefault; }

void Level::UpdateCamera() {
  float dt = frameClock.paused ? 0.0f : frameClock.frameSeconds;
  dt = std::clamp(dt, 0.0f, 1.0f);
  const float blend = EaseFactor(kBlendRate, dt);

  const float previous = shownOrbitAngle;
  shownOrbitAngle += (orbitAngle - shownOrbitAngle) * EaseFactor(kOrbitRate, dt);
  const float change = shownOrbitAngle - previous;

  if (camera) {
    if (std::fabs(change) < FLT_EPSILON) {
      camera->eye = Lerp(camera->eye, cameraEye, blend);
      camera->target = Lerp(camera->target, cameraTarget, blend);
    } else {
      const float c = std::cos(change), s = std::sin(change);
      const GWVector3 d = cameraEye - cameraTarget;
      cameraEye = cameraTarget + GWVector3(d.x * c - d.y * s, d.x * s + d.y * c, d.z);
      camera->eye = cameraEye;
      camera->target = cameraTarget;
    }
    GWCamera::UpdateUpVector(camera);
    GWNode::LookAt(camera, camera->eye, camera->target, camera->up);
  }

  LevelViewMatrix.SetRotationZ(-change);
  // A turned box can have its corners' order reversed on an axis; the bounds stay a box.
  const GWVector3 a = TurnedByViewRotation(boundsMin);
  const GWVector3 b = TurnedByViewRotation(boundsMax);
  cameraBoundsMin = GWVector3(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z));
  cameraBoundsMax = GWVector3(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z));
  if (camera) {
    camera->distance = cameraDistance;
    camera->boxMinimum = cameraBoundsMin;
    camera->boxMaximum = cameraBoundsMax;
  }

  if (shakeTime > 0.0f) {
    const float r = static_cast<float>(GWRand() % 201 - 100) * 0.01f;
    if (camera) {
      GWMatrix44& m = camera->GetLocalMatrixForWrite();
      m.m[12] -= std::sin(r) * dt * kShakeAmplitude;
      m.m[13] -= std::cos(r) * dt * kShakeAmplitude;
    }
    shakeTime -= dt;
  }

  if (camera && camera->FieldOfView() != zoomTarget) {
    const float fov = camera->FieldOfView();
    camera->SetFieldOfView(fov + (zoomTarget - fov) * EaseFactor(kZoomRate, dt));
    camera->UpdateProjection();
  }
}

void Level::PanCameraByDrag() {
  if (!camera || !App()) return;
  const float dt = frameClock.paused ? 0.0f : frameClock.frameSeconds;
  const float s = std::min(cameraScrollSpeed * 6.0f * dt, 1.0f);
  const GlimmerwickFramework::GWPointerEvent& p = App()->pointerEvent;
  float a = p.prevX - p.x;
  float b = p.prevY - p.y;
  const GWBaseRenderer* renderer = GWBaseRenderer::Active();
  if (renderer && renderer->rotatedDisplay) {
    a = p.prevY - p.y;
    b = p.x - p.prevX;
  }
  // The engine's pan moves the eye and puts a point in front of it; the target takes the
  // eye's move, so that both move by the same pan.
  camera->distance = cameraDistance;
  GWVector3 eye = cameraEye;
  GWVector3 ahead;
  GWCamera::ComputePan(camera, a, b, GWVector3(s, s, s), eye, ahead);
  if (StrictlyInside(eye, cameraBoundsMin, cameraBoundsMax)) {
    cameraTarget = cameraTarget + (eye - cameraEye);
    cameraEye = eye;
    return;
  }
  cameraEye = Clamped(eye, cameraBoundsMin, cameraBoundsMax);
  const GWVector3 back = BackwardAxis(camera);
  cameraTarget = GWVector3(cameraEye.x - cameraDistance * back.x, cameraEye.y - cameraDistance * back.y,
                           cameraEye.z - cameraDistance * back.z);
}

}  // namespace Vulmoth

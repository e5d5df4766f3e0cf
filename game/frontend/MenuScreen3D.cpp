// The 3D form of the menu screen frame: scene, camera, own track and the fades' music.
#include "game/frontend/MenuScreen3D.h"

#include <cmath>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWSound.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;

namespace Vulmoth {

// Draws an animated 3D scene beneath the 2D nodes of a menu and ties two music volumes to its
// fades. SetUpCamera and PlaySceneAnimation need the loader filled first; Render then draws the
// scene only when the camera was found, and the 2D nodes either way. Notifications of the appear
// fade lower the menu music and those of the leave fade the screen's own track, both through
// Remaining. The scene belongs to this class and is deleted in Unload.
MenuScreen3D::MenuScreen3D(const std::string& sectionName)
    : MenuScreen(sectionName), scene3D(new GWScene()) {}

// Within a destructor this call reaches this class's Unload, not a derived override. It may follow
// an earlier Unload: both pointers are null by then, so nothing is released twice.
MenuScreen3D::~MenuScreen3D() { Unload(); }

void MenuScreen3D::Unload() {
  if (music) {
    GWAudio::GetInstance()->ReleaseSound(music);
    music = nullptr;
  }
  // The scene holds references to the loader's nodes: it goes before the loader does.
  delete scene3D;
  scene3D = nullptr;
  ForgetLoadingTexts();
}

void MenuScreen3D::SetUpCamera() {
  GWRenderer* r = GWRenderer::Instance();
  camera = dynamic_cast<GWCamera*>(loader.FindAsset(GW_TYPE_CAMERA, "Camera02"));
  if (camera) {
    GWCamera::SetProjectionType(camera, GW_PROJECTION_PERSPECTIVE);
    // The cast comes first so that the division is not a whole-number one: 1280 by 720 gives 1.78,
    // not 1. A height of 0 cannot be divided by and falls back to 1.
    camera->aspect = r->viewportHeight ? static_cast<float>(r->viewportWidth) / r->viewportHeight : 1.0f;
    camera->UpdateProjection();
    camera->nearPlane = 1.0f;
    camera->UpdateProjection();
    camera->farPlane = 8000.0f;
    camera->UpdateProjection();
    if (!r->rotatedDisplay) {
      camera->SetFieldOfView(std::atan(std::tan(camera->FieldOfView() * 0.5f) * camera->aspect));
      camera->UpdateProjection();
    }
    GWCamera::UpdateViewMatrix(camera);
  }
  if (scene3D) scene3D->camera = camera;
}

void MenuScreen3D::PlaySceneAnimation(const char* name) {
  GWRef* animTop = loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top");
  if (animTop && scene3D) scene3D->AddNodeTree(animTop);
  sceneAnimation = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, name));
  PlayOn(sceneAnimation, GWNode::AsNode(animTop), 0, 0x1, 1.0f, true);
}

void MenuScreen3D::Render() {
  if (!appeared) {
    appeared = 1;
    // Remaining reckons with kFadeSpeed, so the fade has to run at that speed for the music to
    // keep step with it.
    PlayAppear(kFadeSpeed);
  }
  GWRenderer* r = GWRenderer::Instance();
  r->UpdateCamera();
  if (scene3D && camera) {
    // The scene's camera only for this pass: the renderer must not keep a camera this
    // screen's loader owns once the screen is gone.
    GWCamera* previous = r->currentCamera;
    r->currentCamera = camera;
    if (r->Begin3D()) {
      camera->ApplyAnimation(frameClock.now, false);
      scene3D->Update(&frameClock);
      scene3D->Render();
    }
    r->currentCamera = previous;
  }
  const std::vector<GWNode*> nodes = SortedNodes();
  if (!nodes.empty())
    r->Draw2DNodes(frameClock.now, nodes.data(), static_cast<uint32_t>(nodes.size()), false);
  if (childSection) childSection->Render();
}

void MenuScreen3D::Appeared() {
  if (VulmothApp* app = App())
    if (app->menuMusic) app->StopStream();
  SetActive(true);
}

// With a length of 1000 and 200 gone since the start, the position is 200 * 2 = 400 and the result
// 0.6. From 500 on it is 0 or below, unclamped, which is why the callers test it.
float MenuScreen3D::Remaining(uint32_t startTime, uint32_t time, GWAnimationSet* set) {
  const uint32_t length = set ? set->GetLength() : 0;
  if (length == 0) return 0.0f;
  const float position = static_cast<float>(time >= startTime ? time - startTime : 0) * kFadeSpeed;
  return 1.0f - position / static_cast<float>(length);
}

uint32_t MenuScreen3D::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                                         GWAnimationSet* set) {
  VulmothApp* app = App();
  if (set == leaveAnimation) {
    if (event == 3) return Left();
    // The screen's track fades out with the picture.
    if (event == 1 && music) {
      const float f = Remaining(startTime, time, set);
      // Reckoned from the master volume each time, not from the track's current one, so the steps
      // do not compound.
      if (f > 0.0f) GWAudio::GetInstance()->SetVolume(music, GameSettings::masterVolume * f);
    }
    return 0;
  }
  if (set == appearAnimation) {
    if (event == 3) {
      Appeared();
      return 2;
    }
    // The menu music fades out while the screen appears.
    if (event == 1 && app && app->menuMusic) {
      const float f = Remaining(startTime, time, set);
      if (f > 0.0f) GWAudio::GetInstance()->SetVolume(app->menuMusic, GameSettings::masterVolume * f);
    }
  }
  return 0;
}

}  // namespace Vulmoth

// The credits screen's scene, music, buttons and web pages.
#include "game/frontend/About.h"

#include <cmath>

#include "AboutSettings.h"
#include "engine/framework/GWAudio.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWSound.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWUrl.h"
#include "game/frontend/FrontEnd.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWAudio;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

namespace {
constexpr uint32_t kLoadingTable = 3;
constexpr uint32_t kFrontEndTable = 0;

struct Form {
  uint32_t firstFiles[2];
  uint32_t music;
  const char* sceneAnimation;
};
const Form kForms[2] = {
    {{147, 148}, 44, "fe_intro_anim"},
    {{144, 145}, 86, "fe_win_anim"},
};
}  // namespace

About::About(uint8_t form) : MenuScreen("FE_ABOUT"), creditsForm(form ? 1 : 0), scene3D(new GWScene()) {}

About::~About() { Unload(); }

std::string About::FirstPage() { return GW_MAKER_PAGE_FIRST; }
std::string About::SecondPage() { return GW_MAKER_PAGE_SECOND; }

void About::Unload() {
  if (music) {
    GWAudio::GetInstance()->ReleaseSound(music);
    music = nullptr;
  }
  // The scene holds references to the loader's nodes: it goes before the loader does.
  delete scene3D;
  scene3D = nullptr;
  GWTextDatabase::GetInstance()->ClearTable(kLoadingTable);
}

void About::Load() {
  const Form& form = kForms[creditsForm];
  GWAudio* audio = GWAudio::GetInstance();
  music = audio->LoadStream(GlimmerwickFramework::GWFileDatabase::GetString(
      form.music, GlimmerwickFramework::GWFileDatabase::GetInstance()));
  if (music) audio->Play(music, true, GWAudio::kNoEffect);

  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(kFrontEndTable);
  GWTextDatabase::Load(kLoadingTable, texts, "Qra_Marrowfen_loading.tdb");

  LoadAssets({form.firstFiles[0], form.firstFiles[1], 130, 131, 136, 128, 129, 287});

  GWRenderer* r = GWRenderer::Instance();
  camera = dynamic_cast<GWCamera*>(loader.FindAsset(GW_TYPE_CAMERA, "Camera02"));
  if (camera) {
    GWCamera::SetProjectionType(camera, GW_PROJECTION_PERSPECTIVE);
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

  backButton = Button("about_back_button", kBackGreen);
  secondPageButton = Button("facebook_credits", kSecondPageGreen);
  firstPageButton = Button("twitter_credits", kFirstPageGreen);

  LocalisePanels();

  creditsScroll = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "credits_scroll"));
  if (creditsScroll)
    if (GWRef* dummy = loader.FindAsset(GW_TYPE_SPRITE_2D, "textt_scroll_dummy"))
      creditsScroll->Bind(dummy, 1.0f);

  GWRef* animTop = loader.FindAsset(GW_TYPE_DUMMY, "FE_anim_top");
  if (animTop && scene3D) scene3D->AddNodeTree(animTop);
  sceneAnimation =
      dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, form.sceneAnimation));
  PlayOn(sceneAnimation, GWNode::AsNode(animTop), 0, 0x1, 1.0f, true);

  FindFadeNodes();
  SetActive(false);
  GWGameSection::Load();
}

void About::LocalisePanels() {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  const uint32_t count = loader.GetCount(GW_TYPE_SPRITE_2D);
  for (uint32_t i = 0; i < count; ++i) {
    auto* panel = dynamic_cast<GWTextPanel2D*>(loader.GetAsset(GW_TYPE_SPRITE_2D, i));
    if (!panel || !panel->GetName()) continue;
    const int32_t id = GWTextDatabase::FindId(panel->GetName(), texts);
    if (id < 0) continue;
    panel->SetTextRef(GWTextDatabase::GetString(static_cast<uint32_t>(id), texts).c_str());
  }
}

void About::Render() {
  if (!appeared) {
    PlayOn(appearAnimation, fadePlane, frameClock.now, 0, kFadeSpeed, true);
    if (creditsScroll) creditsScroll->Play(0, 0x1, 1.0f, this, -1);
    appeared = 1;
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

float About::Remaining(uint32_t startTime, uint32_t time, GWAnimationSet* set) {
  const uint32_t length = set ? set->GetLength() : 0;
  if (length == 0) return 0.0f;
  const float position = static_cast<float>(time >= startTime ? time - startTime : 0) * kFadeSpeed;
  return 1.0f - position / static_cast<float>(length);
}

uint32_t About::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) {
  VulmothApp* app = App();
  if (set == leaveAnimation) {
    if (event == 3) {
      if (nextSection) {
        GWGameSection* next = nextSection;
        nextSection = nullptr;
        if (GlimmerwickFramework::GWGameApp* a = GlimmerwickFramework::GWGameApp::Get())
          a->ChangeSection(next, true);
      }
      return 0;
    }
    // The credits' track fades out with the picture.
    if (event == 1 && music) {
      const float f = Remaining(startTime, time, set);
      if (f > 0.0f) GWAudio::GetInstance()->SetVolume(music, GameSettings::masterVolume * f);
    }
    return 0;
  }
  if (set == appearAnimation) {
    if (event == 3) {
      if (app && app->menuMusic) app->StopStream();
      SetActive(true);
      return 2;
    }
    // The menu music fades out while the credits appear.
    if (event == 1 && app && app->menuMusic) {
      const float f = Remaining(startTime, time, set);
      if (f > 0.0f) GWAudio::GetInstance()->SetVolume(app->menuMusic, GameSettings::masterVolume * f);
    }
  }
  return 0;
}

void About::Escape() { Leave(new FrontEnd(), true); }

bool About::Choose(uint8_t green) {
  switch (green) {
    case kFirstPageGreen:
      // A browser that cannot be started changes nothing on the screen.
      GlimmerwickPlatform::GWOpenUrl(FirstPage());
      return true;
    case kSecondPageGreen:
      GlimmerwickPlatform::GWOpenUrl(SecondPage());
      return true;
    case kBackGreen:
      if (VulmothApp* app = App()) app->PlaySound(3);
      Leave(new FrontEnd(), true);
      return true;
    default:
      return false;
  }
}

bool About::Update() {
  if (childSection && childSection->Update()) return true;
  bool escape = false;
  if (TakeKey(escape)) {
    if (escape) Escape();
    ClearInput();
    return true;
  }
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  if (!app || app->pointerPhase != GlimmerwickFramework::GW_POINTER_CLICK) return false;
  // The buttons are told apart by their colours, the first found winning.
  GWSprite2D* chosen = PickButton({firstPageButton, secondPageButton, backButton});
  if (!chosen || !Choose(chosen->pickColour[1])) return false;
  ClearInput();
  return true;
}

}  // namespace Vulmoth

// The credits screen's scene, music, buttons and web pages.
#include "game/frontend/About.h"

#include "AboutSettings.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWUrl.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

namespace {
// Runs the credits screen in two forms, each a row of kForms giving the track, the scene animation
// and the two asset files that differ. Load plays the track, loads the assets, and only then looks
// up the buttons and the scroll in them. Update turns a key into Escape and a click into Choose,
// which opens a web page or leaves for a new FrontEnd.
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

// Any nonzero form becomes 1, so creditsForm stays a valid index into the two rows of kForms: 7
// picks row 1, with track 86.
About::About(uint8_t form) : MenuScreen3D("FE_ABOUT"), creditsForm(form ? 1 : 0) {}

std::string About::FirstPage() { return GW_MAKER_PAGE_FIRST; }
std::string About::SecondPage() { return GW_MAKER_PAGE_SECOND; }

void About::Load() {
  const Form& form = kForms[creditsForm];
  music = PlayTrack(form.music);
  UseLoadingTexts();
  LoadAssets({form.firstFiles[0], form.firstFiles[1], 130, 131, 136, 128, 129, 287});
  SetUpCamera();

  backButton = Button("about_back_button", kBackGreen);
  secondPageButton = Button("facebook_credits", kSecondPageGreen);
  firstPageButton = Button("twitter_credits", kFirstPageGreen);

  Vulmoth::LocalisePanels(loader);

  // The cast leaves null when the asset is absent or of another type; Render tests for that before
  // playing the scroll.
  creditsScroll = dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "credits_scroll"));
  if (creditsScroll)
    if (GWRef* dummy = loader.FindAsset(GW_TYPE_SPRITE_2D, "textt_scroll_dummy"))
      creditsScroll->Bind(dummy, 1.0f);

  PlaySceneAnimation(form.sceneAnimation);
  FindFadeNodes();
  SetActive(false);
  GWGameSection::Load();
}

void About::Render() {
  // Tested ahead of the base Render, so Play is called on a frame only while appeared is still
  // false.
  if (!appeared && creditsScroll) creditsScroll->Play(0, 0x1, 1.0f, this, -1);
  MenuScreen3D::Render();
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
  // A child section that handles the frame keeps keys and clicks from this screen.
  if (childSection && childSection->Update()) return true;
  bool escape = false;
  // Any key uses up the frame, though only Escape leaves the screen.
  if (TakeKey(escape)) {
    if (escape) Escape();
    ClearInput();
    return true;
  }
  GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get();
  if (!app || app->pointerPhase != GlimmerwickFramework::GW_POINTER_CLICK) return false;
  // The buttons are told apart by their colours, the first found winning.
  GWSprite2D* chosen = PickButton({firstPageButton, secondPageButton, backButton});
  // Byte 1 of the pick colour is the green one that Choose switches on, such as 10 for the second
  // page. When nothing was hit, the input is left uncleared and the frame counts as unhandled.
  if (!chosen || !Choose(chosen->pickColour[1])) return false;
  ClearInput();
  return true;
}

}  // namespace Vulmoth

// The main menu's nodes, choices and the state it puts the application in.
#include "game/frontend/FrontEnd.h"

#include "engine/framework/GWAchievementService.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameApp.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/About.h"
#include "game/frontend/DLC.h"
#include "game/frontend/GameGuideSelection.h"
#include "game/frontend/LevelDiff.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/Options.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

namespace {
// Runs the main menu: it builds the nodes, resets the application to the main campaign and turns
// one picked button per update into the next screen. Load looks up the buttons and the newest
// resume file, and Update compares the picked sprite with those stored pointers. The resume file
// name is shared by both, since it decides in Load whether the button is greyed and in Update
// whether a click on it counts.
constexpr uint32_t kFirstCampaignLevel = 2;

// The flag means hidden, so showing clears the bit and hiding sets it. An object for which AsNode
// gives null is left alone.
void SetShown(GWRef* object, bool shown) {
  if (GWNode* n = GWNode::AsNode(object)) {
    if (shown)
      n->nodeFlags &= ~GW_NODE_HIDDEN;
    else
      n->nodeFlags |= GW_NODE_HIDDEN;
  }
}
}  // namespace

FrontEnd::FrontEnd() : MenuScreen("FE_FRONTEND") {
  leaveAnswer = 2;
  // This runs when the object is created, so the data is already stored when another screen passes
  // a new FrontEnd to Leave, before Load is called.
  if (VulmothApp* app = App()) app->SaveAppData();
}

void FrontEnd::Load() {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(1);
  GWTextDatabase::Load(4, texts, "Qra_Marrowfen_click_frontend.tdb");
  GWTextDatabase::Load(0, texts, "Qra_Marrowfen_frontend.tdb");
  LoadAssets({171, 170, 288, 135, 136, 134, 160, 128, 129, 287, 236});
  FindFadeNodes();
  PrepareGreyedTemplate();
  addOnButton = TextButton("diary_button", 80, 0x3D);
  serviceButton1 = Button("openfeint_button", 60);
  serviceButton2 = Button("gamecenter_button", 70);
  newGameButton = TextButton("new_game_button", 10, 0x30);
  resumeButton = TextButton("resume_button", 40, 0x2006D);
  aboutButton = TextButton("about_button", 50, 0x4C);
  optionsButton = TextButton("options_button", 20, 0x2A);
  guidesButton = TextButton("game_guide_button", 0, 0x3E);
  exitButton = TextButton("exit_to_windows_button", 90, 0x0);
  SetShown(serviceButton1, false);
  SetShown(serviceButton2, false);
  SetShown(exitButton, true);
  SetShown(loader.FindAsset(GW_TYPE_SPRITE_2D, "about_05"), true);
  SetShown(loader.FindAsset(GW_TYPE_SPRITE_2D, "about_06"), true);
  PlayBackground();
  if (auto* logo =
          dynamic_cast<GWAnimationSet*>(loader.FindAsset(GW_TYPE_ANIMATION_SET, "logo_animation_loop"))) {
    PlayOn(logo, GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "title_graphic01")), 0, 0x1, 1.0f, false);
    PlayOn(logo, GWNode::AsNode(loader.FindAsset(GW_TYPE_SPRITE_2D, "title_graphic02")), 0, 0x1, 1.0f, false);
  }
  VulmothApp* app = App();
  if (app) {
    app->ClearRoster();
    app->campaign = 0;
  }
  // Index 0 is the main campaign, so saves of the add-on campaign, index 1, are not offered here.
  resumeFileName = NewestResumeFile(0);
  if (!resumeFileName) Grey(resumeButton);
  SetActive(false);
  if (app) app->PlayMenuMusic();
  // The speed is a static setting that outlasts a single screen, so it is put back to 1 here.
  GameSettings::gameSpeed = 1.0f;
  if (app && app->cursor) app->cursor->nodeFlags &= ~GW_NODE_HIDDEN;
  GWGameSection::Load();
}

std::vector<GWSprite2D*> FrontEnd::ButtonOrder() const {
  return {addOnButton, serviceButton1, serviceButton2, newGameButton, resumeButton,
          aboutButton, optionsButton,  guidesButton,   exitButton};
}

bool FrontEnd::Update() {
  bool escape = false;
  // Escape has no way back from the main menu; other keys are dropped as well.
  if (TakeKey(escape)) {
    ClearInput();
    return true;
  }
  // Reached only when no key was taken, so a key and a click in the same pass count as the key
  // alone.
  GWSprite2D* chosen = PickButton(ButtonOrder());
  if (chosen && chosen == exitButton) {
    if (GlimmerwickFramework::GWGameApp* app = GlimmerwickFramework::GWGameApp::Get()) app->RequestQuit();
    return true;
  }
  // The service buttons are hidden, so the pick pass never draws them; were one chosen,
  // it would only reach the service, which does nothing here.
  if (chosen && (chosen == serviceButton1 || chosen == serviceButton2))
    GlimmerwickFramework::GWAchievementService::Instance();
  if (chosen && chosen == addOnButton) {
    if (VulmothApp* app = App()) app->PlaySound(3);
    Leave(new DLC());
  }
  // The cast gives the conditional one result type, GWGameSection*, to which the Options pointer
  // converts.
  if (chosen && (chosen == aboutButton || chosen == optionsButton)) {
    if (VulmothApp* app = App()) app->PlaySound(3);
    // The credits reached from the menu are the plain ones.
    Leave(chosen == aboutButton ? static_cast<GWGameSection*>(new About(0)) : new Options());
  }
  if (chosen && chosen == newGameButton) {
    // Only the sound, the level and the name reset depend on the application; the difficulty
    // screen opens either way.
    if (VulmothApp* app = App()) {
      app->PlaySound(3);
      // The main campaign starts at its first battle; the tutorial is chosen on the way.
      app->SetLevel(kFirstCampaignLevel);
      app->ResetNameUse();
    }
    Leave(new LevelDiff());
  }
  if (chosen && chosen == guidesButton) {
    if (VulmothApp* app = App()) app->PlaySound(3);
    Leave(new GameGuideSelection());
  }
  // Greying the button does not by itself stop a click here; the test of the file name does, so
  // LoadingScreen is not given a null name.
  if (chosen && chosen == resumeButton && resumeFileName) {
    if (VulmothApp* app = App()) app->PlaySound(3);
    Leave(new LoadingScreen(nullptr, resumeFileName));
  }
  ClearInput();
  return true;
}

}  // namespace Vulmoth

// The game complete screen's scene, closing text and the way to the credits.
#include "game/frontend/GameComplete.h"

#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/About.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

GameComplete::GameComplete() : MenuScreen3D("FE_GameComplete") {}

void GameComplete::Load() {
  music = PlayTrack(33);
  UseLoadingTexts();
  LoadAssets({144, 146, 145, 136, 128, 129, 287});
  SetUpCamera();
  closingText = dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "FE_animated_text"));
  ShowText(closingText, kClosingText);
  tickButton = Button("FE_animated_tick_button", 0);
  PlaySceneAnimation("fe_win_anim");
  FindFadeNodes();
  SetActive(false);
  GWGameSection::Load();
}

void GameComplete::Confirm() {
  if (VulmothApp* app = App()) app->PlaySound(3);
  // The screen stays active while it leaves: a second tick makes the credits anew.
  Leave(new About(1), true);
}

bool GameComplete::Update() {
  if (!PickButton({tickButton})) return false;
  Confirm();
  ClearInput();
  return true;
}

}  // namespace Vulmoth

// The add-on difficulty screen's choices.
#include "game/frontend/DLCLevelDiff.h"

#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/DLC.h"
#include "game/frontend/GameIntro.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

// Turns a click on the add-on difficulty screen into a new campaign or a return to the add-on
// menu. Update reads the input and hands the picked button's green byte to Choose, while Escape
// goes straight to Back, the same path the back button takes.
DLCLevelDiff::DLCLevelDiff() : DifficultyChoices("FE_DLCLEVELDIFF") {}

void DLCLevelDiff::Load() {
  LoadChoices(141);
  if (VulmothApp* app = App()) app->campaign = DLC::kCampaign;
  GWGameSection::Load();
}

std::vector<GWSprite2D*> DLCLevelDiff::ButtonOrder() const { return {normalButton, hardButton, backButton}; }

void DLCLevelDiff::Back() {
  VulmothApp* app = App();
  if (!app) return;
  app->campaign = 0;
  app->PlaySound(3);
  Leave(new DLC());
}

bool DLCLevelDiff::Choose(uint8_t green) {
  VulmothApp* app = App();
  if (!app) return false;
  switch (green) {
    case kNormalGreen:
    case kHardGreen:
      // Unlike a main campaign, the counters and the names' use go on as they are.
      app->campaign = DLC::kCampaign;
      // The two difficulties share this case and part only here: green 10 passes hard as true,
      // green 0 as false, both with level 13.
      BeginCampaign(DLC::kCampaign, green == kHardGreen, kFirstLevel);
      Leave(new GameIntro());
      return true;
    case kBackGreen:
      Back();
      return true;
    default:
      return false;
  }
}

bool DLCLevelDiff::Update() {
  bool escape = false;
  if (TakeKey(escape)) {
    if (escape) Back();
  } else if (GWSprite2D* chosen = PickButton(ButtonOrder())) {
    Choose(chosen->pickColour[1]);
  }
  ClearInput();
  return true;
}

}  // namespace Vulmoth

// The difficulty screen's choices and what they do to the campaign.
#include "game/frontend/LevelDiff.h"

#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LoadingScreen.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;

namespace Vulmoth {

// Turns one key or click into the start of a campaign or the way back to the menu. Update takes
// the input and hands a clicked button's colour to Choose, which starts the tutorial itself and
// leaves the other two campaigns to StartCampaign. Both ways call BeginCampaign before they make
// the next screen.
LevelDiff::LevelDiff() : DifficultyChoices("FE_LEVELDIFF") {}

void LevelDiff::Load() {
  LoadChoices(138);
  tutorialButton = TextButton("tutorial_button", kTutorialGreen, kTutorialText);
  GWGameSection::Load();
}

std::vector<GWSprite2D*> LevelDiff::ButtonOrder() const {
  return {tutorialButton, normalButton, hardButton, backButton};
}

void LevelDiff::InstallResumeMaker() {
  SetResumeSectionMaker(ResumeSection::kLevelDiff,
                        []() -> GlimmerwickFramework::GWGameSection* { return new LevelDiff(); });
}

void LevelDiff::StartCampaign(bool hard) {
  VulmothApp* app = App();
  if (!app) return;
  BeginCampaign(app->campaign, hard, 2);
  Leave(new GameIntro());
  // A new campaign starts from nothing; what the last one earned stays as its "before".
  CampaignCounters& c = app->counters;
  // Each value is copied before it is cleared: 700 experience becomes 700 before and 0 now. In the
  // other order both would be 0.
  c.experienceBeforeMission = c.experience;
  c.experience = 0;
  c.moneyBeforeChange = c.money;
  c.money = 0;
  c.scoreBeforeMission = c.score;
  c.score = 0;
}

bool LevelDiff::Choose(uint8_t green) {
  VulmothApp* app = App();
  if (!app) return false;
  switch (green) {
    case kTutorialGreen:
      BeginCampaign(app->campaign, false, 1);
      // The new battle reads its level from the application, so it must be made after
      // BeginCampaign.
      Leave(new LoadingScreen(NewBattleSection(app->levelId), nullptr));
      return true;
    case kNormalGreen:
    case kHardGreen:
      StartCampaign(green == kHardGreen);
      return true;
    case kBackGreen:
      app->PlaySound(3);
      Leave(new FrontEnd());
      return true;
    default:
      return false;
  }
}

bool LevelDiff::Update() {
  bool escape = false;
  // A key goes before a click: when both arrive in one update, the click is dropped by ClearInput.
  if (TakeKey(escape)) {
    if (escape) {
      if (VulmothApp* app = App()) app->PlaySound(3);
      Leave(new FrontEnd());
    }
  } else if (GWSprite2D* chosen = PickButton(ButtonOrder())) {
    Choose(chosen->pickColour[1]);
  }
  ClearInput();
  return true;
}

}  // namespace Vulmoth

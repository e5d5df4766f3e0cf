// The add-on menu's nodes and choices, and the campaign it puts the application in.
#include "game/frontend/DLC.h"

#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/DLCLevelDiff.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

DLC::DLC() : MenuScreen("FE_DLC") { leaveAnswer = 2; }

void DLC::Load() {
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(1);
  // Emptied first, or each visit would add another copy of both tables.
  texts->ClearTable(4);
  GWTextDatabase::Load(4, texts, "Qra_Marrowfen_click_frontend.tdb");
  texts->ClearTable(0);
  GWTextDatabase::Load(0, texts, "Qra_Marrowfen_frontend.tdb");
  LoadAssets({288, 135, 136, 134, 140, 128, 129, 287, 236});
  backButton = Button("back_button", kBackGreen);
  PrepareGreyedTemplate();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "orlesk_title_txt")), kTitleText);
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "orlesk_main_textbox")),
           kStoryText);
  newCampaignButton = TextButton("new_game_button", kNewCampaignGreen, kNewCampaignText);
  resumeButton = TextButton("resume_button", kResumeGreen, kResumeText);
  VulmothApp* app = App();
  if (app) app->campaign = kCampaign;
  resumeFileName = NewestResumeFile(kCampaign);
  if (!resumeFileName) Grey(resumeButton);
  FindFadeNodes();
  PlayBackground();
  SetActive(false);
  // The main menu's music goes on playing: this menu starts none of its own.
  if (app && app->cursor) app->cursor->nodeFlags &= ~GW_NODE_HIDDEN;
  GWGameSection::Load();
}

std::vector<GWSprite2D*> DLC::ButtonOrder() const { return {backButton, resumeButton, newCampaignButton}; }

bool DLC::Choose(uint8_t green) {
  VulmothApp* app = App();
  if (!app) return false;
  switch (green) {
    case kBackGreen:
      app->campaign = 0;
      app->PlaySound(3);
      Leave(new FrontEnd());
      return true;
    case kResumeGreen:
      if (!resumeFileName) return false;
      // An Escape during the fade may have left the main campaign's index set; the save
      // resumed here must go on writing the add-on campaign's files, not overwrite the
      // main campaign's.
      app->campaign = kCampaign;
      app->PlaySound(3);
      Leave(new LoadingScreen(nullptr, resumeFileName));
      return true;
    case kNewCampaignGreen:
      app->PlaySound(1);
      Leave(new DLCLevelDiff(), true);
      return true;
    default:
      return false;
  }
}

bool DLC::Update() {
  bool escape = false;
  if (TakeKey(escape)) {
    // Escape leaves silently, and the menu still takes a choice while it fades.
    if (escape) {
      if (VulmothApp* app = App()) app->campaign = 0;
      Leave(new FrontEnd(), true);
    }
  } else if (GWSprite2D* chosen = PickButton(ButtonOrder())) {
    Choose(chosen->pickColour[1]);
  }
  ClearInput();
  return true;
}

}  // namespace Vulmoth

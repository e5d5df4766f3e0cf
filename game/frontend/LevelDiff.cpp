// The difficulty screen's choices and what they do to the campaign.
#include "game/frontend/LevelDiff.h"

#include "engine/framework/GWFile.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/battle/Level.h"
#include "game/frontend/FrontEnd.h"
#include "game/frontend/GameIntro.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

LevelDiff::LevelDiff() : MenuScreen("FE_LEVELDIFF") {}

void LevelDiff::Load() {
  LoadAssets({135, 136, 134, 138, 128, 129, 287});
  // Each visit would otherwise add another copy of both tables.
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(4);
  GWTextDatabase::Load(4, texts, "Qra_Marrowfen_click_frontend.tdb");
  texts->ClearTable(0);
  GWTextDatabase::Load(0, texts, "Qra_Marrowfen_frontend.tdb");
  FindFadeNodes();
  tutorialButton = TextButton("tutorial_button", kTutorialGreen, kTutorialText);
  normalButton = TextButton("diff_lvl_norm_button", kNormalGreen, kNormalText);
  backButton = Button("difficulty_level_back_button", kBackGreen);
  hardButton = TextButton("diff_lvl_hard_button", kHardGreen, kHardText);
  PlayBackground();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "difficulty_level_txt")),
           kHeadingText);
  warningText = dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "warning_text"));
  warningMaterial = OwnMaterial(warningText, "warnmat", loader);
  if (warningMaterial) warningMaterial->SetDiffuseColour(1.0f, 0.5f, 0.0f, 1.0f);
  ShowText(warningText, kWarningText);
  SetActive(false);
  if (VulmothApp* app = App()) app->PlayMenuMusic();
  GWGameSection::Load();
}

std::vector<GWSprite2D*> LevelDiff::ButtonOrder() const {
  return {tutorialButton, normalButton, hardButton, backButton};
}

void LevelDiff::InstallResumeMaker() {
  SetResumeSectionMaker(ResumeSection::kLevelDiff,
                        []() -> GlimmerwickFramework::GWGameSection* { return new LevelDiff(); });
}

void LevelDiff::DeleteResumeFiles(uint32_t campaign) {
  for (uint32_t slot : {kSaveLastObjective, kSaveLastTurn, kSaveLevelStart})
    GlimmerwickFramework::GWFile::DeleteFile(SaveFileName(campaign, slot));
}

void LevelDiff::StartCampaign(bool hard) {
  VulmothApp* app = App();
  if (!app) return;
  DeleteResumeFiles(app->campaign);
  app->PlaySound(3);
  GameSettings::difficultyFactor = hard ? GameSettings::DifficultyHard : GameSettings::DifficultyNormal;
  app->difficulty = hard ? 1 : 0;
  app->SetLevel(2);
  Leave(new GameIntro());
  // A new campaign starts from nothing; what the last one earned stays as its "before".
  CampaignCounters& c = app->counters;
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
      DeleteResumeFiles(app->campaign);
      app->PlaySound(3);
      GameSettings::difficultyFactor = GameSettings::DifficultyNormal;
      app->difficulty = 0;
      app->SetLevel(1);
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

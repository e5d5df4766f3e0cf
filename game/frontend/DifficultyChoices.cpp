// The difficulty screens' shared loading and the start of a campaign.
#include "game/frontend/DifficultyChoices.h"

#include "engine/framework/GWFile.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "game/frontend/ScreenParts.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWTextDatabase;

namespace Vulmoth {

// Holds the two steps the difficulty screens share: building the screen, and putting the
// application at the start of a campaign. LoadChoices fills the button pointers that a screen's
// pick pass then tests. BeginCampaign clears away the campaign's resume files and sets difficulty
// and level on the application, after which the caller leaves for its next screen.
DifficultyChoices::DifficultyChoices(const std::string& sectionName) : MenuScreen(sectionName) {}

void DifficultyChoices::LoadChoices(uint32_t screenFile) {
  LoadAssets({135, 136, 134, screenFile, 128, 129, 287});
  // Each visit would otherwise add another copy of both tables.
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  texts->ClearTable(4);
  GWTextDatabase::Load(4, texts, "Qra_Marrowfen_click_frontend.tdb");
  texts->ClearTable(0);
  GWTextDatabase::Load(0, texts, "Qra_Marrowfen_frontend.tdb");
  FindFadeNodes();
  normalButton = TextButton("diff_lvl_norm_button", kNormalGreen, kNormalText);
  backButton = Button("difficulty_level_back_button", kBackGreen);
  hardButton = TextButton("diff_lvl_hard_button", kHardGreen, kHardText);
  PlayBackground();
  ShowText(dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "difficulty_level_txt")),
           kHeadingText);
  warningText = dynamic_cast<GWTextPanel2D*>(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "warning_text"));
  warningMaterial = OwnMaterial(warningText, "warnmat", loader);
  // Full red, half green and no blue make the orange; without a material the warning is still
  // given its text below.
  if (warningMaterial) warningMaterial->SetDiffuseColour(1.0f, 0.5f, 0.0f, 1.0f);
  ShowText(warningText, kWarningText);
  SetActive(false);
  if (VulmothApp* app = App()) app->PlayMenuMusic();
}

void DifficultyChoices::DeleteResumeFiles(uint32_t campaign) {
  for (uint32_t slot : {kSaveLastObjective, kSaveLastTurn, kSaveLevelStart})
    GlimmerwickFramework::GWFile::DeleteFile(SaveFileName(campaign, slot));
}

void DifficultyChoices::BeginCampaign(uint32_t campaign, bool hard, uint32_t levelId) {
  VulmothApp* app = App();
  // The check stands before the deletion, so without an application the resume files stay as well.
  if (!app) return;
  DeleteResumeFiles(campaign);
  app->PlaySound(3);
  // The choice is kept twice, as a factor in the game settings and as a 0 or 1 flag on the
  // application, so the two must change together.
  GameSettings::difficultyFactor = hard ? GameSettings::DifficultyHard : GameSettings::DifficultyNormal;
  app->difficulty = hard ? 1 : 0;
  app->SetLevel(levelId);
}

}  // namespace Vulmoth

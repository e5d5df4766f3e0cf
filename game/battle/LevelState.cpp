// The resumed battle.
#include "game/battle/LevelState.h"

#include "game/battle/LevelCharacterHUD.h"
#include "game/shell/CampaignSave.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace Vulmoth {

void Level::RefreshAfterLoad() {
  if (hud) hud->UpdateTurnCounter();
  // The boss's effect comes back with the level's effects.
  for (const GlimmerwickGfx::GWList::Node* n = players.head; n; n = n->next) {
    auto* unit = static_cast<Character*>(n->element);
    if (unit && unit->HP > unit->MinHP) {
      FocusCameraOnCharacter(unit, true);
      break;
    }
  }
}

void LevelState::Load() {
  Level::Load();
  VulmothApp* app = App();
  // A level that could not load has no grid for the record's units and tiles: the save is
  // let go of, and the loading screen takes the player back to the main menu.
  if (flags & kFlagLoaded) {
    if (app) LoadState(&app->saveFile);
    RefreshAfterLoad();
  }
  if (!app) return;
  app->pendingLoad = 0;
  app->CloseSaveFile();
}

void LevelState::InstallResumeMaker() {
  SetResumeSectionMaker(ResumeSection::kLevel,
                        []() -> GlimmerwickFramework::GWGameSection* { return new LevelState(); });
}

}  // namespace Vulmoth

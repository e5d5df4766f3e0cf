// The resumed battle's Load.
#include "game/battle/LevelState.h"

#include "game/shell/CampaignSave.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

LevelState::LevelState() : Level() {}

void LevelState::Load() {
  Level::Load();
  VulmothApp* app = App();
  if (!app) return;
  bool read = false;
  if ((flags & kFlagLoaded) && app->pendingLoad && app->saveFile.image) {
    read = ReadBattleRecord(app->saveFile);
    if (read)
      RefreshAfterLoad();
    else
      ReportDamagedSave(app->saveFileName, "is damaged");
  }
  // read is still false when Level::Load left the flag unset, no load was pending or the save had
  // no image, so those cases drop the flag too, without a box.
  if (!read) flags &= ~kFlagLoaded;
  app->pendingLoad = 0;
  app->CloseSaveFile();
}

}  // namespace Vulmoth

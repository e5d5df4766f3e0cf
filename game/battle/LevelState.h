// A battle resumed from a campaign save: the level loads as for a new battle, but its units,
// turns and mission come from the battle record of the save the application holds open.
#pragma once
#include "game/battle/Level.h"

namespace Vulmoth {

class LevelState : public Level {
 public:
  // For the level the application is on (the save has set it).
  LevelState() = default;
  // The Level's Load (which leaves the mission to the record while a save is being
  // resumed), then the battle record read from the open save, and what the record leaves
  // to be shown again; the save is closed and the pending load done with.
  void Load() override;
  // Campaign saves taken in a battle resume on a new LevelState.
  static void InstallResumeMaker();
};

}  // namespace Vulmoth

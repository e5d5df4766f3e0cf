// The battle of a resumed campaign save: a battle of the application's level whose Load,
// instead of setting the mission up, reads the battle's record from the save the campaign
// load left open.
#pragma once

#include "game/battle/Level.h"

namespace Vulmoth {

class LevelState : public Level {
 public:
  // For the level the application is on.
  LevelState();
  // The battle's level, then its record from the application's save file and the
  // finishing touches of a resume; the pending-load flag is cleared and the file closed
  // whatever happens. A record that cannot be read says so in a box and leaves the
  // battle unloaded, so that the loading screen goes back to the main menu.
  void Load() override;
};

}  // namespace Vulmoth

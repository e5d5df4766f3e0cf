// A spawn-message record: the message of one number, made when the grid file or the level
// file first names it and kept in the Level's spawn-event list.
#pragma once
#include <cstdint>

#include "game/battle/AISpawnMessageCutScene.h"

namespace Vulmoth {

class AISpawnEvent {
 public:
  static constexpr int kUnitTypes = 8;

  uint32_t id = 0;  // the spawn message's number, 1 to 10
  // The unit types the level file lists for the message; 0 ends the list.
  uint32_t unitTypes[kUnitTypes] = {};
  uint8_t flag = 0;
  AISpawnMessageCutScene cutScene;
};

}  // namespace Vulmoth

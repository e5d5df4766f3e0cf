// A spawn-message record: the message of one number, made when the grid file or the level
// file first names it and kept in the Level's spawn-event list.
#pragma once
#include <cstdint>

#include "game/battle/AISpawnMessageCutScene.h"

namespace Vulmoth {

class AISpawnEvent {
 public:
  uint32_t id = 0;  // the spawn message's number, 1 to 10
  AISpawnMessageCutScene cutScene;
};

}  // namespace Vulmoth

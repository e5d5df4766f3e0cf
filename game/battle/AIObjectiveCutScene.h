// The scripted sequence an objective plays when it is done; it may bring a unit into the
// battle, which it keeps.
#pragma once

namespace Vulmoth {

class Character;

class AIObjectiveCutScene {
 public:
  Character* spawnedUnit = nullptr;  // the unit it brought in, or null
};

}  // namespace Vulmoth

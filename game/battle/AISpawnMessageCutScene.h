// The cut scene of a spawn message: it plays when a spawner carrying the message creates
// its unit, which it places on its spawn tile.
#pragma once

namespace Vulmoth {

class Character;
struct LevelTile;

class AISpawnMessageCutScene {
 public:
  // The tile whose grid-file marker names the message; null until the grid reader sets it.
  LevelTile* spawnTile = nullptr;
  Character* spawnedUnit = nullptr;  // the unit it placed there, or null
};

}  // namespace Vulmoth

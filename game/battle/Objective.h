// A mission objective of the battle: made by number when the level file or the grid file
// first names it, with the tiles of its area from the grid file's markers.
#pragma once
#include <cstdint>

#include "engine/gfx/GWList.h"
#include "game/battle/AIObjectiveCutScene.h"

namespace Vulmoth {

class Character;

class Objective {
 public:
  static constexpr uint32_t kStatusDone = 0;
  static constexpr uint32_t kStatusFailed = 1;
  static constexpr uint32_t kStatusPending = 2;  // current
  static constexpr uint32_t kStatusNew = 3;      // never current yet
  // The kind that is done when a unit of its type is selected.
  static constexpr uint32_t kKindSelectCharacter = 3;

  uint32_t status = kStatusNew;
  uint32_t kind = 0;
  uint32_t index = 0;  // its number, 1 to 20
  uint32_t textId = 0;  // its line in the objectives panel
  // Kind 3: the unit selected last.
  Character* unit = nullptr;
  // The tiles of its area (Vulmoth::LevelTile, not owned).
  GlimmerwickGfx::GWList areaTiles;
  AIObjectiveCutScene cutScene;
};

}  // namespace Vulmoth

// A mission objective of the battle: made by number when the level file or the grid file
// first names it, with the tiles of its area from the grid file's markers.
#pragma once
#include <cstdint>

#include "engine/gfx/GWList.h"

namespace Vulmoth {

class Objective {
 public:
  static constexpr uint32_t kStatusNew = 3;

  uint32_t status = kStatusNew;
  uint32_t index = 0;  // its number, 1 to 20
  // The tiles of its area (Vulmoth::LevelTile, not owned).
  GlimmerwickGfx::GWList areaTiles;
};

}  // namespace Vulmoth

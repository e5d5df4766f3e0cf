// A blank grid given to a Level in a test: w x h tiles of plain ground, each knowing its
// column and row; no file, no floor.
#pragma once
#include <cstddef>
#include <cstdint>

#include "game/battle/Level.h"

namespace TestSupport {

inline void GiveLevelGrid(Vulmoth::Level& level, int w, int h) {
  delete[] level.tiles;
  level.tiles = new Vulmoth::LevelTile[static_cast<size_t>(w) * static_cast<size_t>(h)];
  level.width = level.grid.width = w;
  level.height = level.grid.height = h;
  level.grid.count = w * h;
  level.grid.tiles = level.tiles;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      level.tiles[y * w + x].x = static_cast<uint8_t>(x);
      level.tiles[y * w + x].y = static_cast<uint8_t>(y);
    }
}

}  // namespace TestSupport

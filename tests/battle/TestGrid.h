// A battle grid built from a small map written in the test: one character a tile, in the
// terrain characters of the map sources ('.' ground, '~' mud, '#' blocked, '+' raised
// cover, '=' trench, '-' trench without cover, '*' raised cover, '^' raised ground), and a
// capital letter for a unit standing on ground (each letter its own unit). Tiles sit 48
// world units apart, tile (0, 0) centred at (24, -24), as the floor places them.
#pragma once
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/battle/LevelGrid.h"

namespace GridTest {

// Units only ever compared: stand-ins with addresses of their own.
inline Vulmoth::Character* Unit(char letter) {
  alignas(16) static char tokens[26][16];
  return reinterpret_cast<Vulmoth::Character*>(tokens[letter - 'A']);
}

class TestGrid {
 public:
  TestGrid(std::initializer_list<const char*> rows) {
    for (const char* r : rows) rows_.emplace_back(r);
    const int32_t w = static_cast<int32_t>(rows_.empty() ? 0 : rows_[0].size());
    const int32_t h = static_cast<int32_t>(rows_.size());
    tiles_.resize(static_cast<size_t>(w * h));
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        Vulmoth::LevelTile& t = tiles_[static_cast<size_t>(y * w + x)];
        t.x = static_cast<uint8_t>(x);
        t.y = static_cast<uint8_t>(y);
        t.position[0] = 48.0f * static_cast<float>(x) + 24.0f;
        t.position[1] = -48.0f * static_cast<float>(y) - 24.0f;
        const char c = rows_[static_cast<size_t>(y)][static_cast<size_t>(x)];
        const char* kinds = ".~#+=-*^";
        if (const char* k = std::strchr(kinds, c); k && c) {
          t.terrain = static_cast<int32_t>(k - kinds);
        } else if (c >= 'A' && c <= 'Z') {
          t.occupant = Unit(c);
        }
      }
    grid.width = w;
    grid.height = h;
    grid.count = w * h;
    grid.tiles = tiles_.data();
    grid.LinkNeighbours();
  }
  TestGrid(const TestGrid&) = delete;
  TestGrid& operator=(const TestGrid&) = delete;

  Vulmoth::LevelTile* At(int32_t x, int32_t y) { return grid.GetTile(x, y); }
  // The tile a unit stands on.
  Vulmoth::LevelTile* Of(char letter) {
    for (Vulmoth::LevelTile& t : tiles_)
      if (t.occupant == Unit(letter)) return &t;
    return nullptr;
  }

  Vulmoth::LevelGrid grid;

 private:
  std::vector<std::string> rows_;
  std::vector<Vulmoth::LevelTile> tiles_;
};

// "(x, y)" of a tile, or "none": readable failures.
inline std::string Where(const Vulmoth::LevelTile* t) {
  if (!t) return "none";
  return "(" + std::to_string(t->x) + ", " + std::to_string(t->y) + ")";
}

}  // namespace GridTest

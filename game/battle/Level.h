// The battle section: one mission on its grid, with its units, turns, objectives and
// effects, and the in-battle interface run as its child section.
#pragma once
#include <cstdint>

#include "engine/framework/GWGameSection.h"
#include "game/battle/LevelGrid.h"

namespace Vulmoth {

class Character;
class LevelCharacterHUD;

class Level : public GlimmerwickFramework::GWGameSection {
 public:
  static constexpr uint32_t kSectionFlags = 8;

  Level();
  ~Level() override;

  bool Update() override;
  void Render() override;

  // The grid: the Level keeps its own copies of the sizes and the tile array.
  LevelGrid grid;
  int32_t width = 0;
  int32_t height = 0;
  int32_t cellBase = 0;
  LevelTile* tiles = nullptr;

  // The in-battle interface, the Level's child section.
  LevelCharacterHUD* hud = nullptr;
};

}  // namespace Vulmoth

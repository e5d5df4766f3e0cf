// The battle section's life: it is the application's current level from its making to
// its deletion.
#include "game/battle/Level.h"

#include "game/shell/VulmothApp.h"

namespace Vulmoth {

Level::Level() : GWGameSection("LEVEL", kSectionFlags) {
  if (App()) App()->currentLevel = this;
}

Level::~Level() {
  delete[] tiles;
  tiles = nullptr;
  grid.tiles = nullptr;
  if (App() && App()->currentLevel == this) App()->currentLevel = nullptr;
}

bool Level::Update() { return false; }

void Level::Render() {}

}  // namespace Vulmoth

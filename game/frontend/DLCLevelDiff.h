// The add-on campaign's difficulty screen: a normal or a hard campaign from the add-on's
// first mission, through the game intro, or back to the add-on menu. Starting deletes the
// add-on campaign's resume files, as its warning says; the main campaign's stay, and so do
// the counters: the add-on campaign goes on from what the player has.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/DifficultyChoices.h"

namespace Vulmoth {

class DLCLevelDiff : public DifficultyChoices {
 public:
  // The add-on campaign's first mission.
  static constexpr uint32_t kFirstLevel = 13;

  DLCLevelDiff();
  void Load() override;
  bool Update() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does; false for
  // a colour of no button.
  bool Choose(uint8_t green);

 private:
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
  // Back to a new add-on menu, out of the add-on campaign until that menu is loaded.
  void Back();
};

}  // namespace Vulmoth

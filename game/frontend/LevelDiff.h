// The difficulty screen, where a main campaign starts: the tutorial (straight to the
// loading screen with the tutorial's battle), a normal or a hard campaign (through the
// game intro), or back to the main menu. Starting deletes the campaign's resume files,
// as its warning says.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/DifficultyChoices.h"

namespace Vulmoth {

class LevelDiff : public DifficultyChoices {
 public:
  static constexpr uint8_t kTutorialGreen = 30;
  static constexpr uint32_t kTutorialText = 0x20072;

  LevelDiff();
  void Load() override;
  bool Update() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does; false for
  // a colour of no button.
  bool Choose(uint8_t green);
  // Lets a campaign save taken on this screen be resumed on a new one.
  static void InstallResumeMaker();

  GlimmerwickGfx::GWTextPanel2D* tutorialButton = nullptr;

 private:
  // A normal or hard campaign from level 2.
  void StartCampaign(bool hard);
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
};

}  // namespace Vulmoth

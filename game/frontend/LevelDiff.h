// The difficulty screen, where a main campaign starts: the tutorial (straight to the
// loading screen with the tutorial's battle), a normal or a hard campaign (through the
// game intro), or back to the main menu. Starting deletes the campaign's resume files,
// as its warning says.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickGfx {
class GWFixedMaterial;
}

namespace Vulmoth {

class LevelDiff : public MenuScreen {
 public:
  // The pick colours' green bytes.
  static constexpr uint8_t kTutorialGreen = 30;
  static constexpr uint8_t kNormalGreen = 0;
  static constexpr uint8_t kHardGreen = 10;
  static constexpr uint8_t kBackGreen = 20;
  // The texts: the buttons', the heading's and the warning's.
  static constexpr uint32_t kTutorialText = 0x20072;
  static constexpr uint32_t kNormalText = 0x4A;
  static constexpr uint32_t kHardText = 0x4B;
  static constexpr uint32_t kHeadingText = 0x49;
  static constexpr uint32_t kWarningText = 0x2F;

  LevelDiff();
  void Load() override;
  bool Update() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does; false for
  // a colour of no button.
  bool Choose(uint8_t green);
  // Deletes the campaign's resume files: the last objective, the last turn and the level
  // start (the previous turn stays).
  static void DeleteResumeFiles(uint32_t campaign);
  // Lets a campaign save taken on this screen be resumed on a new one.
  static void InstallResumeMaker();

  GlimmerwickGfx::GWTextPanel2D* tutorialButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* normalButton = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* hardButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* warningText = nullptr;
  // The warning's own orange material.
  GlimmerwickGfx::GWFixedMaterial* warningMaterial = nullptr;

 private:
  // A normal or hard campaign from level 2.
  void StartCampaign(bool hard);
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
};

}  // namespace Vulmoth

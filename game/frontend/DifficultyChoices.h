// What the two difficulty screens (the main campaign's and the add-on campaign's) share:
// the normal, hard and back buttons, the heading and the warning in its own orange
// material, and what choosing a difficulty does to the campaign before its first mission.
#pragma once
#include <cstdint>

#include "game/frontend/MenuScreen.h"

namespace GlimmerwickGfx {
class GWFixedMaterial;
}

namespace Vulmoth {

class DifficultyChoices : public MenuScreen {
 public:
  // The pick colours' green bytes.
  static constexpr uint8_t kNormalGreen = 0;
  static constexpr uint8_t kHardGreen = 10;
  static constexpr uint8_t kBackGreen = 20;
  // The texts: the buttons', the heading's and the warning's.
  static constexpr uint32_t kNormalText = 0x4A;
  static constexpr uint32_t kHardText = 0x4B;
  static constexpr uint32_t kHeadingText = 0x49;
  static constexpr uint32_t kWarningText = 0x2F;

  explicit DifficultyChoices(const std::string& sectionName);

  // Deletes a campaign's resume files: the last objective, the last turn and the level
  // start (the previous turn stays).
  static void DeleteResumeFiles(uint32_t campaign);

  GlimmerwickGfx::GWTextPanel2D* normalButton = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* hardButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* warningText = nullptr;
  // The warning's own orange material.
  GlimmerwickGfx::GWFixedMaterial* warningMaterial = nullptr;

 protected:
  // The screen's asset files (the menus' shared ones around `screenFile`), the front-end
  // text tables, the fade, the three buttons, the background, the heading and the
  // warning; the screen is left inactive with the menu music playing.
  void LoadChoices(uint32_t screenFile);
  // A campaign of `campaign` begins at `levelId`: its resume files deleted, the click
  // sound, the difficulty factor and flag of the choice, the level.
  static void BeginCampaign(uint32_t campaign, bool hard, uint32_t levelId);
};

}  // namespace Vulmoth

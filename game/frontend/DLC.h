// The add-on campaign's menu: the second campaign, five missions of its own, started anew
// through its difficulty screen or resumed from its newest save, or back to the main
// menu. While it is shown the application is in the add-on campaign, so every save of
// that campaign goes to its own files.
#pragma once
#include <cstdint>
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class DLC : public MenuScreen {
 public:
  // The pick colours' green bytes.
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kResumeGreen = 4;
  static constexpr uint8_t kNewCampaignGreen = 2;
  // The texts: the buttons', the title's and the story's.
  static constexpr uint32_t kResumeText = 0x2006D;
  static constexpr uint32_t kNewCampaignText = 0x30;
  static constexpr uint32_t kTitleText = 0x33;
  static constexpr uint32_t kStoryText = 0x34;
  // The campaign index of the add-on campaign.
  static constexpr uint32_t kCampaign = 1;

  DLC();
  void Load() override;
  bool Update() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does; false for
  // a colour of no button (or of resume without a save to resume).
  bool Choose(uint8_t green);

  // The save the resume button loads: the newest of the add-on campaign's; null when none.
  const char* resumeFileName = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* newCampaignButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* resumeButton = nullptr;

 private:
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
};

}  // namespace Vulmoth

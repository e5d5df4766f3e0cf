// The main menu: the hub of the front end that the splash screens lead to and every way
// out of a campaign comes back to. Entering it stores the progress file and returns the
// application to the main campaign with an empty roster.
#pragma once
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class FrontEnd : public MenuScreen {
 public:
  // Writes the progress file: every main menu stores the master volume and the unit types
  // met so far.
  FrontEnd();
  void Load() override;
  bool Update() override;

  GlimmerwickGfx::GWTextPanel2D* newGameButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* optionsButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* resumeButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* addOnButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* exitButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* aboutButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* guidesButton = nullptr;
  GlimmerwickGfx::GWSprite2D* serviceButton1 = nullptr;
  GlimmerwickGfx::GWSprite2D* serviceButton2 = nullptr;
  // The save the resume button loads: the newest of the main campaign's; null when none.
  const char* resumeFileName = nullptr;

 private:
  // The buttons in the order a click tests them.
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
};

}  // namespace Vulmoth

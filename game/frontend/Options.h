// The options screen, opened from the main menu: music on or off (the master volume of
// every sound and track), the in-battle health bars on or off, the bug report by mail,
// and the way back to the main menu.
#pragma once
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class Options : public MenuScreen {
 public:
  // Texts of the front-end table the on/off buttons show.
  static constexpr uint32_t kTextOn = 0x2C;
  static constexpr uint32_t kTextOff = 0x2D;

  Options();
  void Load() override;
  // Escape leaves for a new main menu without a sound and with the screen still taking
  // input; a click on a button carries out its choice.
  bool Update() override;

  // Carries out a button's choice, as a click on it does. False for none of the four.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);
  // The way back Escape takes.
  void Escape();

  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* musicButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* healthBarButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* reportButton = nullptr;

 private:
  // The buttons in the order a click tests them.
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
  // The on/off buttons show the state of their settings.
  void ShowSettings();
};

}  // namespace Vulmoth

// The guide menu, opened from the main menu: it lists the six game guides (the field
// manual, the unit, weapon, armour and equipment guides and the grimoire) and opens the one
// picked; its back button and Escape return to the main menu. Both its fades run at half
// the other menus' speed, and it keeps taking input while it leaves.
#pragma once
#include <vector>

#include "game/frontend/MenuScreen.h"

namespace Vulmoth {

class GameGuideSelection : public MenuScreen {
 public:
  static constexpr float kGuideFadeSpeed = 1.0f;

  GameGuideSelection();
  void Load() override;
  bool Update() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does: the main
  // menu or a guide. False for a colour of no button.
  bool Choose(uint8_t green);

  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* fieldManualButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* unitGuideButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* weaponsButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* armourButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* grimoireButton = nullptr;
  GlimmerwickGfx::GWTextPanel2D* equipmentButton = nullptr;

 private:
  // The buttons in the order a click tests them.
  std::vector<GlimmerwickGfx::GWSprite2D*> ButtonOrder() const;
};

}  // namespace Vulmoth

// The game complete screen, which closes the main campaign after its last mission: the
// ending's animated scene with the intro's track and one closing text, and the tick that
// leads to the end-of-game credits. There is no way back.
#pragma once

#include "game/frontend/MenuScreen3D.h"

namespace Vulmoth {

class GameComplete : public MenuScreen3D {
 public:
  static constexpr uint32_t kClosingText = 0x30016;

  GameComplete();
  void Load() override;
  // Only a click on the tick is taken; Escape does nothing.
  bool Update() override;

  // The tick's press: the end-of-game credits.
  void Confirm();

  GlimmerwickGfx::GWTextPanel2D* closingText = nullptr;
  GlimmerwickGfx::GWSprite2D* tickButton = nullptr;
};

}  // namespace Vulmoth

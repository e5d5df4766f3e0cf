// The credits: a scrolling credits text over an animated 3D scene with its own music, a
// way back to the main menu and two buttons that open the maker's web pages in the
// browser. The main menu opens its plain form; the end of the game opens the
// end-of-game form, with another scene animation, other asset files and another track.
#pragma once
#include <string>
#include <vector>

#include "game/frontend/MenuScreen3D.h"

namespace Vulmoth {

class About : public MenuScreen3D {
 public:
  // The pick colours' green bytes.
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kSecondPageGreen = 10;
  static constexpr uint8_t kFirstPageGreen = 20;

  // form: 0 the plain credits of the main menu, 1 the end-of-game credits.
  explicit About(uint8_t form);

  void Load() override;
  bool Update() override;
  // The credits scroll starts with the first frame.
  void Render() override;

  // Carries out the choice of a pick colour's green byte, as a click on it does. False
  // for a colour of no button.
  bool Choose(uint8_t green);
  // The way back Escape takes.
  void Escape();

  // The addresses the web buttons open (the build's settings).
  static std::string FirstPage();
  static std::string SecondPage();

  uint8_t creditsForm = 0;
  GlimmerwickGfx::GWAnimationSet* creditsScroll = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* secondPageButton = nullptr;
  GlimmerwickGfx::GWSprite2D* firstPageButton = nullptr;
};

}  // namespace Vulmoth

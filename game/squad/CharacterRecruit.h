// The recruit screen: the candidates the level offers, one at a time with their price,
// statistics and skills, browsed with two arrows; the recruit button hires the one shown
// for the campaign's money and opens the quartermaster for the new member; the back
// button returns to a new team management hub.
#pragma once
#include <cstdint>

#include "game/squad/IconAtlas.h"
#include "game/squad/RecruitOffer.h"
#include "game/squad/SquadScreen.h"

namespace GlimmerwickGfx {
class GWTexture;
}

namespace Vulmoth {

class CharacterRecruit : public SquadScreen {
 public:
  // Pick colours (green bytes).
  static constexpr uint8_t kHelpGreen = 90;
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kRecruitGreen = 2;
  static constexpr uint8_t kLeftGreen = 8;
  static constexpr uint8_t kRightGreen = 10;

  // Section "RECRUIT"; its two text materials.
  CharacterRecruit();

  // Once: the nodes, the candidates from the level file, the icon cells and the covers.
  void Load() override;
  // The first candidate again, and inactive until the screen has appeared.
  void OnEnter(uint32_t time) override;
  // Clicks only; the help overlay keeps none of the other buttons from working.
  bool Update() override;

  // The sheet of candidate i; an index without a candidate shows an empty sheet.
  void ShowRecruit(int32_t index);
  void PressHelp();
  // A click on that button; false for one that is no choice.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);

  RecruitOffer offer;
  int32_t current = 0;
  IconUVTables icons;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  GlimmerwickGfx::GWFixedMaterial* apTextMaterial = nullptr;  // "APTextMat", entity "APText"
  GlimmerwickGfx::GWFixedMaterial* hpTextMaterial = nullptr;  // "HPTextMat", entity "HPText"
  GlimmerwickGfx::GWSprite2D* recruitButton = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* leftButton = nullptr;
  GlimmerwickGfx::GWSprite2D* rightButton = nullptr;
  GlimmerwickGfx::GWSprite2D* recruitCover = nullptr;
  GlimmerwickGfx::GWSprite2D* leftCover = nullptr;
  GlimmerwickGfx::GWSprite2D* rightCover = nullptr;
};

}  // namespace Vulmoth

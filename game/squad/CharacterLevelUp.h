// The level-up screen: the squad spends the campaign's experience on its members between
// missions. The arrows step through the roster; a core value (MaxHP, DEX, INT, STR, POW)
// or one of ten skills is picked and raised or lowered with plus and minus at the
// progression costs; the points go into the roster entries at once, and the back button
// asks whether to keep them: the tick charges the pool with what was spent and returns to
// the screen this one was opened from.
#pragma once
#include <cstdint>

#include "game/squad/IconAtlas.h"
#include "game/squad/LevelUpSheet.h"
#include "game/squad/ProgressionTables.h"
#include "game/squad/SquadScreen.h"

namespace GlimmerwickGfx {
class GWTexture;
}

namespace Vulmoth {

struct RosterEntry;

class CharacterLevelUp : public SquadScreen {
 public:
  // Pick colours (green bytes). The confirm box's tick and cross have colours of their
  // own: with the HP and DEX buttons' colours a click on either would confirm or cancel
  // while the box is shown.
  static constexpr uint8_t kHelpGreen = 90;
  static constexpr uint8_t kConfirmTickGreen = 42;
  static constexpr uint8_t kConfirmCrossGreen = 44;
  static constexpr uint8_t kPlusGreen = 4;
  static constexpr uint8_t kMinusGreen = 6;
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kHPGreen = 32;
  static constexpr uint8_t kDEXGreen = 34;
  static constexpr uint8_t kINTGreen = 36;
  static constexpr uint8_t kSTRGreen = 38;
  static constexpr uint8_t kPOWGreen = 40;
  static constexpr uint8_t kLeftGreen = 8;
  static constexpr uint8_t kRightGreen = 10;
  static constexpr uint8_t kFirstSkillGreen = 12;  // skill k: 12 + 2k

  // Section "LEVEL_UP"; its three text materials.
  CharacterLevelUp();
  // Members whose POW rose get the sanity of their new POW.
  ~CharacterLevelUp() override;

  // The tables, the nodes, the first member and the icon cells.
  void Load() override;
  // A new visit: nothing spent, nothing picked, the first member.
  void OnEnter(uint32_t time) override;
  // Clicks only: the help button, then (help hidden) the confirm box or the sheet.
  bool Update() override;
  // The plus cover, the pool left and the cost line follow the sheet every frame.
  void Render() override;

  // The sheet of roster entry i; an entry that does not exist shows an empty sheet.
  void RefreshPanel(int32_t index);
  // A press of the help button.
  void PressHelp();
  // A click on that button while the help overlay is hidden; false for a button that is
  // not tested in the screen's present state.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);

  // The roster entry on show, or null (an empty roster).
  RosterEntry* ShownEntry() const;

  ProgressionTables tables;
  LevelUpSheet sheet{tables};
  int32_t selectedIndex = 0;
  uint8_t leaving = 0;
  IconUVTables icons;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  GlimmerwickGfx::GWFixedMaterial* apTextMaterial = nullptr;  // "APTextMat", entity "APText"
  GlimmerwickGfx::GWFixedMaterial* hpTextMaterial = nullptr;  // "HPTextMat", entity "HPText"
  GlimmerwickGfx::GWFixedMaterial* xpTextMaterial = nullptr;  // "XPTextMat"
  GlimmerwickGfx::GWSprite2D* plusButton = nullptr;
  GlimmerwickGfx::GWSprite2D* minusButton = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* statButtons[5] = {};  // MaxHP, INT, STR, POW, DEX
  GlimmerwickGfx::GWSprite2D* skillButtons[kProgressionSkillCount] = {};
  GlimmerwickGfx::GWSprite2D* leftButton = nullptr;
  GlimmerwickGfx::GWSprite2D* rightButton = nullptr;
  GlimmerwickGfx::GWSprite2D* plusCover = nullptr;
  GlimmerwickGfx::GWSprite2D* leftCover = nullptr;
  GlimmerwickGfx::GWSprite2D* rightCover = nullptr;
  GlimmerwickGfx::GWNode* statMarker = nullptr;   // "object_select02"
  GlimmerwickGfx::GWNode* skillMarker = nullptr;  // "object_select03"

 private:
  // Covers, markers and selection for the member now on show.
  void ShowMember(int32_t index);
  void CoverArrowsAtEntry();
};

}  // namespace Vulmoth

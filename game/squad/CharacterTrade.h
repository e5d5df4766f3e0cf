// The item trade screen: two squad members side by side, each with two weapon, two
// equipment and two armour slots; a slot chosen on each side and a right click swap what
// the two slots hold. Between missions (mode 0) both sides browse the roster and leaving
// returns, by name, to the screen it was opened from; in battle (mode 1) the first side
// is the unit the battle's interface has selected and the second browses the members
// standing next to it, and leaving returns to the battle, which was kept meanwhile.
#pragma once
#include <cstdint>
#include <vector>

#include "game/squad/IconAtlas.h"
#include "game/squad/ItemTrade.h"
#include "game/squad/KeptBattle.h"
#include "game/squad/SquadScreen.h"

namespace GlimmerwickGfx {
class GWTexture;
}

namespace Vulmoth {

class Armour;
class Character;
class Equipment;
class Weapon;
class Level;

class CharacterTrade : public SquadScreen {
 public:
  static constexpr uint8_t kHubMode = 0;
  static constexpr uint8_t kBattleMode = 1;
  // Pick colours (green bytes).
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kHelpGreen = 34;
  static constexpr uint8_t kLeftGreens[2] = {26, 30};
  static constexpr uint8_t kRightGreens[2] = {28, 32};
  static constexpr uint8_t kWeaponGreens[2][2] = {{2, 4}, {6, 8}};
  static constexpr uint8_t kEquipmentGreens[2][2] = {{18, 20}, {22, 24}};
  static constexpr uint8_t kArmourGreens[2][2] = {{10, 12}, {14, 16}};

  // Section "CHARACTER_TRADE" in that mode; its two text materials.
  explicit CharacterTrade(uint8_t mode);
  // In battle: every squad member standing shows the weapon of its current slot and idles.
  // A battle never handed back (the game ended on this screen) goes with it.
  ~CharacterTrade() override;

  // The end of the leave hands the kept battle back.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // The nodes, the candidates of the mode, the icon cells and the covers.
  void Load() override;
  // Clicks only: the help button, then (help hidden) a right click's swap or a left
  // click's choice.
  bool Update() override;

  // A side's name, portrait and slots; a side without a unit stays as it is.
  void ShowSide(int side);
  // The stat box; none clears it.
  void ShowWeaponStats(const Weapon* weapon);
  void ShowEquipmentStats(const Equipment* item);
  void ShowArmourStats(const Armour* armour);
  void PressHelp();
  // A left click on that button (help hidden); false for one that is no choice.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);
  // The right click: swaps the chosen pair, with the swap sound; kNone when no kind is
  // chosen on both sides.
  TradeKind Swap();

  // True when a battle is current and the unit is its interface's selected one: the
  // order that puts the selected unit first among the candidates.
  static bool SelectedFirst(const Character* unit);

  uint8_t mode = kHubMode;
  std::vector<Character*> candidates;  // not owned
  Character* sideUnits[2] = {nullptr, nullptr};
  int32_t sideIndex[2] = {0, 1};
  TradeChoice choice;
  IconUVTables icons;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  GlimmerwickGfx::GWFixedMaterial* apTextMaterial = nullptr;  // "APTextMat_Trade"
  GlimmerwickGfx::GWFixedMaterial* hpTextMaterial = nullptr;  // "HPTextMat_Trade"
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* leftButtons[2] = {};
  GlimmerwickGfx::GWSprite2D* rightButtons[2] = {};
  GlimmerwickGfx::GWSprite2D* leftCovers[2] = {};
  GlimmerwickGfx::GWSprite2D* rightCovers[2] = {};
  GlimmerwickGfx::GWSprite2D* weaponSlots[2][2] = {};     // [side][slot]
  GlimmerwickGfx::GWSprite2D* equipmentSlots[2][2] = {};
  GlimmerwickGfx::GWSprite2D* armourSlots[2][2] = {};
  GlimmerwickGfx::GWNode* markers[2] = {};  // "object_select", "object_select01"

 private:
  void Step(int side, int direction);
  void GreyArrowsAtEntry();
  // The battle the screen came from and goes back to (mode 1).
  KeptBattle battle_;
};

}  // namespace Vulmoth

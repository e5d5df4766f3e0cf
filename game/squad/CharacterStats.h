// The character sheet of a unit in battle, opened from the battle's interface while the
// battle is kept: name, portrait, hit points, action points, core values, sanity, the
// values that follow from them, ten skills and the icons of its six items. Clicking an
// item shows its figures in a stat box; the arrows step through every unit of the
// battle, enemies too; the back button fades back into the battle, which goes on where it
// was. The sheet changes nothing.
#pragma once
#include <cstdint>

#include "game/squad/IconAtlas.h"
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

class CharacterStats : public SquadScreen {
 public:
  // Pick colours (green bytes).
  static constexpr uint8_t kHelpGreen = 142;
  static constexpr uint8_t kBackGreen = 0;
  static constexpr uint8_t kWeaponGreens[2] = {40, 60};
  static constexpr uint8_t kEquipmentGreens[2] = {120, 140};
  static constexpr uint8_t kArmourGreens[2] = {80, 100};
  static constexpr uint8_t kLeftGreen = 10;
  static constexpr uint8_t kRightGreen = 20;

  // Section "STATS", for the battle that is current.
  CharacterStats();
  // A battle never handed back (the game ended on this sheet) goes with it.
  ~CharacterStats() override;

  // The end of the leave hands the kept battle back.
  uint32_t OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event,
                             GlimmerwickGfx::GWAnimationSet* set) override;
  // The nodes, the unit the interface has selected, the icon cells and the covers.
  void Load() override;
  // Clicks only: the help button, then (help hidden) the slots, back and the arrows.
  bool Update() override;

  // The sheet of the unit on show (an empty one without a unit).
  void ShowCharacter();
  void ShowWeaponStats(const Weapon* weapon);
  void ShowEquipmentStats(const Equipment* item);
  void ShowArmourStats(const Armour* armour);
  void PressHelp();
  // A click on that button (help hidden); false for one that is no choice.
  bool Choose(GlimmerwickGfx::GWSprite2D* button);

  uint32_t unitIndex = 0;
  Character* unit = nullptr;  // the battle's; not owned
  IconUVTables icons;
  GlimmerwickGfx::GWTexture* atlas = nullptr;
  GlimmerwickGfx::GWSprite2D* backButton = nullptr;
  GlimmerwickGfx::GWSprite2D* weaponSlots[2] = {};
  GlimmerwickGfx::GWSprite2D* equipmentSlots[2] = {};
  GlimmerwickGfx::GWSprite2D* armourSlots[2] = {};
  GlimmerwickGfx::GWSprite2D* leftArrow = nullptr;
  GlimmerwickGfx::GWSprite2D* rightArrow = nullptr;
  GlimmerwickGfx::GWSprite2D* leftCover = nullptr;
  GlimmerwickGfx::GWSprite2D* rightCover = nullptr;
  GlimmerwickGfx::GWNode* selectMarker = nullptr;  // "object_select"

 private:
  // The number of units of the battle (0 without one).
  uint32_t UnitCount() const;
  void ShowUnitAt(uint32_t index);
  KeptBattle battle_;
};

}  // namespace Vulmoth

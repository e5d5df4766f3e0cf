// What the squad screens write about units and items: numbers as their panels show them,
// the stat boxes of the character sheet, the shop and the trade screen, and the texts that
// describe each item in the shop and the trade screen. Every text is built in a string of
// its own, so no figure, however large, overruns anything.
#pragma once
#include <cstdint>
#include <string>

namespace Vulmoth {

class Armour;
class Character;
class Equipment;
class Weapon;

// --- Numbers. ---
std::string NumberText(int64_t n);
// "a<between>b", as "%d/%d", "%d-%d" or "%d - %d" write them.
std::string PairText(int64_t a, int64_t b, const char* between);
// "$<n>".
std::string MoneyText(int64_t n);
// 5 x POW kept in a byte, as the sheets and the roster reckon a unit's full sanity.
uint8_t FullSanity(uint8_t pow);

// --- Description texts by item id (0, and ids past a table, for none). ---
constexpr uint32_t kWeaponDescriptionCount = 31;
constexpr uint32_t kEquipmentDescriptionCount = 10;
constexpr uint32_t kArmourDescriptionCount = 13;
extern const uint32_t kWeaponDescriptionTextIds[kWeaponDescriptionCount];
extern const uint32_t kEquipmentDescriptionTextIds[kEquipmentDescriptionCount];
extern const uint32_t kArmourDescriptionTextIds[kArmourDescriptionCount];
uint32_t WeaponDescriptionTextId(uint32_t typeId);
uint32_t EquipmentDescriptionTextId(uint32_t kind);
uint32_t ArmourDescriptionTextId(uint32_t armourId);

// The loaded text of a text id ("" for none).
const std::string& TextOfId(uint32_t id);

// --- The stat box of the shop and of the trade screen. ---
enum class ShopBoxStyle {
  kQuarterMaster,  // names from the items' name texts, damage "min-max", nothing: "" description
  kTrade,          // weapon and armour names as given, damage "min - max", nothing: " " description
};
struct ShopBox {
  std::string name, ap, damage, rangeHit, rangeDamage, armour;
  uint32_t descriptionTextId = 0;  // 0: `emptyDescription` is shown
  std::string emptyDescription;
};
// A null item gives the box of nothing chosen: "-" in every value.
ShopBox WeaponShopBox(const Weapon* weapon, ShopBoxStyle style);
ShopBox EquipmentShopBox(const Equipment* item, ShopBoxStyle style);
ShopBox ArmourShopBox(const Armour* armour, ShopBoxStyle style);

// --- The character sheet's stat box, for an item the unit carries. ---
struct SheetBox {
  std::string ap, name, damage, rangeHit, rangeDamage, san, armour, sanHeal;
};
SheetBox WeaponSheetBox(const Character* unit, const Weapon* weapon);
SheetBox EquipmentSheetBox(const Character* unit, const Equipment* item);
SheetBox ArmourSheetBox(const Armour* armour);
// The damage the unit does with the weapon as its skill scales it: "---" for a spell that
// would do none, else the range with its low end raised to the game's least damage (and
// the high end never below the low one).
std::string SheetDamageText(const Character* unit, const Weapon* weapon);
// What a first aid kit, vitality jab or psychoanalysis book heals in the unit's hands: the
// band of its amounts its first aid (psychoanalysis for the books) reaches; "-" for what
// heals nothing or a skill past 99.
std::string SheetHealingText(const Character* unit, const Equipment* item);

}  // namespace Vulmoth

// The squad screens' figures and stat boxes.
#include "game/squad/ItemSheets.h"

#include <algorithm>

#include "engine/framework/GWTextDatabase.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/Weapon.h"

namespace Vulmoth {

// Turns items into the texts of two kinds of stat box. A shop box shows an item's own figures, in
// one of two styles; a sheet box shows what the item does in a given unit's hands, with damage and
// healing worked out from that unit's skills. Each builder starts from a box of dashes, returns it
// untouched for a null item and otherwise fills in only the fields its kind has, so the rest keep
// their dash. Names and descriptions go through text ids, where 0 stands for no text.
std::string NumberText(int64_t n) { return std::to_string(n); }

// A null separator joins the numbers directly; with " - ", 3 and 8 give "3 - 8".
std::string PairText(int64_t a, int64_t b, const char* between) {
  return std::to_string(a) + (between ? between : "") + std::to_string(b);
}

std::string MoneyText(int64_t n) { return "$" + std::to_string(n); }

// The result is cut to eight bits: a pow of 51 gives 255, the highest that fits, and 52 would wrap
// to 4.
uint8_t FullSanity(uint8_t pow) { return static_cast<uint8_t>(5u * pow); }

// Indexed by weapon type id, so the order of the entries is fixed; a 0 marks a type without a
// description.
const uint32_t kWeaponDescriptionTextIds[kWeaponDescriptionCount] = {
    0,       0x20018, 0x2002D, 0x20002, 0x20021, 0x2001A, 0x20012, 0x20004, 0x2002F, 0x20008, 0x20027,
    0x2000A, 0x20014, 0x2001C, 0x2001F, 0x20029, 0x2002A, 0x2006A, 0x20066, 0x20068, 0x20064, 0x20062,
    0x20060, 0x20000, 0x20016, 0x20006, 0x20010, 0x20023, 0x2000E, 0x2000C, 0,
};
const uint32_t kEquipmentDescriptionTextIds[kEquipmentDescriptionCount] = {
    0, 0x200C2, 0x200C0, 0x200BE, 0x200BC, 0x200B8, 0x200B2, 0x200B4, 0x200B6, 0x200BA,
};
const uint32_t kArmourDescriptionTextIds[kArmourDescriptionCount] = {
    0, 0x200D5, 0x200D7, 0x200D2, 0x200D0, 0x200CE, 0x200CC, 0x200CA, 0x200C8, 0, 0, 0, 0,
};

// An id past the table yields 0, the same as an entry without a text, so callers need no range
// check of their own.
uint32_t WeaponDescriptionTextId(uint32_t typeId) {
  return typeId < kWeaponDescriptionCount ? kWeaponDescriptionTextIds[typeId] : 0;
}
uint32_t EquipmentDescriptionTextId(uint32_t kind) {
  return kind < kEquipmentDescriptionCount ? kEquipmentDescriptionTextIds[kind] : 0;
}
uint32_t ArmourDescriptionTextId(uint32_t armourId) {
  return armourId < kArmourDescriptionCount ? kArmourDescriptionTextIds[armourId] : 0;
}

const std::string& TextOfId(uint32_t id) {
  // Static because a reference to it is returned: it outlives the call when the id is 0 or there
  // is no text database.
  static const std::string none;
  GlimmerwickFramework::GWTextDatabase* texts = GlimmerwickFramework::GWTextDatabase::GetInstance();
  return texts && id ? GlimmerwickFramework::GWTextDatabase::GetString(id, texts) : none;
}

namespace {

const char kDash[] = "-";

ShopBox EmptyShopBox(ShopBoxStyle style) {
  ShopBox box;
  box.name = box.ap = box.damage = box.rangeHit = box.rangeDamage = box.armour = kDash;
  box.emptyDescription = style == ShopBoxStyle::kTrade ? " " : "";
  return box;
}

// The name and ap fields are not dashed here; without an item they keep the defaults of SheetBox.
SheetBox DashedSheetBox() {
  SheetBox box;
  box.damage = box.rangeHit = box.rangeDamage = box.san = box.armour = box.sanHeal = kDash;
  return box;
}

}  // namespace

ShopBox WeaponShopBox(const Weapon* weapon, ShopBoxStyle style) {
  ShopBox box = EmptyShopBox(style);
  if (!weapon) return box;
  // The trade style takes the name stored in the item, the other style looks it up by text id.
  // Equipment, below, uses the text id in both styles.
  box.name = style == ShopBoxStyle::kTrade ? weapon->displayName
                                           : TextOfId(static_cast<uint32_t>(weapon->nameTextId));
  box.ap = NumberText(weapon->APcost);
  box.damage = PairText(weapon->DAMAGEmin, weapon->DAMAGEmax, style == ShopBoxStyle::kTrade ? " - " : "-");
  box.rangeHit = NumberText(weapon->RangeModifier);
  box.rangeDamage = NumberText(weapon->DamageRangeModifier);
  box.descriptionTextId = WeaponDescriptionTextId(weapon->typeId);
  return box;
}

ShopBox EquipmentShopBox(const Equipment* item, ShopBoxStyle style) {
  ShopBox box = EmptyShopBox(style);
  if (!item) return box;
  box.name = TextOfId(static_cast<uint32_t>(item->nameTextId));
  box.ap = NumberText(item->APCost);
  box.descriptionTextId = EquipmentDescriptionTextId(item->kind);
  return box;
}

ShopBox ArmourShopBox(const Armour* armour, ShopBoxStyle style) {
  ShopBox box = EmptyShopBox(style);
  if (!armour) return box;
  box.name = style == ShopBoxStyle::kTrade ? armour->displayName
                                           : TextOfId(static_cast<uint32_t>(armour->nameTextId));
  box.ap = NumberText(armour->APcost);
  box.armour = NumberText(armour->AV);
  box.descriptionTextId = ArmourDescriptionTextId(armour->armourId);
  return box;
}

std::string SheetDamageText(const Character* unit, const Weapon* weapon) {
  if (!weapon) return kDash;
  const double skill = Character::GetSkillForWeapon(unit, weapon);
  // Skill works as a percentage and the cast drops the fraction: at skill 50, damage 5 to 11
  // becomes 2.5 and 5.5, shown as 2 and 5.
  int64_t lo = static_cast<int64_t>(skill / 100.0 * weapon->DAMAGEmin);
  int64_t hi = static_cast<int64_t>(skill / 100.0 * weapon->DAMAGEmax);
  // Has to come before the limits below, which would raise both zeros and hide that the spell does
  // nothing at this skill.
  if (lo == 0 && hi == 0 && weapon->IsSpell()) return "---";
  const int64_t least = GameRules::DamageMin;
  // With a least damage of 3, a range of 0 to 2 has its low end raised to 3; the high end passes
  // the next test as 2 and is then lifted to the low end, giving "3-3".
  if (lo < least) lo = least;
  if (hi < 1) hi = least;
  // With a least damage above 1 the high end could fall below the low one, a range no
  // blow can show: the rules never deal less than the least damage.
  hi = std::max(hi, lo);
  return PairText(lo, hi, "-");
}

std::string SheetHealingText(const Character* unit, const Equipment* item) {
  if (!unit || !item) return kDash;
  int skill = -1;
  // The kind decides which skill counts: 7 and 8 use psychoanalysis, 1, 2, 3, 5 and 6 use first
  // aid. Other kinds heal nothing that could be shown and get the dash.
  switch (item->kind) {
    case 7:
    case 8:
      skill = unit->skills[Character::kPsychoanalysisSkill];
      break;
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
      skill = unit->skills[Character::kFirstAidSkill];
      break;
    default:
      return kDash;
  }
  // Skill picks a band between neighbouring amounts. With amounts 2, 5 and 9, skill 20 shows
  // "0-2", skill 50 "2-5" and skill 80 "5-9"; 33 and 66 still belong to the lower band.
  if (skill <= 33) return PairText(0, item->Amount0, "-");
  if (skill <= 66) return PairText(item->Amount0, item->Amount1, "-");
  if (skill <= 99) return PairText(item->Amount1, item->Amount2, "-");
  return kDash;
}

SheetBox WeaponSheetBox(const Character* unit, const Weapon* weapon) {
  SheetBox box = DashedSheetBox();
  if (!weapon) return box;
  box.ap = NumberText(weapon->APcost);
  box.name = TextOfId(static_cast<uint32_t>(weapon->nameTextId));
  // Unlike the shop box, which prints the weapon's bare range, this one depends on the unit and
  // changes with its skill.
  box.damage = SheetDamageText(unit, weapon);
  box.rangeHit = NumberText(weapon->RangeModifier);
  box.rangeDamage = NumberText(weapon->DamageRangeModifier);
  box.san = PairText(weapon->SanityCostMin, weapon->SanityCostMax, "-");
  return box;
}

SheetBox EquipmentSheetBox(const Character* unit, const Equipment* item) {
  SheetBox box = DashedSheetBox();
  if (!item) return box;
  box.ap = NumberText(item->APCost);
  box.name = TextOfId(static_cast<uint32_t>(item->nameTextId));
  // Healing goes into sanHeal for first aid and psychoanalysis items alike; the san field, which
  // holds a weapon's sanity cost, keeps its dash.
  box.sanHeal = SheetHealingText(unit, item);
  return box;
}

// Takes no unit, since neither the cost nor the armour value shown depends on who wears the piece.
SheetBox ArmourSheetBox(const Armour* armour) {
  SheetBox box = DashedSheetBox();
  if (!armour) return box;
  box.ap = NumberText(armour->APcost);
  box.name = TextOfId(static_cast<uint32_t>(armour->nameTextId));
  box.armour = NumberText(armour->AV);
  return box;
}

}  // namespace Vulmoth

// The unit files' part of "gwdata check": each of the 39 unit types' statistics files
// holds the unit's object under its display name, read as the game reads it (through the
// unit's own key reader), with:
//   - only keys a unit takes, each with a value it can read, and the keys every unit needs;
//   - weapons, armour and equipment that an item file has (an item whose own file is
//     missing or broken is the items' check to name);
//   - numbers inside their fields: bytes, POW at most 51 (five times it is the sanity cap,
//     held in a byte), skills from 0 to 99, MinHP below MaxHP, HP and SAN within their caps,
//     the least sanity loss not above the most;
//   - an action-point cost bonus (from the skill the file sets last) below the cost of each
//     of the unit's items, so that the bonus never takes a cost down to nothing.
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWJson.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/StatTables.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
using GlimmerwickFramework::GWJson;
using Vulmoth::Character;

bool Parses(const char* file) {
  std::string shown;
  Json::Value root;
  return ReadJsonForCheck(file, shown, root, nullptr);
}

// The items the units name, made from their files as the game makes them; an item whose
// file does not read is made bare (its file is reported elsewhere, and its cost is taken
// as unknown) rather than through the loader's box.
Vulmoth::Weapon* WeaponNamed(const char* name) {
  const Vulmoth::WeaponType* type = Vulmoth::Weapon::FindTypeByName(name);
  if (!type) return nullptr;
  if (Parses(type->jsonFile))
    if (Vulmoth::Weapon* w = Vulmoth::CreateWeaponFromFile(name)) return w;
  Vulmoth::Weapon* w = type->create();
  w->SetName(name);
  w->APcost = 0;
  return w;
}
template <class Item>
Item* ItemNamed(const char* name, Item* (*fromFile)(const char*)) {
  const Vulmoth::ItemKind* kind = Vulmoth::FindItemKind(Item::kKinds, Item::kKindCount, name);
  if (!kind) return nullptr;
  if (Parses(kind->jsonFile))
    if (Item* item = fromFile(name)) return item;
  Item* item = new Item();
  item->SetName(name);
  return item;
}
Vulmoth::Armour* ArmourNamed(const char* name) { return ItemNamed(name, Vulmoth::CreateArmourFromFile); }
Vulmoth::Equipment* EquipmentNamed(const char* name) {
  return ItemNamed(name, Vulmoth::CreateEquipmentFromFile);
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// A unit read as the game reads one, noting what its key reader refused and the numbers
// and item names as the file gives them.
class Probe : public Character {
 public:
  explicit Probe(int32_t type) : Character(type) {}
  bool ParseKey(const Json::Value& value, const char* key) override {
    if (!key) return Character::ParseKey(value, key);
    const std::string name = key;
    present.insert(name);
    if (value.isIntegral()) raw[name] = value.asLargestInt();
    if (value.isString()) named[Lower(name)] = GWJson::AsString(value, "");
    if (Character::ParseKey(value, key)) {
      return true;
    }
    // A key some value of the right kind would be taken under: then the value was the fault.
    Character number(unitTypeId), text(unitTypeId);
    const bool known = number.ParseKey(Json::Value(0), key) || text.ParseKey(Json::Value("x"), key);
    refused.push_back("\"" + name + (known ? "\" has a value the unit cannot read" : "\" is no key a unit takes"));
    return false;
  }
  std::vector<std::string> refused;
  std::set<std::string> present;
  std::map<std::string, int64_t> raw;
  std::map<std::string, std::string> named;  // keys in lower case
};

// The keys whose numbers are kept in a byte, and the two that are not.
const char* const kByteKeys[] = {"SAN", "MP", "HP", "MinHP", "MaxHP", "Guile", "POW", "CON", "INT",
                                 "DEX", "STR", "AP", "RevivalTime", "SanityLossMin", "SanityLossMax",
                                 "PointsValue", "XPValue"};
const char* const kRequired[] = {"Root", "Body", "Head", "HP", "MaxHP", "AP",  "POW",
                                 "CON",  "INT",  "DEX",  "STR", "SAN",  "LOS", "WeaponSlot1"};

void CheckUnit(const Vulmoth::UnitTypeRow& row, std::vector<CheckProblem>& problems) {
  std::string shown;
  Json::Value root;
  if (!ReadJsonForCheck(row.statsFile, shown, root, &problems)) return;
  const std::string name = row.displayName;
  // Found as the game finds it: anywhere in the file.
  if (!GWJson::Has(root, name)) {
    problems.push_back({shown, "has no member \"" + name + "\""});
    return;
  }
  Json::Value found;
  const Json::Value* member = &GWJson::Find(found, root, name);
  if (!member->isObject()) {
    problems.push_back({shown, "\"" + name + "\" is not an object"});
    return;
  }
  auto report = [&](const std::string& why) { problems.push_back({shown, name + ": " + why}); };
  Probe unit(static_cast<int32_t>(row.type));
  Vulmoth::JsonStats::ReadJson(unit, *member);
  for (const std::string& why : unit.refused) report(why);
  for (const char* key : kRequired)
    if (!unit.present.count(key)) report(std::string("\"") + key + "\" is missing");

  // Item names.
  const struct {
    const char* key;
    const char* what;
    bool present;
  } slots[] = {{"WeaponSlot1", "weapon", unit.weapons[0] != nullptr},
               {"WeaponSlot2", "weapon", unit.weapons[1] != nullptr},
               {"EquipmentSlot1", "equipment", unit.equipment[0] != nullptr},
               {"EquipmentSlot2", "equipment", unit.equipment[1] != nullptr},
               {"ArmourSlotHead", "armour", unit.armour[0] != nullptr},
               {"ArmourSlotBody", "armour", unit.armour[1] != nullptr}};
  for (const auto& s : slots) {
    auto it = unit.named.find(Lower(s.key));
    if (it == unit.named.end() || s.present || it->second == "None") continue;
    report(std::string(s.key) + " names \"" + it->second + "\", which no " + s.what + " file has");
  }

  // Numbers as the file gives them.
  auto raw = [&unit](const char* key, int64_t fallback) {
    auto it = unit.raw.find(key);
    return it == unit.raw.end() ? fallback : it->second;
  };
  for (const char* key : kByteKeys) {
    const int64_t v = raw(key, 0);
    if (v < 0 || v > 255) report(std::string("\"") + key + "\" is " + std::to_string(v) + ", beyond a byte");
  }
  if (raw("LOS", 0) < 0 || raw("LOS", 0) > 511) report("\"LOS\" is " + std::to_string(raw("LOS", 0)) + ", beyond a byte once halved");
  if (raw("Value", 0) < 0 || raw("Value", 0) > 65535) report("\"Value\" is beyond 16 bits");
  const int64_t pow = raw("POW", 0);
  if (pow > 51) report("POW " + std::to_string(pow) + " is above 51 (five times it must fit in a byte)");
  for (int i = 0; i < Character::kSkillCount; ++i) {
    const char* key = Vulmoth::StatTables::kSkillKeys[i];
    const int64_t v = raw(key, 0);
    if (v < 0 || v > 99) report(std::string("the skill ") + key + " is " + std::to_string(v) + ", outside 0 to 99");
  }
  const int64_t maxHP = raw("MaxHP", 0), minHP = raw("MinHP", 0);
  if (minHP >= maxHP) report("MinHP " + std::to_string(minHP) + " is not below MaxHP " + std::to_string(maxHP));
  if (raw("HP", 0) > maxHP) report("HP is above MaxHP");
  if (pow <= 51 && raw("SAN", 0) > 5 * pow) report("SAN is above five times POW");
  if (raw("SanityLossMin", 0) > raw("SanityLossMax", 0)) report("SanityLossMin is above SanityLossMax");

  // The cost bonus against the unit's own items.
  const uint8_t bonus = unit.apCostBonus;
  if (bonus == 0) return;
  auto cost = [&](const char* item, uint8_t apCost) {
    if (apCost != 0 && bonus >= apCost)
      report("the cost bonus " + std::to_string(bonus) + " of its skills is not below the cost " +
             std::to_string(apCost) + " of " + item);
  };
  for (const Vulmoth::Weapon* w : unit.weapons)
    if (w) cost(w->GetName(), w->APcost);
  for (const Vulmoth::Equipment* e : unit.equipment)
    if (e) cost(e->GetName(), e->APCost);
}

void CheckUnitFiles(const Options&, std::vector<CheckProblem>& problems) {
  // The skill defaults and the cost bonus come from the tables, as in the game; tables
  // that do not read are the units' check to name.
  if (Parses("SkillList.json") && Parses("GeneratedCharacterStats.json")) Character::LoadStatTables();
  Vulmoth::SetBattleWeaponFactory(WeaponNamed);
  Vulmoth::SetBattleItemFactories(ArmourNamed, EquipmentNamed);
  const Vulmoth::UnitTypeRow* rows = Vulmoth::UnitTypeRows();
  for (uint32_t i = 0; i < Vulmoth::kUnitTypeCount; ++i) CheckUnit(rows[i], problems);
  Vulmoth::SetBattleWeaponFactory(nullptr);
  Vulmoth::SetBattleItemFactories(nullptr, nullptr);
}

}  // namespace

GWDATA_CHECK("unit files", CheckUnitFiles);

}  // namespace GWData

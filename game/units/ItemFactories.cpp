// The weapon, armour and equipment factories by display name.
#include "game/units/ItemFactories.h"

#include "engine/framework/GWJson.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

namespace {
// Null means no battle has installed a factory, and the Find functions then read from file. The
// weapon pointer has its own setter, so leaving a battle takes a null call to both setters.
ArmourByName g_battleArmour = nullptr;
EquipmentByName g_battleEquipment = nullptr;
WeaponByName g_battleWeapon = nullptr;

// `number` is the member that receives the kind's id, passed in because armour and equipment keep
// it under different names.
template <class Item>
Item* CreateFromFile(const char* name, uint32_t Item::*number) {
  const ItemKind* kind = FindItemKind(Item::kKinds, Item::kKindCount, name);
  Json::Value member;
  // Both lookups come before the allocation, so a failure has nothing to free.
  if (!kind || !FindItemMember(kind->jsonFile, kind->displayName, member)) return nullptr;
  Item* item = new Item();
  item->SetName(kind->displayName);
  item->*number = kind->id;
  ReadItemMember(*item, member);
  return item;
}
}  // namespace

bool FindItemMember(const char* jsonFile, const char* displayName, Json::Value& member) {
  GWJson doc;
  // Has must come before Find: for a missing key Find yields the document itself, which would then
  // be read as if it were the item.
  if (!jsonFile || !displayName || !doc.Load(jsonFile) || !GWJson::Has(doc.root, displayName)) return false;
  GWJson::Find(member, doc.root, displayName);
  return true;
}

void ReadItemMember(JsonStats& item, const Json::Value& member) {
  if (member.isObject())
    JsonStats::ReadJson(item, member);
  else
    item.ParseKey(member, nullptr);
}

Armour* CreateArmourFromFile(const char* name) { return CreateFromFile(name, &Armour::armourId); }

Equipment* CreateEquipmentFromFile(const char* name) { return CreateFromFile(name, &Equipment::kind); }

Weapon* CreateWeaponFromFile(const char* name) {
  const WeaponType* type = Weapon::FindTypeByName(name);
  Json::Value member;
  if (!type || !FindItemMember(type->jsonFile, type->displayName, member)) return nullptr;
  // The type's own creator picks the concrete class, which is why weapons do not go through
  // CreateFromFile.
  Weapon* weapon = type->create();
  if (!weapon) return nullptr;
  weapon->SetName(type->displayName);
  ReadItemMember(*weapon, member);
  return weapon;
}

void SetBattleWeaponFactory(WeaponByName weapon) { g_battleWeapon = weapon; }

// An installed battle factory has the last word: when it returns null for a name, the file is not
// tried. The same holds for armour and equipment.
Weapon* FindWeaponByName(const char* name) {
  return g_battleWeapon ? g_battleWeapon(name) : CreateWeaponFromFile(name);
}

void SetBattleItemFactories(ArmourByName armour, EquipmentByName equipment) {
  g_battleArmour = armour;
  g_battleEquipment = equipment;
}

Armour* FindArmourByName(const char* name) {
  return g_battleArmour ? g_battleArmour(name) : CreateArmourFromFile(name);
}

Equipment* FindEquipmentByName(const char* name) {
  return g_battleEquipment ? g_battleEquipment(name) : CreateEquipmentFromFile(name);
}

}  // namespace Vulmoth

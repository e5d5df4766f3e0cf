// The weapon, armour and equipment factories by display name.
#include "game/units/ItemFactories.h"

#include "engine/framework/GWJson.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

namespace {
ArmourByName g_battleArmour = nullptr;
EquipmentByName g_battleEquipment = nullptr;
WeaponByName g_battleWeapon = nullptr;

// Loads the kind's file and reads the member keyed by its display name into `item`,
// which gets the kind's name and number first. False when the file or member is missing.
template <class Item>
bool ReadKind(const ItemKind& kind, Item& item, uint32_t Item::*number) {
  GWJson doc;
  if (!doc.Load(kind.jsonFile)) return false;
  if (!GWJson::Has(doc.root, kind.displayName)) return false;
  Json::Value member;
  GWJson::Find(member, doc.root, kind.displayName);
  item.SetName(kind.displayName);
  item.*number = kind.id;
  if (member.isObject())
    JsonStats::ReadJson(item, member);
  else
    item.ParseKey(member, nullptr);
  return true;
}

template <class Item>
Item* CreateFromFile(const char* name, uint32_t Item::*number) {
  const ItemKind* kind = FindItemKind(Item::kKinds, Item::kKindCount, name);
  if (!kind) return nullptr;
  Item* item = new Item();
  if (!ReadKind(*kind, *item, number)) {
    delete item;
    return nullptr;
  }
  return item;
}
}  // namespace

Armour* CreateArmourFromFile(const char* name) { return CreateFromFile(name, &Armour::armourId); }

Equipment* CreateEquipmentFromFile(const char* name) { return CreateFromFile(name, &Equipment::kind); }

Weapon* CreateWeaponFromFile(const char* name) {
  const WeaponType* type = Weapon::FindTypeByName(name);
  if (!type) return nullptr;
  GWJson doc;
  if (!doc.Load(type->jsonFile) || !GWJson::Has(doc.root, type->displayName)) return nullptr;
  Json::Value member;
  GWJson::Find(member, doc.root, type->displayName);
  Weapon* weapon = type->create();
  if (!weapon) return nullptr;
  weapon->SetName(type->displayName);
  if (member.isObject())
    JsonStats::ReadJson(*weapon, member);
  else
    weapon->ParseKey(member, nullptr);
  return weapon;
}

void SetBattleWeaponFactory(WeaponByName weapon) { g_battleWeapon = weapon; }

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

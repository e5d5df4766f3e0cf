// Making weapons, armour and equipment by display name: from the item's JSON file outside a
// battle, or, while a battle is current, as a copy of that battle's item template. The
// battle installs its own factories here; reading item references from a save goes
// through FindWeaponByName, FindArmourByName and FindEquipmentByName, which pick the right family.
#pragma once

#include <json/json.h>

namespace Vulmoth {

class JsonStats;
class Armour;
class Equipment;
class Weapon;

// A new piece of the kind with that display name (exact, letter case counts), read from
// the kind's file; null for a name no kind has ("None" among them), a file that does
// not load or one without the member keyed by the name. The caller owns the result.
Armour* CreateArmourFromFile(const char* name);
Equipment* CreateEquipmentFromFile(const char* name);
// A new weapon of the type's own class (its muzzle-fire holder included) with that
// display name, read from the type's file; no model. Null as for the items above.
Weapon* CreateWeaponFromFile(const char* name);

// The object of an item in its JSON file of the "Json" mount: the member keyed by the
// display name anywhere below the root (`member` receives it). False when the file does
// not load (the JSON access shows its box) or has no such member.
bool FindItemMember(const char* jsonFile, const char* displayName, Json::Value& member);
// Reads a found member into an item: an object through JsonStats::ReadJson, any other
// value handed to ParseKey without a key (which stores nothing).
void ReadItemMember(JsonStats& item, const Json::Value& member);

// The current battle's factories: copies of its templates by display name, null for an
// unknown name. The battle installs them while it is the application's current one and
// clears them (nulls) when it stops being so.
using ArmourByName = Armour* (*)(const char* name);
using EquipmentByName = Equipment* (*)(const char* name);
void SetBattleItemFactories(ArmourByName armour, EquipmentByName equipment);
using WeaponByName = Weapon* (*)(const char* name);
void SetBattleWeaponFactory(WeaponByName weapon);

// A new item by display name from the battle's factories when a battle is current, else
// from its file.
Armour* FindArmourByName(const char* name);
Equipment* FindEquipmentByName(const char* name);
Weapon* FindWeaponByName(const char* name);

}  // namespace Vulmoth

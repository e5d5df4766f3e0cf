// The quartermaster's stock and deals.
#include "game/squad/ShopCounter.h"

#include "engine/framework/GWJson.h"
#include "game/squad/CampaignMoney.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"

using GlimmerwickFramework::GWJson;

namespace Vulmoth {

namespace {

// Each pointer is nulled after its delete, so emptying twice in a row is harmless. That happens on
// every successful Load, which clears the stock before Fill clears it again.
template <class Item>
void Empty(Item* (&slots)[kShopSlotCount]) {
  for (Item*& item : slots) {
    delete item;
    item = nullptr;
  }
}

// The display name a stock key gives, or "" for none.
std::string StockName(const Json::Value& level, const char* kind, int slot) {
  Json::Value found;
  // The keys count from 1 while the arrays count from 0: array index 0 reads "QuarterMaster Weapon
  // 1", and the sale slot, index 8, reads "QuarterMaster Weapon 9".
  const std::string key = std::string("QuarterMaster ") + kind + " " + std::to_string(slot);
  GWJson::Find(found, level, key);
  // A miss gives the searched value (the level, an object) itself; a name must be a text.
  return found.isString() ? GWJson::AsString(found, "") : "";
}

// These overloads let IconId treat the three kinds alike although each keeps its id in a different
// field. An empty slot gives 0.
uint32_t IdOf(const Weapon* w) { return w ? w->typeId : 0; }
uint32_t IdOf(const Equipment* e) { return e ? e->kind : 0; }
uint32_t IdOf(const Armour* a) { return a ? a->armourId : 0; }

// A new item of the same display name, to restock the slot. The argument must not be null and must
// still be alive, as its name is read here.
Weapon* Remake(const Weapon* w) { return CreateWeaponFromFile(w->displayName.c_str()); }
Equipment* Remake(const Equipment* e) { return CreateEquipmentFromFile(e->displayName.c_str()); }
Armour* Remake(const Armour* a) { return CreateArmourFromFile(a->displayName.c_str()); }

// A unit that is given equipment starts with its first slot ready.
void Received(Character& unit, Equipment*) { unit.currentEquipment = 0; }
// The item pointer only selects the overload; weapons and armour need nothing done to the unit.
void Received(Character&, Weapon*) {}
void Received(Character&, Armour*) {}

// The deal of one kind between the member's slot and the shop's.
template <class Item>
ShopDeal Deal(Character& unit, Item*& carried, Item*& offered, CampaignCounters& counters) {
  // `carried` and `offered` refer to the real slots and are overwritten below, so both items are
  // held here first. Either may be null: no `old` means a plain purchase, no `bought` means a
  // sale.
  Item* const old = carried;
  Item* const bought = offered;
  if (!old && !bought) return ShopDeal::kRefused;
  if (!bought) {
    // The value is read before the item is deleted. Halving is whole-number division, so an item
    // worth 75 brings 37.
    EarnMoney(counters, old->Value / 2);
    carried = nullptr;
    delete old;
    return ShopDeal::kSold;
  }
  const uint64_t price = bought->Value;
  const uint64_t credit = old ? old->Value / 2 : 0;
  // The carried item's half value counts towards the price. With 30 in money, a carried item worth
  // 100 and a price of 80, 30 + 50 just covers it and leaves 0. The sum is made in 64 bits so that
  // it cannot wrap, and a refusal leaves both slots and the money as they were.
  if (static_cast<uint64_t>(MoneyOf(counters)) + credit < price) return ShopDeal::kRefused;
  // The credit must be earned before the price is paid, because the money alone may be less than
  // the price, as 30 is against 80.
  if (old) EarnMoney(counters, credit);
  PayMoney(counters, price);
  carried = bought;
  Received(unit, bought);
  delete old;
  // The bought item now belongs to the unit, but it is still alive and can serve as the pattern
  // for its replacement. Without this the shop and the unit would both hold the same item, and
  // both would delete it.
  offered = Remake(bought);
  return old ? ShopDeal::kSwapped : ShopDeal::kBought;
}

}  // namespace

ShopStock::~ShopStock() { Clear(); }

void ShopStock::Clear() {
  Empty(weapons);
  Empty(equipment);
  Empty(armour);
}

void ShopStock::Fill(const Json::Value& level) {
  // The slots are overwritten below without a look at what they held, so earlier items must be
  // deleted first.
  Clear();
  for (int i = 0; i < kShopSlotCount; ++i) {
    std::string name = StockName(level, "Weapon", i + 1);
    if (!name.empty()) weapons[i] = CreateWeaponFromFile(name.c_str());
    name = StockName(level, "Armour", i + 1);
    if (!name.empty()) armour[i] = CreateArmourFromFile(name.c_str());
    name = StockName(level, "Equipment", i + 1);
    if (!name.empty()) equipment[i] = CreateEquipmentFromFile(name.c_str());
  }
}

bool ShopStock::Load(const std::string& levelFile) {
  // Clearing comes before the file is tried, so a failed load leaves an empty shop rather than the
  // previous level's stock.
  Clear();
  GWJson json;
  if (levelFile.empty() || !json.Load(levelFile)) return false;
  Fill(json.root);
  return true;
}

bool ShopStock::Has(ShopKind kind, int slot) const {
  if (slot < 0 || slot >= kShopSlotCount) return false;
  switch (kind) {
    case ShopKind::kWeapons:
      return weapons[slot] != nullptr;
    case ShopKind::kEquipment:
      return equipment[slot] != nullptr;
    case ShopKind::kArmour:
      return armour[slot] != nullptr;
  }
  return false;
}

uint32_t ShopStock::IconId(ShopKind kind, int slot) const {
  if (slot < 0 || slot >= kShopSlotCount) return 0;
  switch (kind) {
    case ShopKind::kWeapons:
      return IdOf(weapons[slot]);
    case ShopKind::kEquipment:
      return IdOf(equipment[slot]);
    case ShopKind::kArmour:
      return IdOf(armour[slot]);
  }
  return 0;
}

uint32_t ShopStock::Value(ShopKind kind, int slot) const {
  if (slot < 0 || slot >= kShopSlotCount) return 0;
  switch (kind) {
    case ShopKind::kWeapons:
      return weapons[slot] ? weapons[slot]->Value : 0;
    case ShopKind::kEquipment:
      return equipment[slot] ? equipment[slot]->Value : 0;
    case ShopKind::kArmour:
      return armour[slot] ? armour[slot]->Value : 0;
  }
  return 0;
}

bool ShopCounter::StepCategory(int direction) {
  // Any direction that is not negative steps forward, 0 included. At either end nothing changes,
  // so the choices made so far stay.
  const int next = static_cast<int>(category) + (direction < 0 ? -1 : 1);
  if (next < 0 || next >= kShopKindCount) return false;
  category = static_cast<ShopKind>(next);
  stockSlot = -1;
  memberWeapon = memberEquipment = memberArmour = -1;
  return true;
}

bool ShopCounter::ChooseStockSlot(int slot) {
  if (slot < 0 || slot >= kShopSlotCount) return false;
  // The slot is stored first and withdrawn if it proves empty, so a click on an empty slot also
  // drops an earlier choice. A number out of range has already returned and leaves that choice
  // alone.
  stockSlot = slot;
  if (slot != kSaleSlot && !stock.Has(category, slot)) {
    stockSlot = -1;
    return false;
  }
  return true;
}

// Only the field of the category on show is set. As StepCategory resets all three, at most one
// kind is chosen when choices are made through these methods.
void ShopCounter::ChooseMemberSlot(int slot) {
  if (slot < 0 || slot > 1) return;
  switch (category) {
    case ShopKind::kWeapons:
      memberWeapon = slot;
      break;
    case ShopKind::kEquipment:
      memberEquipment = slot;
      break;
    case ShopKind::kArmour:
      memberArmour = slot;
      break;
  }
}

int ShopCounter::MemberSlot(ShopKind kind) const {
  switch (kind) {
    case ShopKind::kWeapons:
      return memberWeapon;
    case ShopKind::kEquipment:
      return memberEquipment;
    case ShopKind::kArmour:
      return memberArmour;
  }
  return -1;
}

ShopDeal ShopCounter::Trade(Character* unit, CampaignCounters& counters) {
  // The shop slot is copied and let go before any test, so every outcome needs a new choice, even
  // when there is no unit. The member's slot is let go only once its kind is reached.
  const int s = stockSlot;
  stockSlot = -1;
  if (!unit || s < 0 || s >= kShopSlotCount) return ShopDeal::kNone;
  if (memberEquipment >= 0) {
    // Copied before the reset, since the deal still needs the index. ChooseMemberSlot lets only 0
    // or 1 through, which fits the unit's two slots.
    const int u = memberEquipment;
    memberEquipment = -1;
    return Deal(*unit, unit->equipment[u], stock.equipment[s], counters);
  }
  if (memberArmour >= 0) {
    const int u = memberArmour;
    memberArmour = -1;
    return Deal(*unit, unit->armour[u], stock.armour[s], counters);
  }
  if (memberWeapon >= 0) {
    const int u = memberWeapon;
    memberWeapon = -1;
    return Deal(*unit, unit->weapons[u], stock.weapons[s], counters);
  }
  return ShopDeal::kNone;
}

}  // namespace Vulmoth

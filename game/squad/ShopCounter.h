// The quartermaster's shop without its screen: the stock the level file names (nine slots
// of weapons, of equipment and of armour), the category on show, the shop slot and the
// member's slot the player has chosen, and the deal a right click makes of them: buying
// into an empty slot, selling through an empty shop slot for half the value, or both at
// once. A bought item leaves the shop and its slot is filled again with a new one, so the
// stock never runs out; every item is owned by the shop or by exactly one unit.
#pragma once
#include <json/json.h>

#include <cstdint>
#include <string>

namespace Vulmoth {

class Armour;
class Character;
class Equipment;
class Weapon;
struct CampaignCounters;

enum class ShopKind { kWeapons = 0, kEquipment = 1, kArmour = 2 };
constexpr int kShopKindCount = 3;
constexpr int kShopSlotCount = 9;
// The ninth slot is never drawn: empty unless the level names a ninth item, it is where
// the member's items are sold.
constexpr int kSaleSlot = 8;

class ShopStock {
 public:
  ShopStock() = default;
  ShopStock(const ShopStock&) = delete;
  ShopStock& operator=(const ShopStock&) = delete;
  // The items still in the shop.
  ~ShopStock();

  // Every slot emptied, then slot i of each kind (1 to 9) made from the level's
  // "QuarterMaster Weapon <i>", "... Armour <i>" and "... Equipment <i>", found anywhere in
  // it. A key that is missing, not a text, or names no item leaves its slot empty.
  void Fill(const Json::Value& level);
  // The same from the level file of the "Json" mount; false (every slot empty) when it
  // does not load.
  bool Load(const std::string& levelFile);
  void Clear();

  bool Has(ShopKind kind, int slot) const;
  // The atlas cell id of a slot's item (0 for an empty slot) and its price.
  uint32_t IconId(ShopKind kind, int slot) const;
  uint32_t Value(ShopKind kind, int slot) const;

  Weapon* weapons[kShopSlotCount] = {};
  Equipment* equipment[kShopSlotCount] = {};
  Armour* armour[kShopSlotCount] = {};
};

// What a right click made.
enum class ShopDeal {
  kNone,     // no kind had both slots chosen
  kRefused,  // nothing to trade, or the money does not cover it
  kSold,
  kBought,
  kSwapped,
};

class ShopCounter {
 public:
  // The category on show by an arrow step (-1 or +1); false at either end. The member's
  // chosen slots are let go: only the category on show can be traded, and a choice the
  // player can no longer see must not decide what is bought or sold.
  bool StepCategory(int direction);
  // A shop slot of the category on show (0 to 8). A slot of 1 to 8 without an item cannot
  // be chosen (false, none chosen); the sale slot always can.
  bool ChooseStockSlot(int slot);
  // One of the member's two slots of the category on show.
  void ChooseMemberSlot(int slot);
  int MemberSlot(ShopKind kind) const;

  // The right click: the first of equipment, armour and weapons whose member slot is
  // chosen while a shop slot is. Afterwards no shop slot and no member slot of that kind
  // is chosen, refused or not.
  ShopDeal Trade(Character* unit, CampaignCounters& counters);

  ShopStock stock;
  ShopKind category = ShopKind::kWeapons;
  int stockSlot = -1;
  int memberWeapon = -1;
  int memberEquipment = -1;
  int memberArmour = -1;
};

}  // namespace Vulmoth

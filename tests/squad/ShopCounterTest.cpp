// The quartermaster's stock from a level and its deals: buying, selling for half the
// value, swapping, refusals, the refilled slot and the money counters.
#include <gtest/gtest.h>

#include "game/shell/VulmothApp.h"
#include "game/squad/CampaignMoney.h"
#include "game/squad/ShopCounter.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "tests/squad/SquadFixtures.h"

using namespace Vulmoth;

namespace {

class Shop : public SquadFixture {
 protected:
  // A counter whose first weapon slot sells a Lee Enfield and first equipment slot a gas
  // mask, each at the price asked.
  void Stock(uint32_t rifleValue) {
    counter.stock.Fill(Parse(R"({"a": {"QuarterMaster Weapon 1": "Lee Enfield"},
                                 "QuarterMaster Equipment 1": "Gas Mask"})"));
    ASSERT_NE(counter.stock.weapons[0], nullptr);
    counter.stock.weapons[0]->Value = rifleValue;
  }
  // The unit and the shop's items go before the engine services their holders use.
  void TearDown() override {
    delete counterPtr;
    delete unitPtr;
    SquadFixture::TearDown();
  }
  ShopCounter* counterPtr = new ShopCounter();
  Character* unitPtr = new Character(1);
  ShopCounter& counter = *counterPtr;
  Character& unit = *unitPtr;
};

}  // namespace

TEST_F(Shop, StockComesFromTheLevelAnywhereInIt) {
  counter.stock.Fill(Parse(R"({
    "QuarterMaster Weapon 1": "Lewis Gun",
    "Level Data": {"QuarterMaster Weapon 3": "Club", "QuarterMaster Armour 2": "Steel Helmet"},
    "QuarterMaster Equipment 9": "Gas Mask",
    "QuarterMaster Weapon 4": "No Such Gun",
    "QuarterMaster Weapon 5": 12,
    "QuarterMaster Weapon 10": "Club"})"));
  const ShopStock& s = counter.stock;
  EXPECT_EQ(s.IconId(ShopKind::kWeapons, 0), kWeaponLewis);
  EXPECT_EQ(s.IconId(ShopKind::kWeapons, 2), kWeaponClub);
  EXPECT_EQ(s.IconId(ShopKind::kArmour, 1), 7u);  // the steel helmet's armour id
  EXPECT_TRUE(s.Has(ShopKind::kEquipment, kSaleSlot));
  for (int slot : {1, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(s.Has(ShopKind::kWeapons, slot)) << slot;
  EXPECT_EQ(s.Value(ShopKind::kWeapons, 2), s.weapons[2]->Value);
  EXPECT_EQ(s.Value(ShopKind::kWeapons, 1), 0u);

  // The test level of the data: eight items of each kind but armour, no ninth.
  ASSERT_TRUE(counter.stock.Load("TestSquadLevel.json"));
  EXPECT_EQ(s.IconId(ShopKind::kWeapons, 0), kWeaponLeeEnfield);
  EXPECT_TRUE(s.Has(ShopKind::kWeapons, 7));
  EXPECT_FALSE(s.Has(ShopKind::kWeapons, kSaleSlot));
  EXPECT_TRUE(s.Has(ShopKind::kArmour, 5));
  EXPECT_FALSE(s.Has(ShopKind::kArmour, 6));

  // Level 2's stock: every item it names is one the factories know.
  ASSERT_TRUE(counter.stock.Load("LevelTheBattleOfPuddingLane.json"));
  const int named[kShopKindCount] = {8, 5, 4};
  for (int kind = 0; kind < kShopKindCount; ++kind)
    for (int slot = 0; slot < kShopSlotCount; ++slot)
      EXPECT_EQ(s.Has(static_cast<ShopKind>(kind), slot), slot < named[kind]) << kind << " " << slot;

  // A level file that does not load gives an empty shop.
  EXPECT_FALSE(counter.stock.Load("NoSuchLevel.json"));
  for (int slot = 0; slot < kShopSlotCount; ++slot)
    EXPECT_FALSE(s.Has(ShopKind::kWeapons, slot) || s.Has(ShopKind::kEquipment, slot) ||
                 s.Has(ShopKind::kArmour, slot));
}

TEST_F(Shop, DealsAndTheMoneyCounters) {
  struct Case {
    const char* what;
    uint32_t money;
    int carriedValue;  // -1: the member's slot is empty
    int offeredValue;  // -1: the shop slot is the empty sale slot
    ShopDeal deal;
    uint32_t moneyAfter;
    uint32_t moneyBefore;
  };
  const Case cases[] = {
      {"buy with the exact price", 100, -1, 100, ShopDeal::kBought, 0, 100},
      {"buy one short", 99, -1, 100, ShopDeal::kRefused, 99, 7},
      {"sell an odd value", 10, 75, -1, ShopDeal::kSold, 47, 10},
      {"swap with no money", 0, 100, 50, ShopDeal::kSwapped, 0, 50},
      {"swap the sale does not cover", 0, 40, 50, ShopDeal::kRefused, 0, 7},
      {"nothing for nothing", 30, -1, -1, ShopDeal::kRefused, 30, 7},
      {"sale up to the largest sum", kMoneyLimit - 5, 40, -1, ShopDeal::kSold, kMoneyLimit, kMoneyLimit - 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stock(c.offeredValue < 0 ? 0 : static_cast<uint32_t>(c.offeredValue));
    delete unit.weapons[1];
    unit.weapons[1] = nullptr;
    if (c.carriedValue >= 0) {
      unit.weapons[1] = CreateWeaponFromFile("Club");
      unit.weapons[1]->Value = static_cast<uint32_t>(c.carriedValue);
    }
    Weapon* const carried = unit.weapons[1];
    Weapon* const offered = counter.stock.weapons[0];
    app->counters.money = c.money;
    app->counters.moneyBeforeChange = 7;
    ASSERT_TRUE(counter.ChooseStockSlot(c.offeredValue < 0 ? kSaleSlot : 0));
    counter.ChooseMemberSlot(1);
    EXPECT_EQ(counter.Trade(&unit, app->counters), c.deal);
    EXPECT_EQ(app->counters.money, c.moneyAfter);
    EXPECT_EQ(app->counters.moneyBeforeChange, c.moneyBefore);
    // Either way both choices are let go of.
    EXPECT_EQ(counter.stockSlot, -1);
    EXPECT_EQ(counter.memberWeapon, -1);
    switch (c.deal) {
      case ShopDeal::kBought:
      case ShopDeal::kSwapped:
        // The item changed hands and the shop has a new one of its own in that slot.
        EXPECT_EQ(unit.weapons[1], offered);
        ASSERT_NE(counter.stock.weapons[0], nullptr);
        EXPECT_NE(counter.stock.weapons[0], offered);
        EXPECT_EQ(counter.stock.weapons[0]->displayName, "Lee Enfield");
        break;
      case ShopDeal::kSold:
        EXPECT_EQ(unit.weapons[1], nullptr);
        EXPECT_FALSE(counter.stock.Has(ShopKind::kWeapons, kSaleSlot));
        break;
      default:
        EXPECT_EQ(unit.weapons[1], carried);
        EXPECT_EQ(counter.stock.weapons[0], offered);
    }
  }
}

TEST_F(Shop, OnlyTheCategoryOnShowIsTraded) {
  Stock(10);
  app->counters.money = 1000;
  unit.weapons[0] = CreateWeaponFromFile("Club");
  Weapon* const club = unit.weapons[0];
  // A weapon slot chosen, then the category changed: the weapon choice goes, so an
  // armour shop slot with no armour slot chosen trades nothing.
  counter.ChooseMemberSlot(0);
  ASSERT_TRUE(counter.StepCategory(+1));
  ASSERT_TRUE(counter.StepCategory(+1));
  EXPECT_FALSE(counter.StepCategory(+1));
  EXPECT_EQ(counter.category, ShopKind::kArmour);
  EXPECT_EQ(counter.memberWeapon, -1);
  counter.ChooseStockSlot(kSaleSlot);
  EXPECT_EQ(counter.Trade(&unit, app->counters), ShopDeal::kNone);
  EXPECT_EQ(unit.weapons[0], club);
  EXPECT_EQ(app->counters.money, 1000u);
  EXPECT_EQ(counter.stockSlot, -1);

  // An empty slot of 1 to 8 cannot be chosen; the sale slot always can.
  ASSERT_TRUE(counter.StepCategory(-1));
  EXPECT_EQ(counter.category, ShopKind::kEquipment);
  EXPECT_FALSE(counter.ChooseStockSlot(3));
  EXPECT_EQ(counter.stockSlot, -1);
  EXPECT_TRUE(counter.ChooseStockSlot(0));

  // Equipment bought into the second slot makes the first slot current again.
  unit.currentEquipment = 1;
  counter.ChooseMemberSlot(1);
  EXPECT_EQ(counter.Trade(&unit, app->counters), ShopDeal::kBought);
  ASSERT_NE(unit.equipment[1], nullptr);
  EXPECT_EQ(unit.equipment[1]->displayName, "Gas Mask");
  EXPECT_EQ(unit.currentEquipment, 0);
  // Buying the same slot again gives a second, separate item.
  counter.ChooseStockSlot(0);
  counter.ChooseMemberSlot(0);
  EXPECT_EQ(counter.Trade(&unit, app->counters), ShopDeal::kBought);
  ASSERT_NE(unit.equipment[0], nullptr);
  EXPECT_NE(unit.equipment[0], unit.equipment[1]);
}

TEST(CampaignMoney, NeverWraps) {
  CampaignCounters c;
  c.money = 5;
  EXPECT_FALSE(PayMoney(c, 6));
  EXPECT_EQ(c.money, 5u);
  EXPECT_TRUE(PayMoney(c, 5));
  EXPECT_EQ(c.money, 0u);
  EXPECT_EQ(c.moneyBeforeChange, 5u);
  EXPECT_FALSE(PayMoney(c, 1));
  EarnMoney(c, 0xFFFFFFFFull * 4);
  EXPECT_EQ(c.money, kMoneyLimit);
  // Money stored above the limit (an old save) is spent as the limit.
  c.money = 0xFFFFFFFFu;
  EXPECT_TRUE(PayMoney(c, 1));
  EXPECT_EQ(c.money, kMoneyLimit - 1);
}

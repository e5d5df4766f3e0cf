// The figures the squad screens write about items: the character sheet's damage (skill
// scaled, with the least damage as its floor) and healing ranges, and the stat boxes of
// the shop and the trade screen.
#include <gtest/gtest.h>

#include "game/squad/ItemSheets.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "tests/squad/SquadFixtures.h"

using namespace Vulmoth;

namespace {

// GoogleTest builds a new Sheets for each test, so skills written in one test don't reach the
// next. The unit is made with the object, before SetUp runs, and is deleted ahead of the base
// class's teardown.
class Sheets : public SquadFixture {
 protected:
  // A squad member at sanity 0 is frenzied, which changes its skills: this one is sane.
  void SetUp() override {
    SquadFixture::SetUp();
    unit->SAN = 50;
  }
  void TearDown() override {
    // The least damage is static and outlives the fixture. The damage test leaves it at 3, which
    // would raise the floor for whatever test runs next.
    GameRules::DamageMin = 1;
    delete unit;
    SquadFixture::TearDown();
  }
  Character* unit = new Character(1);
};

}  // namespace

TEST_F(Sheets, DamageIsScaledBySkillAndFloored) {
  struct Case {
    const char* what;
    uint32_t type;
    uint8_t damageMin, damageMax;
    int skill;  // the weapon's skill, index of `skills`
    uint8_t skillValue;
    uint8_t least;
    const char* text;
  };
  // Each end is value * skill / 100, cut to a whole number, then raised to the least damage: 7 and
  // 13 at skill 50 give 3.5 and 6.5, so "3-6". For the club, 2-8 halves to 1-4 and a floor of 3
  // makes it "3-4", while 2-4 halves to 1-2 and both ends rise to 3. A spell at skill 0 shows
  // dashes where a firearm shows the floor.
  const Case cases[] = {
      {"a rifle at half skill", kWeaponLeeEnfield, 6, 12, Character::kFirearmRifleSkill, 50, 1, "3-6"},
      {"truncated, not rounded", kWeaponLeeEnfield, 7, 13, Character::kFirearmRifleSkill, 50, 1, "3-6"},
      {"a spell that does nothing", kWeaponHeatOfGandeth, 4, 9, Character::kVulmothMythosSkill, 0, 1, "---"},
      {"a firearm that does nothing", kWeaponLeeEnfield, 4, 9, Character::kFirearmRifleSkill, 0, 1, "1-1"},
      {"a spell above nothing", kWeaponHeatOfGandeth, 4, 9, Character::kVulmothMythosSkill, 50, 1, "2-4"},
      {"a higher least damage", kWeaponClub, 2, 8, Character::kMartialArtsSkill, 50, 3, "3-4"},
      {"never a high end below the low", kWeaponClub, 2, 4, Character::kMartialArtsSkill, 50, 3, "3-3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Weapon w;
    w.typeId = c.type;
    w.DAMAGEmin = c.damageMin;
    w.DAMAGEmax = c.damageMax;
    // The rows share one unit, so the previous row's skill has to go before this one is set.
    for (uint8_t& s : unit->skills) s = 0;
    unit->skills[c.skill] = c.skillValue;
    GameRules::DamageMin = c.least;
    EXPECT_EQ(SheetDamageText(unit, &w), c.text);
  }
}

TEST_F(Sheets, HealingFollowsTheSkillBand) {
  Equipment kit;
  kit.Amount0 = 5;
  kit.Amount1 = 10;
  kit.Amount2 = 20;
  struct Case {
    uint32_t kind;
    int skill;
    uint8_t value;
    const char* text;
  };
  // The rows sit on the band edges: up to 33 gives 0 to Amount0, 34 to 66 gives Amount0 to
  // Amount1, 67 to 99 gives Amount1 to Amount2, and 100 is past the last band. Kind 8 gets the
  // lowest band despite a first aid of 90, so it doesn't go by that skill.
  const Case cases[] = {
      {1, Character::kFirstAidSkill, 33, "0-5"},      {1, Character::kFirstAidSkill, 34, "5-10"},
      {6, Character::kFirstAidSkill, 66, "5-10"},     {3, Character::kFirstAidSkill, 67, "10-20"},
      {2, Character::kFirstAidSkill, 99, "10-20"},    {5, Character::kFirstAidSkill, 100, "-"},
      {7, Character::kPsychoanalysisSkill, 40, "5-10"}, {8, Character::kFirstAidSkill, 90, "0-5"},
      {4, Character::kFirstAidSkill, 50, "-"},        {9, Character::kFirstAidSkill, 50, "-"},
  };
  for (const Case& c : cases) {
    kit.kind = c.kind;
    // Without this, the psychoanalysis of 40 from the kind 7 row would still be set in the kind 8
    // row.
    for (uint8_t& s : unit->skills) s = 0;
    unit->skills[c.skill] = c.value;
    EXPECT_EQ(SheetHealingText(unit, &kit), c.text) << "kind " << c.kind << " skill " << int(c.value);
  }
  // The gas mask's box shows its AP cost and name and nothing else.
  kit.kind = 4;
  kit.APCost = 2;
  // The kit still has its three amounts and the unit a first aid of 50, so the dashes come from
  // the kind, not from missing figures.
  const SheetBox box = EquipmentSheetBox(unit, &kit);
  EXPECT_EQ(box.ap, "2");
  for (const std::string* s : {&box.damage, &box.rangeHit, &box.rangeDamage, &box.san, &box.armour, &box.sanHeal})
    EXPECT_EQ(*s, "-");
}

// Expected figures are read from the loaded items, so the test checks layout and not the data's
// balance. The two styles differ in the pair's separator and in where the name comes from.
TEST_F(Sheets, ShopAndTradeBoxes) {
  Weapon* rifle = CreateWeaponFromFile("Lee Enfield");
  Armour* helmet = CreateArmourFromFile("Steel Helmet");
  // Both pointers are read below, so a failed load has to end the test here.
  ASSERT_NE(rifle, nullptr);
  ASSERT_NE(helmet, nullptr);
  const ShopBox shop = WeaponShopBox(rifle, ShopBoxStyle::kQuarterMaster);
  const ShopBox trade = WeaponShopBox(rifle, ShopBoxStyle::kTrade);
  EXPECT_EQ(shop.damage, PairText(rifle->DAMAGEmin, rifle->DAMAGEmax, "-"));
  EXPECT_EQ(trade.damage, PairText(rifle->DAMAGEmin, rifle->DAMAGEmax, " - "));
  EXPECT_EQ(shop.name, TextOfId(static_cast<uint32_t>(rifle->nameTextId)));
  EXPECT_EQ(trade.name, "Lee Enfield");
  EXPECT_EQ(shop.armour, "-");
  EXPECT_EQ(shop.descriptionTextId, 0x20018u);
  const ShopBox steel = ArmourShopBox(helmet, ShopBoxStyle::kTrade);
  EXPECT_EQ(steel.armour, NumberText(helmet->AV));
  EXPECT_EQ(steel.damage, "-");
  EXPECT_EQ(steel.descriptionTextId, 0x200CAu);
  // Nothing chosen: a dash in every value, and no description.
  for (ShopBoxStyle style : {ShopBoxStyle::kQuarterMaster, ShopBoxStyle::kTrade}) {
    const ShopBox none = EquipmentShopBox(nullptr, style);
    for (const std::string* s : {&none.name, &none.ap, &none.damage, &none.rangeHit, &none.rangeDamage, &none.armour})
      EXPECT_EQ(*s, "-");
    EXPECT_EQ(none.descriptionTextId, 0u);
    // The trade style's blank description is one space, the quartermaster's an empty string.
    EXPECT_EQ(none.emptyDescription, style == ShopBoxStyle::kTrade ? " " : "");
  }
  // Creature items and ids past a table have no description.
  EXPECT_EQ(WeaponDescriptionTextId(kWeaponTentacleStrike), 0u);
  EXPECT_EQ(WeaponDescriptionTextId(99), 0u);
  EXPECT_EQ(ArmourDescriptionTextId(11), 0u);
  EXPECT_EQ(MoneyText(0x7FFFFFFF), "$2147483647");
  // The product is kept in a byte and wraps instead of stopping at 255: 5 * 60 = 300 becomes 44.
  EXPECT_EQ(FullSanity(60), (5 * 60) & 0xFF);
  // No unit or shop took these items over, so the test frees them itself.
  delete rifle;
  delete helmet;
}

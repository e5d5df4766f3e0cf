// A unit's statistics from its JSON object (the three key groups, the value rules, order
// and nesting, the item slots by name), its names and kinds, and the copy a spawned unit
// makes of its type's prototype.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWNode.h"
#include "game/battle/LevelGrid.h"
#include "game/shell/VulmothApp.h"
#include "game/units/ItemFactories.h"
#include "tests/units/CharacterFixtures.h"
#include "tests/units/UnitsFixtures.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWJson;

namespace {

class Keys : public UnitsTest::JsonFolder {
 protected:
  void SetUp() override {
    JsonFolder::SetUp();
    // The file name is the kind and the item's name without spaces, while the key inside keeps the
    // space; slot keys use the spaced form.
    Write("WeaponLeeEnfield.json", R"({"Lee Enfield": {"DAMAGEmax": 12, "APcost": 4}})");
    Write("WeaponBayonet.json", R"({"Bayonet": {"DAMAGEmax": 9, "APcost": 3}})");
    Write("EquipmentGasMask.json", R"({"Gas Mask": {"UsageCount": 1}})");
    Write("ArmourSteelHelmet.json", R"({"Steel Helmet": {"AV": 2}})");
    // With 0.75 an enemy's MaxHP of 40 reads as 30 and a weapon maximum of 12 as 9, both exact, so
    // no rounding blurs the checks.
    GameSettings::difficultyFactor = 0.75f;
  }
  // EXPECT is used because ASSERT cannot stand in a function that returns a value; a text that
  // does not parse is reported and the test goes on.
  Json::Value Parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(GWJson::Parse(text.data(), text.data() + text.size(), v)) << text;
    return v;
  }
  // One key with a value given as JSON text; the value is wrapped in an array, so that a
  // bare number parses, and taken back out.
  bool Give(Character& unit, const char* key, const std::string& value) {
    // The temporary array lives until the whole expression ends, so its element stays valid during
    // the call.
    return unit.ParseKey(Parse("[" + value + "]")[0], key);
  }
  // Built with the fixture and destroyed after the test, so rows and defaults a test writes do not
  // reach the next one.
  UnitsTest::TablesScope tables;
};

}  // namespace

TEST_F(Keys, EachKeyGroupWithItsValueRules) {
  // A default of 33, unlike any number given below, so that the "lots" case can read 33 only from
  // the table.
  StatTables::skillDefaults[Character::kFirstAidSkill] = 33;
  // The field each case reads back.
  enum Field { kScale10, kLOS, kSTR, kMaxHP, kHPField, kAP, kFirstAid, kRanged, kClose, kRevival, kGas, kValue, kRootLength };
  // `stored` is what ParseKey must return, `expected` what the field must then hold. LOS is halved
  // with the fraction dropped (9 gives 4, 255 gives 127), Scale 1.5 ends at about 1.6, and Value
  // keeps 16 bits (70000 gives 4464). MaxHP also fills HP, which stays at 40 for an enemy while
  // MaxHP drops to 30.
  const struct {
    const char* key;
    const char* value;
    int32_t type;
    bool stored;
    Field field;
    int expected;
  } cases[] = {
      {"Scale", "1.5", 6, true, kScale10, 16},
      {"LOS", "9", 6, true, kLOS, 4},
      {"LOS", "255", 6, true, kLOS, 127},
      {"los", "9", 6, true, kLOS, 4},  // the second group ignores letter case
      {"str", "30", 6, false, kSTR, 7},  // the first does not
      {"STR", "30", 6, true, kSTR, 30},
      {"STR", "300", 6, true, kSTR, 44},  // low 8 bits
      {"STR", "-1", 6, true, kSTR, 255},
      {"STR", "\"strong\"", 6, false, kSTR, 7},  // text for a number: absent
      {"STR", "[1]", 6, false, kSTR, 7},
      {"STR", "2.9", 6, true, kSTR, 2},
      {"MaxHP", "40", 14, true, kMaxHP, 30},  // an enemy at difficulty 0.75
      {"MaxHP", "40", 14, true, kHPField, 40},
      {"MaxHP", "40", 6, true, kMaxHP, 40},
      {"AP", "6", 6, true, kAP, 6},
      {"AP", "6.5", 6, false, kAP, 7},  // only whole numbers
      {"AP", "\"6\"", 6, false, kAP, 7},
      {"FirstAidSkill", "\"lots\"", 6, true, kFirstAid, 33},  // anything else: the default
      {"FirstAidSkill", "61", 6, true, kFirstAid, 61},
      {"EnemyRangedCombatSkill", "\"x\"", 14, false, kRanged, 7},
      {"EnemyRangedCombatSkill", "45", 14, true, kRanged, 45},
      {"MyEnemyCloseCombatSkillToo", "44", 14, true, kClose, 44},  // containment
      {"enemyclosecombatskill", "44", 14, false, kClose, 7},
      {"RevivalTime", "3", 6, true, kRevival, 3},
      {"RevivalTime", "3.0", 6, false, kRevival, 7},
      {"GasEffect", "5", 6, true, kGas, 1},
      {"GasEffect", "0", 6, true, kGas, 0},
      {"Value", "70000", 6, true, kValue, 70000 & 0xFFFF},
      {"searchvalue", "300", 6, true, kValue, 300},
      {"Root", "\"grunt_root\"", 6, true, kRootLength, 10},
      {"Root", "5", 6, false, kRootLength, 0},
      {"Colour", "1", 6, false, kSTR, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    // A new unit for each case, so nothing an earlier case stored can pass for a result of this
    // one.
    Character unit(c.type);
    // Something to see kept when nothing is stored.
    unit.STR = unit.AP = unit.RevivalTime = 7;
    // 7 differs from every value the accepted cases expect in these fields, so a key wrongly taken
    // or wrongly refused shows.
    unit.skills[Character::kEnemyRangedCombatSkill] = unit.skills[Character::kEnemyCloseCombatSkill] = 7;
    EXPECT_EQ(Give(unit, c.key, c.value), c.stored);
    // Brings each field to an int for one comparison. Scale is rounded to tenths to avoid
    // comparing floats (1.6 gives 16.5, cut to 16), and the last branch serves kRootLength, 10 for
    // "grunt_root".
    const int got = c.field == kScale10     ? static_cast<int>(unit.Scale * 10.0f + 0.5f)
                    : c.field == kLOS       ? unit.LOS
                    : c.field == kSTR       ? unit.STR
                    : c.field == kMaxHP     ? unit.MaxHP
                    : c.field == kHPField   ? unit.HP
                    : c.field == kAP        ? unit.AP
                    : c.field == kFirstAid  ? unit.skills[Character::kFirstAidSkill]
                    : c.field == kRanged    ? unit.skills[Character::kEnemyRangedCombatSkill]
                    : c.field == kClose     ? unit.skills[Character::kEnemyCloseCombatSkill]
                    : c.field == kRevival   ? unit.RevivalTime
                    : c.field == kGas       ? unit.GasEffect
                    : c.field == kValue     ? unit.Value
                                            : static_cast<int>(unit.rootModelName.size());
    EXPECT_EQ(got, c.expected);
  }
  Character unit(6);
  // The value is a good number, so only the null key can cause the refusal.
  EXPECT_FALSE(unit.ParseKey(Json::Value(3), nullptr));
}

// Both units get the same keys, so a difference between them comes from the type alone. Slot keys
// count from 1 and the arrays from 0, and letter case does not matter.
TEST_F(Keys, ItemSlotsByNameWithEnemyDamageScaled) {
  Character squad(6), enemy(14);
  for (Character* unit : {&squad, &enemy}) {
    EXPECT_TRUE(Give(*unit, "WeaponSlot1", "\"Lee Enfield\""));
    EXPECT_TRUE(Give(*unit, "weaponslot2", "\"Bayonet\""));
    // Set to 1 first, so that the 0 checked below must come from giving the item. The item itself
    // lands at index 1, so currentEquipment is not simply its slot index.
    unit->currentEquipment = 1;
    EXPECT_TRUE(Give(*unit, "EquipmentSlot2", "\"Gas Mask\""));
    EXPECT_TRUE(Give(*unit, "ArmourSlotHead", "\"Steel Helmet\""));
    // ASSERT, because the lines after it read through these pointers.
    ASSERT_NE(unit->weapons[0], nullptr);
    ASSERT_NE(unit->weapons[1], nullptr);
    ASSERT_NE(unit->equipment[1], nullptr);
    ASSERT_NE(unit->armour[0], nullptr);
    EXPECT_STREQ(unit->equipment[1]->GetName(), "Gas Mask");
    EXPECT_EQ(unit->currentEquipment, 0);
    // Holds for the enemy too: armour is not scaled by difficulty, as 2 x 0.75 cut to a whole
    // number would give 1.
    EXPECT_EQ(unit->armour[0]->AV, 2);
  }
  EXPECT_EQ(squad.weapons[0]->DAMAGEmax, 12);
  EXPECT_EQ(enemy.weapons[0]->DAMAGEmax, 9);  // trunc(12 x 0.75)
  // A name no item has, or anything but a name, empties the slot.
  EXPECT_TRUE(Give(squad, "WeaponSlot1", "\"Sling\""));
  // The loop had filled this slot, so null means it was emptied. ParseKey still returns true: the
  // key was handled even though no item came of it.
  EXPECT_EQ(squad.weapons[0], nullptr);
  EXPECT_TRUE(Give(squad, "WeaponSlot2", "5"));
  EXPECT_EQ(squad.weapons[1], nullptr);
  EXPECT_TRUE(Give(squad, "ArmourSlotHead", "\"None\""));
  EXPECT_EQ(squad.armour[0], nullptr);
  // An unknown name, a number and "None" are ordinary input here and must not put up a message
  // box.
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(Keys, NestedObjectsReadFlatInNameOrder) {
  // Must come before the next line, since OnlyRow overwrites every row. Skills from 50 up then
  // give a bonus of 2 and those below 50 give 0.
  UnitsTest::OnlyRow(StatTables::apCostBonus, StatTables::kAPCostBonusRows, 50, 255, 2);
  StatTables::apCostBonus[1] = {0, 49, 0, 0};
  Character unit(6);
  // Names are walked in ascending byte order: "HP" before "Stats", whose nested "HP"
  // comes last; the skills set the cost bonus in the same order, the last one counts.
  JsonStats::ReadJson(unit, Parse(R"({"Stats": {"HP": 10, "Skills": {"PsychoanalysisSkill": 90}},
                                     "HP": 20, "FirstAidSkill": 10})"));
  // The walk is FirstAidSkill (10, bonus 0), HP 20, then Stats with HP 10 and the skill of 90
  // (bonus 2). In the order of the text HP would end at 20 and the bonus at 0.
  EXPECT_EQ(unit.HP, 10);
  EXPECT_EQ(unit.skills[Character::kPsychoanalysisSkill], 90);
  EXPECT_EQ(unit.apCostBonus, 2);
  Character other(6);
  JsonStats::ReadJson(other, Parse(R"({"VulmothMythosSkill": 20, "FirearmRifleSkill": 80})"));
  // FirearmRifleSkill is read first and gives 2, then VulmothMythosSkill at 20 sets it back to 0;
  // the bonus is neither a sum nor a maximum.
  EXPECT_EQ(other.apCostBonus, 0);
}

TEST_F(Keys, NamesAndKinds) {
  Character unit(1);
  EXPECT_STREQ(unit.GetName(), "NoName");
  unit.SetTypeName("A name that is much longer than thirty-one bytes");
  // A longer name is cut to its first 31 bytes, not refused.
  EXPECT_EQ(std::string(unit.GetName()), std::string("A name that is much longer than thirty-one bytes").substr(0, 31));
  EXPECT_STREQ(static_cast<GlimmerwickGfx::GWRef&>(unit).GetName(), unit.displayName);
  EXPECT_STREQ(Character::GetTypeName(14), "German Soldier");
  // A type without a name gives an empty string, not null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(Character::GetTypeName(0), "");
  EXPECT_STREQ(Character::GetTypeName(42), "");
  // The types sit at the edges of the ranges: 13 and 14 for the sides, 25 and 26 for humans. Type
  // 40 is on the player's side without being human, so neither answer can be derived from the
  // other.
  const struct {
    int32_t type;
    bool player, human, story;
  } kinds[] = {{1, true, true, true},    {6, true, true, false},   {13, true, true, true},
               {14, false, true, false}, {25, false, true, false}, {26, false, false, false},
               {39, false, false, false}, {40, true, false, false}};
  for (const auto& k : kinds) {
    Character u(k.type);
    EXPECT_EQ(Character::IsPlayerSide(&u), k.player) << k.type;
    EXPECT_EQ(Character::IsHuman(&u), k.human) << k.type;
    EXPECT_EQ(Character::IsStoryInvestigator(&u), k.story) << k.type;
  }
  Character armed(14);
  // -1 means that neither slot holds a melee weapon, so the result needs a check before it is used
  // as an index.
  EXPECT_EQ(Character::FindMeleeWeaponSlot(&armed), -1);
  armed.weapons[1] = UnitsTest::MakeWeapon(kWeaponBayonet);
  EXPECT_EQ(Character::FindMeleeWeaponSlot(&armed), 1);
  armed.weapons[0] = UnitsTest::MakeWeapon(kWeaponClub);
  // With a melee weapon in both slots the lower slot wins.
  EXPECT_EQ(Character::FindMeleeWeaponSlot(&armed), 0);
}

TEST_F(Keys, CopyFromAPrototype) {
  using namespace GlimmerwickGfx;
  // Declared before the units and so destroyed after them, since they hold nodes created in it.
  AssetLoaderClass loader;
  Character prototype(14);
  prototype.SetTypeName("German Soldier");
  // Every bit is set, so that any flag carried over from the prototype would show in the check
  // after the copy.
  prototype.flags = 0xFFFFFFFF;
  for (int i = 0; i < Character::kSkillCount; ++i) prototype.skills[i] = static_cast<uint8_t>(10 + i);
  prototype.SanityLossMin = 1;
  prototype.SanityLossMax = 2;
  prototype.PointsValue = 3;
  prototype.XPValue = 4;
  prototype.Value = 500;
  prototype.MinHP = 5;
  prototype.MaxHP = 30;
  prototype.HP = 28;
  prototype.STR = 11;
  prototype.DEX = 12;
  prototype.INT = 13;
  prototype.CON = 14;
  prototype.POW = 15;
  prototype.AP = 6;
  // Stays 8 in the copy: LOS is halved when its JSON key is read, not again here.
  prototype.LOS = 8;
  prototype.Guile = 9;
  prototype.MP = 2;
  prototype.SAN = 40;
  prototype.RevivalTime = 3;
  prototype.GasEffect = 0;
  prototype.currentArmour = 1;
  prototype.Scale = 1.25f;
  prototype.WalkDistanceSpeed = 50.0f;
  prototype.WalkAnimSpeed = 0.5f;
  // This and the next two are nonzero so that the zeros expected later prove they were left
  // behind.
  prototype.apPenalty = 4;
  prototype.apCostBonus = 1;
  prototype.insanityTurns = 1;
  prototype.rootModelName = "soldier_root";
  // Made from the fixture's files because the copy makes its items anew by name. Slot 1 is used,
  // with slot 0 empty, to show that the position is kept.
  prototype.weapons[1] = CreateWeaponFromFile("Lee Enfield");
  prototype.currentWeapon = 1;
  prototype.armour[0] = CreateArmourFromFile("Steel Helmet");
  prototype.equipment[1] = CreateEquipmentFromFile("Gas Mask");
  prototype.currentEquipment = 1;
  // Makes a named node in the loader and adds a reference for the prototype that will hold it; the
  // name is what the clone is checked against.
  auto model = [&loader](const char* name) {
    auto* n = static_cast<GWNode*>(loader.CreateAsset(name, GW_TYPE_DUMMY, false, nullptr));
    n->AddRef();
    return n;
  };
  prototype.rootModel = model("soldier_root");
  prototype.bodyModel = model("soldier_body");

  Character unit(14);
  LevelTile tile;
  // Both pointers are set beforehand so that the nulls after the copy show CopyFrom clearing them.
  unit.tile = &tile;
  unit.nextTile = &tile;
  unit.CopyFrom(&prototype, &loader);
  EXPECT_EQ(unit.flags, Character::kFlagOutOfReach);
  EXPECT_STREQ(unit.GetName(), "German Soldier");
  for (int i = 0; i < Character::kSkillCount; ++i) EXPECT_EQ(unit.skills[i], 10 + i);
  const uint8_t copied[] = {unit.SanityLossMin, unit.SanityLossMax, unit.PointsValue, unit.XPValue, unit.MinHP,
                            unit.MaxHP,         unit.HP,            unit.STR,         unit.DEX,     unit.INT,
                            unit.CON,           unit.POW,           unit.AP,          unit.LOS,     unit.Guile,
                            unit.MP,            unit.SAN,           unit.RevivalTime, unit.GasEffect, unit.currentArmour};
  // In the same order as `copied`, so the index in a failure message finds the field in both
  // lists. MaxHP 30 and HP 28 differ, so a mix-up of the two would show.
  const uint8_t expected[] = {1, 2, 3, 4, 5, 30, 28, 11, 12, 13, 14, 15, 6, 8, 9, 2, 40, 3, 0, 1};
  for (size_t i = 0; i < sizeof copied; ++i) EXPECT_EQ(copied[i], expected[i]) << "field " << i;
  EXPECT_EQ(unit.Value, 500);
  EXPECT_FLOAT_EQ(unit.Scale, 1.25f);
  EXPECT_FLOAT_EQ(unit.WalkDistanceSpeed, 50.0f);
  EXPECT_FLOAT_EQ(unit.WalkAnimSpeed, 0.5f);
  // Not copied: the penalty, the cost bonus, the insanity count and the model names.
  EXPECT_EQ(unit.apPenalty, 0);
  EXPECT_EQ(unit.apCostBonus, 0);
  EXPECT_EQ(unit.insanityTurns, 0);
  EXPECT_TRUE(unit.rootModelName.empty());
  // A copy stands on no tile until it is placed. `tile` is also destroyed before `unit`, so a
  // pointer kept here would outlive what it points to.
  EXPECT_EQ(unit.tile, nullptr);
  EXPECT_EQ(unit.nextTile, nullptr);
  // Items are copies of their own, made by name; an equipment item makes itself current.
  ASSERT_NE(unit.weapons[1], nullptr);
  // A shared weapon would let a change through one unit, such as its ResetTime, reach the other.
  EXPECT_NE(unit.weapons[1], prototype.weapons[1]);
  EXPECT_STREQ(unit.weapons[1]->GetName(), "Lee Enfield");
  EXPECT_EQ(unit.currentWeapon, 1);
  ASSERT_NE(unit.armour[0], nullptr);
  EXPECT_NE(unit.armour[0], prototype.armour[0]);
  ASSERT_NE(unit.equipment[1], nullptr);
  EXPECT_EQ(unit.currentEquipment, 0);
  // Models are clones under the source's names; the root is scaled by the unit's Scale.
  ASSERT_NE(unit.rootModel, nullptr);
  EXPECT_NE(unit.rootModel, prototype.rootModel);
  EXPECT_STREQ(unit.rootModel->GetName(), "soldier_root");
  EXPECT_FLOAT_EQ(unit.rootModel->worldMatrix.m[0], 1.25f);
  EXPECT_FLOAT_EQ(unit.rootModel->worldMatrix.m[10], 1.25f);
  ASSERT_NE(unit.bodyModel, nullptr);
  EXPECT_STREQ(unit.bodyModel->GetName(), "soldier_body");
  // The prototype has no head model, and a missing part stays null in the copy.
  EXPECT_EQ(unit.headModel, nullptr);

  // A survivor carried out of a battle gets no models.
  Character survivor(14);
  // Without a loader the models are skipped although the prototype has two, while the items are
  // still made because their factories do not need it.
  survivor.CopyFrom(&prototype, nullptr);
  EXPECT_EQ(survivor.rootModel, nullptr);
  EXPECT_NE(survivor.weapons[1], nullptr);
}

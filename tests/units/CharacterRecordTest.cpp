// The unit record of saves: its bytes against a record built by hand, the round trip of a
// roster unit and of a unit spawned in a battle, item names no factory knows, unknown
// types, and records cut short.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/gfx/GWNode.h"
#include "game/battle/LevelGrid.h"
#include "game/units/ItemFactories.h"
#include "tests/units/CharacterFixtures.h"
#include "tests/units/UnitsFixtures.h"

using namespace Vulmoth;
using UnitsTest::F32;
using UnitsTest::OpenBytes;
using UnitsTest::Str;
using UnitsTest::U32;
using UnitsTest::U8s;
using UnitsTest::Written;

namespace {

std::string Identity() {
  std::string m;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) m += F32(row == col ? 1.0f : 0.0f);
  return m;
}

class Record : public UnitsTest::JsonFolder {
 protected:
  void SetUp() override {
    JsonFolder::SetUp();
    Write("WeaponLeeEnfield.json", R"({"Lee Enfield": {"DAMAGEmax": 12, "APcost": 4, "Value": 400}})");
    Write("WeaponBayonet.json", R"({"Bayonet": {"DAMAGEmax": 9, "APcost": 3}})");
    Write("ArmourSteelHelmet.json", R"({"Steel Helmet": {"AV": 2, "Value": 130}})");
    Write("EquipmentGasMask.json", R"({"Gas Mask": {"UsageCount": 1, "Amount0": 4}})");
    Write("EnemyGermanSoldier.json",
          R"({"German Soldier": {"HP": 20, "MaxHP": 20, "POW": 10, "WeaponSlot1": "Bayonet"}})");
  }
  // A unit whose every saved field has a value of its own.
  static void Fill(Character& u) {
    u.SetTypeName("Hans Weber");
    u.uniqueId = 0x01020304;
    u.flags = 0x80 | Character::kFlagBeingAttacked | Character::kFlagPanic;
    u.yaw = 1.5f;
    u.targetYaw = -0.25f;
    u.Scale = 1.1f;
    u.WalkDistanceSpeed = 50.0f;
    u.WalkAnimSpeed = 0.75f;
    u.animationLooping = 1;
    for (int i = 0; i < Character::kSkillCount; ++i) u.skills[i] = static_cast<uint8_t>(20 + i);
    u.animState = kAnimWalk;
    u.SanityLossMin = 1;
    u.SanityLossMax = 2;
    u.PointsValue = 3;
    u.XPValue = 4;
    u.Value = 300;
    u.STR = 11;
    u.DEX = 12;
    u.INT = 13;
    u.CON = 14;
    u.POW = 15;
    u.AP = 6;
    u.apCostBonus = 1;
    u.LOS = 7;
    u.Guile = 8;
    u.HP = 18;
    u.MinHP = 0;
    u.MaxHP = 20;
    u.MP = 2;
    u.SAN = 0;
    u.insanityTurns = 1;
    u.RevivalTime = 0;
    u.apPenalty = 2;
    u.GasEffect = 1;
    u.currentEquipment = 0;
    u.currentArmour = 1;
    u.currentWeapon = 0;
  }
  // The bytes Fill's unit is saved as, with the items given.
  static std::string FilledRecord(const std::string& items) {
    return U32(14) + Str("Hans Weber") + U32(0x01020304) + U8s({255, 255}) + U32(0x4001080) + F32(1.5f) +
           F32(-0.25f) + F32(1.1f) + F32(50.0f) + F32(0.75f) + U8s({1, 12}) +
           U8s({20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31}) + Identity() + U32(1) +
           // SanityLossMin .. XPValue, Value 300 as 44 and 1, STR .. the current weapon
           U8s({1, 2, 3, 4, 44, 1, 11, 12, 13, 14, 15, 6, 1, 7, 8, 18, 0, 20, 2, 0, 1, 0, 2, 1, 0, 1, 0}) + items;
  }
  static std::string WeaponRef(const char* name, uint32_t type, uint32_t value, uint8_t damageMax,
                               uint8_t apCost) {
    return Str(name) + U32(type) + U8s({1, 1, 0, 0, apCost, 10}) + U32(value) +
           U8s({0, 0, 0, damageMax, 0, 0, 0, 0, 3, 0});
  }
};

}  // namespace

TEST_F(Record, BytesAsBuiltByHand) {
  Character unit(14);
  Fill(unit);
  unit.weapons[0] = CreateWeaponFromFile("Lee Enfield");
  unit.armour[1] = CreateArmourFromFile("Steel Helmet");
  const std::string items = WeaponRef("Lee Enfield", 1, 400, 12, 4) + Str("None") + Str("None") +
                            Str("Steel Helmet") + U32(7) + U8s({2, 0, 0}) + U32(130) + Str("None") + Str("None");
  const std::string got = Written([&](GlimmerwickFramework::GWFile& f) { Character::SaveState(&unit, f); });
  EXPECT_EQ(got, FilledRecord(items));
}

TEST_F(Record, RosterRoundTripKeepsEveryFieldAndValueAbove255) {
  Character unit(14);
  Fill(unit);
  unit.weapons[1] = CreateWeaponFromFile("Lee Enfield");
  unit.weapons[1]->ResetTime = 2;
  unit.armour[0] = CreateArmourFromFile("Steel Helmet");
  unit.equipment[1] = CreateEquipmentFromFile("Gas Mask");
  unit.currentEquipment = 1;
  const std::string bytes = Written([&](GlimmerwickFramework::GWFile& f) {
    Character::SaveState(&unit, f);
    Character::SaveState(&unit, f);
  });
  GlimmerwickFramework::GWFile f;
  OpenBytes(f, bytes);
  for (int copy = 0; copy < 2; ++copy) {
    Character* loaded = nullptr;
    ASSERT_TRUE(Character::LoadState(f, loaded));
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<Character> own(loaded);
    EXPECT_EQ(loaded->unitTypeId, 14);
    EXPECT_STREQ(loaded->GetName(), "Hans Weber");
    EXPECT_EQ(loaded->uniqueId, 0x01020304u);
    EXPECT_EQ(loaded->tile, nullptr);
    // Everything but the attack in progress.
    EXPECT_EQ(loaded->flags, unit.flags & ~Character::kFlagBeingAttacked);
    EXPECT_FLOAT_EQ(loaded->yaw, 1.5f);
    EXPECT_FLOAT_EQ(loaded->targetYaw, -0.25f);
    EXPECT_FLOAT_EQ(loaded->Scale, 1.1f);
    EXPECT_FLOAT_EQ(loaded->WalkDistanceSpeed, 50.0f);
    EXPECT_FLOAT_EQ(loaded->WalkAnimSpeed, 0.75f);
    EXPECT_EQ(loaded->animationLooping, 1);
    EXPECT_EQ(0, std::memcmp(loaded->skills, unit.skills, sizeof unit.skills));
    EXPECT_EQ(loaded->animState, kAnimWalk);
    EXPECT_EQ(loaded->Value, 300);
    const uint8_t got[] = {loaded->SanityLossMin, loaded->SanityLossMax, loaded->PointsValue, loaded->XPValue,
                           loaded->STR, loaded->DEX, loaded->INT, loaded->CON, loaded->POW, loaded->AP,
                           loaded->apCostBonus, loaded->LOS, loaded->Guile, loaded->HP, loaded->MinHP,
                           loaded->MaxHP, loaded->MP, loaded->SAN, loaded->insanityTurns, loaded->RevivalTime,
                           loaded->apPenalty, loaded->GasEffect, loaded->currentArmour, loaded->currentWeapon};
    const uint8_t want[] = {1, 2, 3, 4, 11, 12, 13, 14, 15, 6, 1, 7, 8, 18, 0, 20, 2, 0, 1, 0, 2, 1, 1, 0};
    for (size_t i = 0; i < sizeof got; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i;
    // The saved items, not the factory's bayonet; a loaded equipment item is current.
    EXPECT_EQ(loaded->weapons[0], nullptr);
    ASSERT_NE(loaded->weapons[1], nullptr);
    EXPECT_STREQ(loaded->weapons[1]->GetName(), "Lee Enfield");
    EXPECT_EQ(loaded->weapons[1]->ResetTime, 2);
    ASSERT_NE(loaded->armour[0], nullptr);
    EXPECT_EQ(loaded->armour[1], nullptr);
    EXPECT_EQ(loaded->equipment[0], nullptr);
    ASSERT_NE(loaded->equipment[1], nullptr);
    EXPECT_EQ(loaded->currentEquipment, 0);
  }
  EXPECT_EQ(f.Remaining(), 0u);

  // A file of the older kind, with 0 in the byte after Value's: the low byte alone.
  std::string old = bytes.substr(0, bytes.size() / 2);
  const size_t valueHigh = 4 + 4 + 11 + 4 + 2 + 4 + 20 + 2 + 12 + 64 + 4 + 5;
  ASSERT_EQ(static_cast<uint8_t>(old[valueHigh]), 1);
  old[valueHigh] = 0;
  GlimmerwickFramework::GWFile o;
  OpenBytes(o, old);
  Character* loaded = nullptr;
  ASSERT_TRUE(Character::LoadState(o, loaded));
  std::unique_ptr<Character> own(loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Value, 44);
}

TEST_F(Record, UnknownItemNamesAndTypesKeepTheRestAligned) {
  Character unit(14);
  Fill(unit);
  // Weapon 0 names a weapon no factory knows; its bytes must still be read past.
  const std::string items = WeaponRef("Sling", 31, 5, 2, 1) + WeaponRef("Bayonet", 8, 0, 9, 3) +
                            Str("Kettle Helmet") + U32(99) + U8s({5, 0, 1}) + U32(1) + Str("None") +
                            Str(std::string(200, 'x')) + U32(1) + U32(12) + U8s({1, 1, 4, 7, 10, 0}) + U32(120) +
                            Str("Gas Mask") + U32(4) + U32(12) + U8s({1, 0, 4, 7, 10, 0}) + U32(120);
  std::string unknownType = FilledRecord(items);
  std::memcpy(&unknownType[0], U32(42).data(), 4);
  std::string aboveAny = FilledRecord(items);
  std::memcpy(&aboveAny[0], U32(1000).data(), 4);
  const std::string bytes = FilledRecord(items) + unknownType + aboveAny + FilledRecord(items);
  GlimmerwickFramework::GWFile f;
  OpenBytes(f, bytes);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    Character* loaded = nullptr;
    ASSERT_TRUE(Character::LoadState(f, loaded));
    if (i == 1 || i == 2) {
      EXPECT_EQ(loaded, nullptr);  // type 42, or above: no unit, the record read through
      continue;
    }
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<Character> own(loaded);
    EXPECT_EQ(loaded->weapons[0], nullptr);
    ASSERT_NE(loaded->weapons[1], nullptr);
    EXPECT_STREQ(loaded->weapons[1]->GetName(), "Bayonet");
    EXPECT_EQ(loaded->armour[0], nullptr);
    EXPECT_EQ(loaded->equipment[0], nullptr);  // a name too long for any item
    ASSERT_NE(loaded->equipment[1], nullptr);
    EXPECT_STREQ(loaded->equipment[1]->GetName(), "Gas Mask");
    EXPECT_EQ(loaded->HP, 18);
  }
  EXPECT_EQ(f.Remaining(), 0u);
}

TEST_F(Record, ARecordCutShortMakesNothing) {
  Character unit(14);
  Fill(unit);
  unit.weapons[0] = CreateWeaponFromFile("Lee Enfield");
  unit.equipment[1] = CreateEquipmentFromFile("Gas Mask");
  const std::string whole = Written([&](GlimmerwickFramework::GWFile& f) { Character::SaveState(&unit, f); });
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    const std::string part = whole.substr(0, cut);
    GlimmerwickFramework::GWFile f;
    OpenBytes(f, part);
    Character* loaded = reinterpret_cast<Character*>(&unit);
    EXPECT_FALSE(Character::LoadState(f, loaded)) << "cut at " << cut;
    EXPECT_EQ(loaded, nullptr);
  }
  // Counted lengths beyond the bytes left: the name, and a skill count.
  std::string name = whole;
  std::memcpy(&name[4], U32(0x7FFFFFFF).data(), 4);
  std::string skills = whole;
  skills[4 + 4 + 11 + 4 + 2 + 4 + 20 + 1] = static_cast<char>(255);
  for (const std::string& bad : {name, skills.substr(0, 4 + 4 + 11 + 4 + 2 + 4 + 20 + 2 + 100)}) {
    GlimmerwickFramework::GWFile f;
    OpenBytes(f, bad);
    Character* loaded = nullptr;
    EXPECT_FALSE(Character::LoadState(f, loaded));
    EXPECT_EQ(loaded, nullptr);
  }
  // A longer skill list than the record has room for is read past; the first 12 count.
  std::string longer = whole;
  const size_t countAt = 4 + 4 + 11 + 4 + 2 + 4 + 20 + 1;
  longer[countAt] = 14;
  longer.insert(countAt + 1 + 12, std::string("\x05\x06", 2));
  GlimmerwickFramework::GWFile f;
  OpenBytes(f, longer);
  Character* loaded = nullptr;
  ASSERT_TRUE(Character::LoadState(f, loaded));
  std::unique_ptr<Character> own(loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->skills[11], 31);
  EXPECT_EQ(loaded->HP, 18);
  EXPECT_EQ(f.Remaining(), 0u);
}

namespace {
Character* g_spawned = nullptr;
LevelTile* g_spawnTile = nullptr;
// The battle's spawner as the factory will be: a unit of the name's type on the tile.
Character* SpawnForTest(LevelTile* tile, const char* name) {
  g_spawnTile = tile;
  const uint8_t type = Character::GetTypeByName(name);
  if (!type) return nullptr;
  g_spawned = new Character(type);
  g_spawned->tile = tile;
  g_spawned->rootModel = new GlimmerwickGfx::GWNode(GlimmerwickGfx::GW_TYPE_DUMMY);
  g_spawned->weapons[0] = UnitsTest::MakeWeapon(kWeaponBayonet);
  return g_spawned;
}
}  // namespace

TEST_F(Record, InABattleUnitsComeBackOnTheirTiles) {
  UnitsTest::Battle battle(6, 4);
  Character unit(14);
  Fill(unit);
  LevelTile* tile = battle.Tile(3, 2);
  unit.tile = tile;
  Character roster(9);
  Fill(roster);
  const std::string bytes = Written([&](GlimmerwickFramework::GWFile& f) {
    Character::SaveState(&unit, f);
    Character::SaveState(&roster, f);
  });
  unit.tile = nullptr;
  // Without the battle's spawner nothing can be made, and the record is still read (the
  // battle installs its own; this test takes it away).
  SetBattleUnitSpawner(nullptr);
  GlimmerwickFramework::GWFile none;
  OpenBytes(none, bytes);
  Character* loaded = nullptr;
  ASSERT_TRUE(Character::LoadState(none, loaded));
  EXPECT_EQ(loaded, nullptr);

  SetBattleUnitSpawner(SpawnForTest);
  GlimmerwickFramework::GWFile f;
  OpenBytes(f, bytes);
  ASSERT_TRUE(Character::LoadState(f, loaded));
  ASSERT_EQ(loaded, g_spawned);
  EXPECT_EQ(g_spawnTile, tile);
  std::unique_ptr<Character> first(loaded);
  // The spawner's items make way for the saved ones (none here), and the saved matrix
  // becomes the root model's.
  EXPECT_EQ(loaded->weapons[0], nullptr);
  EXPECT_FLOAT_EQ(loaded->rootModel->GetLocalMatrix().m[0], 1.0f);
  // A roster unit saved without a tile is spawned without one.
  ASSERT_TRUE(Character::LoadState(f, loaded));
  std::unique_ptr<Character> second(loaded);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(g_spawnTile, nullptr);
  SetBattleUnitSpawner(nullptr);
}

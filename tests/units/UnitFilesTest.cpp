// The sample data's 39 unit files, read as the roster reads them: each type's unit with
// its statistics and items, model names the asset loader can find without mistaking one
// for another, and the name texts of the named types in every language.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/StatTables.h"
#include "game/units/UnitTypes.h"
#include "game/units/Weapon.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWTextDatabase;

namespace {
class UnitFiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    MountDataFolders();
    InitDatabases("English");
    ASSERT_TRUE(LoadStartTables());
    StatTables::LoadStatTables();
  }
  void SetUp() override { GlimmerwickPlatform::GWClearMessageBoxLog(); }
  void TearDown() override { EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty()); }
};
}  // namespace

TEST_F(UnitFiles, EveryTypeMakesItsUnitWithItsItems) {
  std::set<std::string> models;
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    const UnitTypeRow& row = UnitTypeRows()[i];
    SCOPED_TRACE(row.displayName);
    std::unique_ptr<Character> unit(CreateCharacterByName(row.displayName));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unitTypeId, static_cast<int32_t>(row.type));
    EXPECT_LE(unit->POW, 51);
    EXPECT_GT(unit->MaxHP, unit->MinHP);
    EXPECT_GT(unit->HP, unit->MinHP);
    EXPECT_LE(unit->SAN, 5 * unit->POW);
    EXPECT_GT(unit->Scale, 0.5f);
    // Everyone carries a weapon it can afford with the points of its turn.
    ASSERT_NE(unit->weapons[0], nullptr);
    EXPECT_EQ(unit->currentWeapon, 0);
    // (A new unit's points are refilled: the armour's weight is already off.)
    int ap = unit->AP;
    if (Character::IsPlayerSide(unit.get())) {
      ap = Character::GetMaxAP(unit.get());
      for (const Armour* a : unit->armour)
        if (a) ap -= a->APcost;
    }
    EXPECT_GE(ap, unit->weapons[0]->APcost);
    for (const Equipment* e : unit->equipment) {
      if (e) {
        EXPECT_GE(e->kind, 1u);
      }
    }
    // Squad members have their sanity; creatures cost the squad theirs.
    EXPECT_EQ(unit->SanityLossMax > 0, row.type >= 26);
    for (const std::string* name : {&unit->rootModelName, &unit->bodyModelName, &unit->headModelName}) {
      EXPECT_FALSE(name->empty());
      EXPECT_TRUE(models.insert(*name).second) << *name;
    }
  }
  // The loader falls back to a name containing the one asked for: no model name may
  // stand inside another.
  for (const std::string& a : models) {
    for (const std::string& b : models) {
      if (a != b) {
        EXPECT_EQ(b.find(a), std::string::npos) << a << " in " << b;
      }
    }
  }
}

TEST_F(UnitFiles, NamedTypesHaveTheirNameInEveryLanguage) {
  for (const char* language : {"English", "Deutsch", "Français", "Español", "Italiano"}) {
    InitDatabases(language);
    ASSERT_TRUE(LoadStartTables());
    GWTextDatabase* texts = GWTextDatabase::GetInstance();
    for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
      const UnitTypeRow& row = UnitTypeRows()[i];
      if (!row.nameTextId) continue;
      const std::string& name = GWTextDatabase::GetString(row.nameTextId, texts);
      EXPECT_NE(&name, &GWTextDatabase::NullString()) << language << " " << row.displayName;
      EXPECT_FALSE(name.empty()) << language << " " << row.displayName;
      EXPECT_LE(name.size(), 31u) << language << " " << name;
    }
  }
  InitDatabases("English");
}

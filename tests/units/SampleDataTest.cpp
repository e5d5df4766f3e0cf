// The sample data set's item and statistic table files, read through the game's own
// readers from the generated Data folder: every kind loads from its file with a name the
// text tables hold and the numbers its use needs, and the tables cover every key the
// statistics can give.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/StatTables.h"
#include "game/units/Weapon.h"

using GlimmerwickFramework::GWTextDatabase;
using Vulmoth::Armour;
using Vulmoth::Equipment;
using Vulmoth::StatTables;

// Loads the data once for the whole suite, and the tests share it. Each test also fails if a
// message box was raised while it ran, even when its own checks pass.
class SampleData : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The root has to be set before the folders are mounted, and the databases and start tables
    // are then read through those mounts.
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    Vulmoth::MountDataFolders();
    // The language decides the names read back, which is why the steel helmet is expected under
    // its German one.
    Vulmoth::InitDatabases("Deutsch");
    ASSERT_TRUE(Vulmoth::LoadStartTables());
  }
  void SetUp() override { GlimmerwickPlatform::GWClearMessageBoxLog(); }
  void TearDown() override { EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty()); }
  // An unknown id yields the shared null string, so the addresses are compared and not the
  // contents. Negative ids, such as the -1 stored for a name that isn't found, are turned away
  // before the cast makes them huge.
  static bool HasText(int32_t id) {
    return id >= 0 && &GWTextDatabase::GetString(static_cast<uint32_t>(id), GWTextDatabase::GetInstance()) !=
                          &GWTextDatabase::NullString();
  }
};

// Goes through the game's own list of kinds, so a kind added there without a data file fails here.
TEST_F(SampleData, EveryArmourKindLoadsFromItsFile) {
  for (const Vulmoth::ItemKind& kind : Armour::kKinds) {
    SCOPED_TRACE(kind.displayName);
    std::unique_ptr<Armour> a(Vulmoth::CreateArmourFromFile(kind.displayName));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->armourId, kind.id);
    EXPECT_STREQ(a->GetName(), kind.displayName);
    EXPECT_TRUE(HasText(a->nameTextId));
    // A new piece has AV 0, so this also catches a file whose value is missing or of the wrong
    // kind.
    EXPECT_GT(a->AV, 0);
    // Helmets give "BodyHead": 0, which sets the flag.
    EXPECT_EQ(a->bodyHead, std::string(kind.displayName).find("Helmet") != std::string::npos ? 1 : 0);
  }
  std::unique_ptr<Armour> steel(Vulmoth::CreateArmourFromFile("Steel Helmet"));
  ASSERT_NE(steel, nullptr);
  EXPECT_EQ(
      GWTextDatabase::GetString(static_cast<uint32_t>(steel->nameTextId), GWTextDatabase::GetInstance()),
      "Stahlhelm");
  EXPECT_EQ(steel->AV, 2);
  EXPECT_EQ(steel->Value, 130u);
}

TEST_F(SampleData, EveryWeaponTypeLoadsAsItsOwnClass) {
  for (const Vulmoth::WeaponType& type : Vulmoth::Weapon::kTypes) {
    SCOPED_TRACE(type.displayName);
    std::unique_ptr<Vulmoth::Weapon> w(Vulmoth::CreateWeaponFromFile(type.displayName));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->typeId, type.id);
    EXPECT_STREQ(w->GetName(), type.displayName);
    EXPECT_TRUE(HasText(w->nameTextId));
    // Both sides are compared as yes or no: a type with a holder class must have a muzzle fire,
    // and one without must have none.
    EXPECT_EQ(w->GetMuzzleFire() != nullptr, type.holderClass != nullptr);
    EXPECT_GT(w->APcost, 0);
    EXPECT_GT(w->Range, 0);
    EXPECT_LE(w->DAMAGEmin, w->DAMAGEmax);
    EXPECT_GT(w->DAMAGEmax, 0);
    EXPECT_LE(w->SanityCostMin, w->SanityCostMax);
    // Spells cost their caster sanity; nothing else does.
    EXPECT_EQ(w->SanityCostMax > 0, w->IsSpell());
    // Only the pigeons have to wait between uses.
    EXPECT_EQ(w->ResetTime > 0, w->IsPigeon());
  }
}

TEST_F(SampleData, EveryEquipmentKindLoadsWithItsThreeAmounts) {
  for (const Vulmoth::ItemKind& kind : Equipment::kKinds) {
    SCOPED_TRACE(kind.displayName);
    std::unique_ptr<Equipment> e(Vulmoth::CreateEquipmentFromFile(kind.displayName));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->kind, kind.id);
    EXPECT_STREQ(e->GetName(), kind.displayName);
    EXPECT_TRUE(HasText(e->nameTextId));
    EXPECT_GE(e->UsageCount, 1);
    EXPECT_EQ(e->fixedWord, 12u);
    // Each file gives all three amounts, some through the healing aliases, rising with skill.
    EXPECT_NE(e->Amount0, 255);
    // 255 is the value of a new item, so any other number shows that the file, under either name,
    // reached the field.
    EXPECT_NE(e->Amount2, 255);
    EXPECT_LE(e->Amount0, e->Amount1);
    // An Amount1 left at its default of 255 would fail here against a smaller Amount2.
    EXPECT_LE(e->Amount1, e->Amount2);
    EXPECT_LE(e->SanityCostMin, e->SanityCostMax);
    EXPECT_EQ(e->APCost == 0, kind.id == 4);  // only the gas mask is never used
  }
  std::unique_ptr<Equipment> kit(Vulmoth::CreateEquipmentFromFile("Large First Aid Kit"));
  ASSERT_NE(kit, nullptr);
  EXPECT_EQ(kit->Amount0, 15);  // "HEALINGmin"
  EXPECT_EQ(kit->Amount2, 35);  // "HEALINGmax"
  EXPECT_EQ(kit->UsageCount, 3);
  std::unique_ptr<Equipment> rlyeh(Vulmoth::CreateEquipmentFromFile("Health of Rlyeh"));
  ASSERT_NE(rlyeh, nullptr);
  EXPECT_EQ(rlyeh->SanityCostMin, 5);
  EXPECT_EQ(rlyeh->SanityCostMax, 15);
}

TEST_F(SampleData, StatTablesCoverEveryKeyAndNoBonusCutsACostToTheFloor) {
  // Fills the tables; the look-ups below read from them.
  StatTables::LoadStatTables();
  for (int i = 0; i < StatTables::kSkillCount; ++i) {
    EXPECT_GT(StatTables::SkillDefault(i), 0) << StatTables::kSkillKeys[i];
    EXPECT_LT(StatTables::SkillDefault(i), 100) << StatTables::kSkillKeys[i];
  }
  // Keys are skill values (0 to 255), POW or STR (bytes), or sums of two bytes.
  const struct {
    const char* table;
    const Vulmoth::StatRangeRow* rows;
    int count;
    // The largest key the table can be asked for: 255 for a single byte, 255 + 255 = 510 for a sum
    // of two.
    int highestKey;
  } tables[] = {
      {"AP-cost bonus", StatTables::apCostBonus, StatTables::kAPCostBonusRows, 255},
      {"spell power", StatTables::spellPowerBonus, StatTables::kSpellPowerBonusRows, 255},
      {"melee damage", StatTables::meleeDamageBonus, StatTables::kMeleeDamageBonusRows, 255},
      {"revival time", StatTables::revivalTime, StatTables::kRevivalTimeRows, 510},
      {"critical hit", StatTables::criticalHitThreshold, StatTables::kCriticalHitThresholdRows, 510},
      {"action points", StatTables::actionPoints, StatTables::kActionPointsRows, 510},
  };
  // Tries each key from 0 up, so a gap between two rows is found as well as a table that ends too
  // early. The first gap ends the test and is named with its table.
  for (const auto& t : tables)
    for (int key = 0; key <= t.highestKey; ++key)
      ASSERT_NE(StatTables::FindRow(t.rows, t.count, key), nullptr) << t.table << " " << key;

  int32_t ap = 0, min = 0, max = 0;
  // The key is a sum, here 105, and must land in a row that gives 6 points.
  ASSERT_TRUE(StatTables::ActionPoints(60 + 45, ap));
  EXPECT_EQ(ap, 6);
  StatTables::MeleeDamageBonus(45, min, max);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(max, 4);
  EXPECT_EQ(StatTables::RevivalTime(12 + 10), 4);

  uint8_t largest = 0;
  for (int v = 0; v <= 255; ++v) {
    // Reset for each value, so a look-up that writes nothing counts as no bonus and not as the
    // previous one.
    uint8_t bonus = 0;
    StatTables::APCostBonusFor(v, bonus);
    largest = std::max(largest, bonus);
  }
  // Without at least one real bonus the comparison below would hold for any cost above 0 and show
  // nothing.
  EXPECT_GT(largest, 0);
  for (const Vulmoth::ItemKind& kind : Equipment::kKinds) {
    std::unique_ptr<Equipment> e(Vulmoth::CreateEquipmentFromFile(kind.displayName));
    ASSERT_NE(e, nullptr);
    // An item without a cost, the gas mask, has nothing to reduce.
    if (e->APCost != 0) {
      // Strictly greater, so that at least 1 point is left after the largest bonus: a cost equal
      // to the bonus would come to 0.
      EXPECT_GT(e->APCost, largest) << kind.displayName;
    }
  }
}

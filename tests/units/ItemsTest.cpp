// Armour and equipment as objects: copying, the kind tables, the file factories, and
// their references in saves, written against hand-built bytes and read back from them,
// damaged and unknown ones included.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/platform/GWMessageBox.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "tests/units/UnitsFixtures.h"

using GlimmerwickFramework::GWFile;
using UnitsTest::OpenBytes;
using UnitsTest::Str;
using UnitsTest::U32;
using UnitsTest::U8s;
using UnitsTest::Written;
using Vulmoth::Armour;
using Vulmoth::Equipment;
using Vulmoth::ItemKind;

// These tests follow armour and equipment from a display name to an object and through a save. A
// name picks a row in a kind table, the row names a JSON file, and the factory fills a new item
// from the member with that name. A saved reference is a length, the name with its closing zero,
// and a record of 11 bytes for armour or 18 for equipment, while an empty slot is just the name
// "None". Loading builds the item from its definition and reads past the record, so the next
// reference starts at the right byte. The battle's factories are process-wide and must be taken
// out again after use.
TEST(ItemCopies, CopiesCarryEveryFieldAndOwnTheirName) {
  Armour a;
  a.nameTextId = 0x20010;
  a.armourId = 7;
  a.AV = 3;
  a.APcost = 1;
  a.bodyHead = 1;
  a.Value = 130;
  a.SetName("Steel Helmet");
  Armour b(a);
  // Renaming the source after the copy shows that the two do not share a name buffer; otherwise b
  // would read "changed" too.
  a.SetName("changed");
  EXPECT_EQ(b.nameTextId, 0x20010);
  EXPECT_EQ(b.armourId, 7u);
  EXPECT_EQ(b.AV, 3);
  EXPECT_EQ(b.APcost, 1);
  EXPECT_EQ(b.bodyHead, 1);
  EXPECT_EQ(b.Value, 130u);
  EXPECT_STREQ(b.GetName(), "Steel Helmet");

  Equipment proto;
  Equipment e;
  e.nameTextId = 0x20020;
  e.kind = 9;
  e.fixedWord = 99;
  e.UsageCount = 2;
  e.SanityCostMin = 5;
  e.SanityCostMax = 15;
  e.Range = 2;
  e.Amount0 = 20;
  e.Amount1 = 30;
  e.Amount2 = 45;
  e.APCost = 4;
  e.Value = 480;
  // The pointer itself is copied, so every copy refers to the same prototype object.
  e.prototype = &proto;
  e.SetName("Health of Rlyeh");
  Equipment copied(e);
  // Default construction followed by assignment runs operator=, whereas the line above runs the
  // copy constructor. Both must carry the full set of fields.
  Equipment assigned;
  assigned = e;
  for (const Equipment* c : {&copied, &assigned}) {
    EXPECT_EQ(c->nameTextId, 0x20020);
    EXPECT_EQ(c->kind, 9u);
    EXPECT_EQ(c->fixedWord, 99u);
    EXPECT_EQ(c->UsageCount, 2);
    EXPECT_EQ(c->SanityCostMin, 5);
    EXPECT_EQ(c->SanityCostMax, 15);
    EXPECT_EQ(c->Range, 2);
    EXPECT_EQ(c->Amount0, 20);
    EXPECT_EQ(c->Amount1, 30);
    EXPECT_EQ(c->Amount2, 45);
    EXPECT_EQ(c->APCost, 4);
    EXPECT_EQ(c->Value, 480u);
    EXPECT_EQ(c->prototype, &proto);
    EXPECT_STREQ(c->GetName(), "Health of Rlyeh");
  }
  e.SetName(nullptr);
  // A null name is stored as an empty string, so GetName still returns something readable.
  EXPECT_STREQ(e.GetName(), "");
  EXPECT_STREQ(copied.GetName(), "Health of Rlyeh");
}

TEST(ItemKinds, NamesAreFoundExactlyAndNumberedInOrder) {
  const struct {
    const ItemKind* rows;
    int count;
  } tables[] = {{Armour::kKinds, Armour::kKindCount}, {Equipment::kKinds, Equipment::kKindCount}};
  for (const auto& t : tables) {
    std::set<std::string> names, files;
    for (int i = 0; i < t.count; ++i) {
      // Ids start at 1 and follow the row order, so id minus 1 is the row index and 0 is free to
      // mean no kind.
      EXPECT_EQ(t.rows[i].id, static_cast<uint32_t>(i + 1));
      names.insert(t.rows[i].displayName);
      files.insert(t.rows[i].jsonFile);
      // The row's own address is expected, so a name repeated in an earlier row would fail here as
      // well.
      EXPECT_EQ(Vulmoth::FindItemKind(t.rows, t.count, t.rows[i].displayName), &t.rows[i]);
      // The longest allowed name is reached by "Psychoanalysis Book Interpretation of Dreams",
      // which has exactly 44 characters.
      EXPECT_LE(std::string(t.rows[i].displayName).size(), 44u);
    }
    // A set drops duplicates, so a size equal to the row count proves that no two kinds share a
    // name. The file names are checked the same way.
    EXPECT_EQ(names.size(), static_cast<size_t>(t.count));
    EXPECT_EQ(files.size(), static_cast<size_t>(t.count));
  }
  const struct {
    const char* name;
    int armourId;  // 0: none
    int kind;
  } lookups[] = {
      {"Steel Helmet", 7, 0},
      {"Brewster Armor", 2, 0},
      {"Thin Blubber", 12, 0},
      {"Gas Mask", 0, 4},
      {"Psychoanalysis Book Interpretation of Dreams", 0, 7},
      {"Health of Rlyeh", 0, 9},
      {"steel helmet", 0, 0},  // letter case counts
      {"Steel Helmet ", 0, 0},
      {"Gas", 0, 0},
      {"None", 0, 0},
      {"", 0, 0},
  };
  for (const auto& l : lookups) {
    SCOPED_TRACE(l.name);
    // Each name is looked up in both tables, which also shows that an armour name is not found
    // among the equipment and the other way round.
    const ItemKind* a = Vulmoth::FindItemKind(Armour::kKinds, Armour::kKindCount, l.name);
    const ItemKind* e = Vulmoth::FindItemKind(Equipment::kKinds, Equipment::kKindCount, l.name);
    EXPECT_EQ(a ? static_cast<int>(a->id) : 0, l.armourId);
    EXPECT_EQ(e ? static_cast<int>(e->id) : 0, l.kind);
  }
  EXPECT_EQ(Vulmoth::FindItemKind(Armour::kKinds, Armour::kKindCount, nullptr), nullptr);
}

// Adds nothing to the folder fixture; it gives these tests a suite name of their own.
class ItemFiles : public UnitsTest::JsonFolder {};

TEST_F(ItemFiles, FactoriesReadTheMemberKeyedByTheDisplayName) {
  // BodyHead is turned round on reading: the 0 here becomes bodyHead 1, and the 1 in the
  // ItemRefsLoad helmet becomes 0. The leading comment and the unknown Colour member do not
  // disturb the reading.
  Write("ArmourSteelHelmet.json", R"(// a helmet
    {"Steel Helmet": {"AV": 3, "APcost": 1, "BodyHead": 0, "Value": 100, "Colour": "grey"}})");
  Write("ArmourChitin.json", R"({"Creatures": {"Chitin": {"AV": 4}}})");  // found anywhere below
  Write("ArmourThickSkin.json", R"({"Thick Skin": 5})");                  // not an object: defaults
  Write("ArmourThinBlubber.json", R"({"Thick Blubber": {"AV": 2}})");     // keyed by another name
  Write("EquipmentGasMask.json", R"({"Gas Mask": {"Amount0": 4, "UsageCount": 1}})");

  Armour* helmet = Vulmoth::CreateArmourFromFile("Steel Helmet");
  ASSERT_NE(helmet, nullptr);
  EXPECT_EQ(helmet->armourId, 7u);
  EXPECT_STREQ(helmet->GetName(), "Steel Helmet");
  EXPECT_EQ(helmet->AV, 3);
  EXPECT_EQ(helmet->APcost, 1);
  EXPECT_EQ(helmet->bodyHead, 1);
  EXPECT_EQ(helmet->Value, 100u);
  delete helmet;

  Armour* chitin = Vulmoth::CreateArmourFromFile("Chitin");
  ASSERT_NE(chitin, nullptr);
  EXPECT_EQ(chitin->armourId, 9u);
  EXPECT_EQ(chitin->AV, 4);
  delete chitin;

  Armour* skin = Vulmoth::CreateArmourFromFile("Thick Skin");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->armourId, 11u);
  EXPECT_EQ(skin->AV, 0);
  delete skin;

  Equipment* mask = Vulmoth::CreateEquipmentFromFile("Gas Mask");
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->kind, 4u);
  EXPECT_STREQ(mask->GetName(), "Gas Mask");
  EXPECT_EQ(mask->Amount0, 4);
  // The file gives no Amount1, so the field keeps its start value of 255.
  EXPECT_EQ(mask->Amount1, 255);
  delete mask;
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());

  EXPECT_EQ(Vulmoth::CreateArmourFromFile("Thin Blubber"), nullptr);  // member missing
  EXPECT_EQ(Vulmoth::CreateArmourFromFile("steel helmet"), nullptr);  // no such kind: no file read
  EXPECT_EQ(Vulmoth::CreateArmourFromFile("None"), nullptr);
  EXPECT_EQ(Vulmoth::CreateArmourFromFile(nullptr), nullptr);
  EXPECT_EQ(Vulmoth::CreateEquipmentFromFile("Steel Helmet"), nullptr);
  // Unknown names and a missing member give null without a message box. A missing file, tried
  // next, is what puts one in the log.
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
  EXPECT_EQ(Vulmoth::CreateEquipmentFromFile("Large Vitality Jab"), nullptr);  // its file is missing
  ASSERT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 1u);
  EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].text, "cpp\\GWJson,166");
}

TEST(ItemRefsSave, EmptySlotsAndItemsAgainstHandBuiltBytes) {
  // The length counts the closing zero: four letters and one zero make 5. No record follows.
  const std::string none = U8s({0x05, 0, 0, 0, 'N', 'o', 'n', 'e', 0});
  EXPECT_EQ(Written([](GWFile& f) { Armour::SaveRef(nullptr, f); }), none);
  EXPECT_EQ(Written([](GWFile& f) { Equipment::SaveRef(nullptr, f); }), none);

  Armour a;
  a.SetName("Steel Helmet");
  a.armourId = 7;
  a.AV = 2;
  a.APcost = 1;
  a.bodyHead = 5;  // any set flag is saved as 1
  a.Value = 0x01020304;
  a.nameTextId = 0x7777;  // not saved
  // The explicit 13 takes in the literal's closing zero. The record is a 4-byte id, AV, APcost,
  // the head flag and a 4-byte Value with its low byte first, 11 bytes in all.
  EXPECT_EQ(Written([&](GWFile& f) { Armour::SaveRef(&a, f); }),
            U8s({13, 0, 0, 0}) + std::string("Steel Helmet", 13) +
                U8s({0x07, 0, 0, 0, 0x02, 0x01, 0x01, 0x04, 0x03, 0x02, 0x01}));
  a.bodyHead = 0;
  // The flag lies after 17 bytes of length and name (4 + 13) and 6 bytes of id, AV and APcost.
  EXPECT_EQ(Written([&](GWFile& f) { Armour::SaveRef(&a, f); }).substr(17 + 6, 1), U8s({0}));

  Equipment e;
  e.SetName("Gas Mask");
  e.kind = 4;
  e.fixedWord = 12;
  e.UsageCount = 3;
  e.Range = 2;
  e.Amount0 = 10;
  e.Amount1 = 20;
  e.Amount2 = 30;
  e.APCost = 5;
  e.Value = 0x0A0B0C0D;
  e.SanityCostMin = 7;  // the sanity costs are not saved
  e.SanityCostMax = 8;
  // The record holds kind and fixedWord with 4 bytes each, six single bytes from UsageCount to
  // APCost, and the 4-byte Value: 18 bytes.
  EXPECT_EQ(Written([&](GWFile& f) { Equipment::SaveRef(&e, f); }),
            U8s({9, 0, 0, 0}) + std::string("Gas Mask", 9) +
                U8s({0x04, 0, 0, 0, 0x0C, 0, 0, 0, 3, 2, 10, 20, 30, 5, 0x0D, 0x0C, 0x0B, 0x0A}));

  // An item under the empty slot's name could not be found again, and its bytes would
  // not be read back: it is saved as the empty slot.
  a.SetName("None");
  e.SetName("None");
  EXPECT_EQ(Written([&](GWFile& f) { Armour::SaveRef(&a, f); }), none);
  EXPECT_EQ(Written([&](GWFile& f) { Equipment::SaveRef(&e, f); }), none);
}

class ItemRefsLoad : public UnitsTest::JsonFolder {
 protected:
  void SetUp() override {
    // This override hides the base version, so it has to be called, and before the first Write,
    // which relies on the folder fixture.
    JsonFolder::SetUp();
    Write("ArmourSteelHelmet.json",
          R"({"Steel Helmet": {"AV": 3, "APcost": 1, "BodyHead": 1, "Value": 100}})");
    Write("EquipmentFirstAidSmall.json",
          R"({"Small First Aid Kit": {"UsageCount": 3, "HEALINGmin": 6, "HEALINGmax": 15, "APCost": 3,
              "SanityCostMin": 2, "SanityCostMax": 4}})");
  }
  // The filler differs from the values in the definition, so an item built from the record instead
  // of the file would show 0x63, which is 99, in its fields.
  static std::string ArmourRecord(const std::string& name) { return Str(name) + std::string(11, '\x63'); }
  static std::string EquipmentRecord(const std::string& name) { return Str(name) + std::string(18, '\x01'); }
};

TEST_F(ItemRefsLoad, ItemsComeBackFromTheirDefinitionAndUnknownNamesKeepTheReaderAligned) {
  // References of both types are mixed on purpose, and the loads below must follow this order. The
  // number at the end is read correctly only if every reference before it used up exactly its own
  // bytes.
  const std::string bytes = ArmourRecord("Steel Helmet") + Str("None") + ArmourRecord("Rusty Bucket") +
                            EquipmentRecord("Small First Aid Kit") + EquipmentRecord("Medium Spoon") +
                            Str("None") + ArmourRecord(std::string(200, 'x')) + U32(0xDEADBEEF);
  GWFile f;
  OpenBytes(f, bytes);
  Armour* a = nullptr;
  Equipment* e = nullptr;

  ASSERT_TRUE(Armour::LoadRef(f, a));
  ASSERT_NE(a, nullptr);
  EXPECT_STREQ(a->GetName(), "Steel Helmet");
  EXPECT_EQ(a->armourId, 7u);
  EXPECT_EQ(a->AV, 3);  // the definition's, not the record's 0x63
  EXPECT_EQ(a->bodyHead, 0);
  delete a;

  // The variable still holds the address of the deleted helmet, so the null afterwards shows that
  // LoadRef clears it.
  EXPECT_TRUE(Armour::LoadRef(f, a));
  EXPECT_EQ(a, nullptr);  // "None": nothing follows
  EXPECT_TRUE(Armour::LoadRef(f, a));
  EXPECT_EQ(a, nullptr);  // unknown, but its 11 bytes are read past

  ASSERT_TRUE(Equipment::LoadRef(f, e));
  ASSERT_NE(e, nullptr);
  EXPECT_STREQ(e->GetName(), "Small First Aid Kit");
  EXPECT_EQ(e->kind, 3u);
  EXPECT_EQ(e->UsageCount, 3);  // the definition's, whatever was left when saved
  // HEALINGmin goes to Amount0 and HEALINGmax to Amount2.
  EXPECT_EQ(e->Amount0, 6);
  EXPECT_EQ(e->Amount2, 15);
  EXPECT_EQ(e->SanityCostMin, 2);
  delete e;

  EXPECT_TRUE(Equipment::LoadRef(f, e));
  EXPECT_EQ(e, nullptr);
  EXPECT_TRUE(Equipment::LoadRef(f, e));
  EXPECT_EQ(e, nullptr);
  EXPECT_TRUE(Armour::LoadRef(f, a));  // a name longer than any item's: read through
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(f.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(f.Remaining(), 0u);
}

TEST_F(ItemRefsLoad, SavedAndLoadedItemsKeepOnlyTheirDefinition) {
  Equipment* kit = Vulmoth::CreateEquipmentFromFile("Small First Aid Kit");
  ASSERT_NE(kit, nullptr);
  kit->UsageCount = 1;  // used twice
  kit->SanityCostMin = 9;
  Equipment copy(*kit);
  EXPECT_EQ(copy.SanityCostMin, 9);  // copies keep it
  const std::string bytes = Written([&](GWFile& f) { Equipment::SaveRef(kit, f); });
  // The original is gone before loading, so the bytes and the definition file are all the new item
  // can come from.
  delete kit;
  GWFile f;
  OpenBytes(f, bytes);
  Equipment* loaded = nullptr;
  ASSERT_TRUE(Equipment::LoadRef(f, loaded));
  ASSERT_NE(loaded, nullptr);
  // The record was written with a count of 1, yet the definition's 3 comes back. The changed
  // sanity cost of 9 gives way to 2 in the same way.
  EXPECT_EQ(loaded->UsageCount, 3);
  EXPECT_EQ(loaded->SanityCostMin, 2);
  EXPECT_EQ(f.Remaining(), 0u);
  delete loaded;
}

TEST_F(ItemRefsLoad, DamagedReferencesFailWithoutAnItem) {
  const std::string helmet = ArmourRecord("Steel Helmet");
  const std::string kit = EquipmentRecord("Small First Aid Kit");
  const struct {
    const char* what;
    // An unknown name does not excuse a short record: its bytes must be there to be skipped. The
    // helmet read as equipment fails likewise, as its 11 record bytes fall short of the 18 that
    // equipment needs.
    std::string bytes;
    bool armour;
  } cases[] = {
      {"nothing", "", true},
      {"half a length", U8s({5, 0}), true},
      {"a length past the end", U8s({50, 0, 0, 0}) + "Steel", true},
      {"a huge length", U8s({0xFF, 0xFF, 0xFF, 0xFF, 'a', 0}), false},
      {"a known piece cut short", helmet.substr(0, helmet.size() - 1), true},
      {"an unknown piece cut short", ArmourRecord("Rusty Bucket").substr(0, 20), true},
      {"a known item cut short", kit.substr(0, kit.size() - 5), false},
      {"an armour record read as equipment", helmet, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GWFile f;
    OpenBytes(f, c.bytes);
    if (c.armour) {
      // A non-null value that is never dereferenced, so the null check below proves that a failed
      // load writes the result.
      Armour* a = reinterpret_cast<Armour*>(1);
      EXPECT_FALSE(Armour::LoadRef(f, a));
      EXPECT_EQ(a, nullptr);
    } else {
      Equipment* e = reinterpret_cast<Equipment*>(1);
      EXPECT_FALSE(Equipment::LoadRef(f, e));
      EXPECT_EQ(e, nullptr);
    }
    // A failed load leaves nothing to read, so a caller cannot go on from the middle of a damaged
    // reference.
    EXPECT_EQ(f.Remaining(), 0u);
  }
}

namespace {
// The caller owns the new item. Its AV of 42 sets it apart from the 3 in the JSON file, so the
// test can tell which source was used.
Armour* BattleArmour(const char* name) {
  if (std::string(name) != "Steel Helmet") return nullptr;
  Armour* a = new Armour();
  a->AV = 42;
  a->SetName(name);
  return a;
}
// Knows no equipment at all, not even the kit that has a definition file.
Equipment* BattleEquipment(const char*) { return nullptr; }
}  // namespace

TEST_F(ItemRefsLoad, ABattleMakesItemsFromItsOwnTemplates) {
  // From here on LoadRef asks these functions instead of the file factories, until null pointers
  // put the file factories back.
  Vulmoth::SetBattleItemFactories(BattleArmour, BattleEquipment);
  const std::string bytes = ArmourRecord("Steel Helmet") + EquipmentRecord("Small First Aid Kit") + U32(7);
  GWFile f;
  OpenBytes(f, bytes);
  Armour* a = nullptr;
  Equipment* e = nullptr;
  EXPECT_TRUE(Armour::LoadRef(f, a));
  // An item the battle does not know still counts as a successful load, because its 18 record
  // bytes were there to be skipped.
  EXPECT_TRUE(Equipment::LoadRef(f, e));
  // Reset before the first ASSERT: a failed one leaves the test at once, and the battle factories
  // would then stay in place for later tests.
  Vulmoth::SetBattleItemFactories(nullptr, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AV, 42);
  EXPECT_STREQ(a->GetName(), "Steel Helmet");
  EXPECT_EQ(e, nullptr);  // the battle knows no such item, though its file does
  EXPECT_EQ(f.ReadU32(), 7u);
  delete a;
}

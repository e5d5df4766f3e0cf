// Weapons as objects: their JSON keys and defaults, the type table and classes with their
// muzzle-fire holders, copies, the model they hold, and their references in saves written
// against hand-built bytes and read back from them, unknown and damaged ones included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWNode.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "game/units/WeaponClasses.h"
#include "tests/units/UnitsFixtures.h"

using GlimmerwickFramework::GWFile;
using UnitsTest::OpenBytes;
using UnitsTest::Str;
using UnitsTest::U32;
using UnitsTest::U8s;
using UnitsTest::Written;
using Vulmoth::Weapon;
using Vulmoth::WeaponGroup;
using Vulmoth::WeaponType;

namespace {

// Every numeric field by its key, with the default the classes give it.
struct Field {
  const char* key;
  // Widens the field to 32 bits, so byte fields and Value go through the same comparisons. The
  // lambdas capture nothing, which lets them convert to a plain function pointer.
  uint32_t (*get)(const Weapon&);
  uint32_t byDefault;
  // Decides what an out-of-range number leaves behind: its low 8 bits in a byte field, the whole
  // 32 bits otherwise.
  bool isByte;
};
// The key string and the member access come from the same token, so a key in this table cannot
// drift from the member's spelling: a mismatch would not compile.
#define GW_FIELD(name, def, isByte)                                      \
  {                                                                      \
#name, [](const Weapon& w) { return uint32_t(w.name); }, def, isByte \
  }
// The name is left out because it is stored as a text id looked up from a string;
// NameUnknownAndNullKeys covers it.
const Field kFields[] = {
    GW_FIELD(Range, 1, true),
    GW_FIELD(RangeEffect, 1, true),
    GW_FIELD(ResetTime, 0, true),
    GW_FIELD(HIT, 0, true),
    GW_FIELD(APcost, 0, true),
    GW_FIELD(APSpendCap, 10, true),
    GW_FIELD(Value, 0, false),
    GW_FIELD(SanityCostMin, 0, true),
    GW_FIELD(SanityCostMax, 0, true),
    GW_FIELD(DAMAGEmin, 0, true),
    GW_FIELD(DAMAGEmax, 0, true),
    GW_FIELD(IndirectAttack, 0, true),
    GW_FIELD(Incapacitate, 0, true),
    GW_FIELD(ArmourImmune, 0, true),
    GW_FIELD(RangeModifier, 0, true),
    GW_FIELD(APspentHitPercent, 3, true),
    GW_FIELD(DamageRangeModifier, 0, true),
};
#undef GW_FIELD

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for negative values, which a plain char may hold.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

Json::Value Parse(const char* text) {
  Json::Value v;
  EXPECT_TRUE(GlimmerwickFramework::GWJson::Parse(text, text + std::strlen(text), v)) << text;
  return v;
}

}  // namespace

TEST(WeaponKeys, EveryKeyStoresItsFieldAndRefusesValuesWithoutANumber) {
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.key);
    Vulmoth::Club fresh;
    EXPECT_EQ(f.get(fresh), f.byDefault);

    // Any letter case reaches the field; a byte keeps the low 8 bits.
    struct Case {
      std::string key;
      Json::Value value;
      uint32_t stored;
    };
    // 300 is 0x12C, so a byte field keeps 0x2C, which is 44; -1 becomes 255 in a byte and
    // 0xFFFFFFFF in Value. Fractions are cut off, not rounded, and null is accepted as 0. The
    // third key gives keys starting with "a" a capital first letter, so APcost is also tried as
    // "Apcost".
    const std::vector<Case> cases = {
        {f.key, Json::Value(7), 7u},
        {Lower(f.key), Json::Value(300), f.isByte ? 44u : 300u},
        {Lower(f.key).substr(0, 1) == "a" ? std::string("A") + Lower(f.key).substr(1) : Lower(f.key),
         Json::Value(-1), f.isByte ? 255u : 0xFFFFFFFFu},
        {f.key, Json::Value(2.9), 2u},
        {f.key, Json::Value(true), 1u},
        {f.key, Json::Value(Json::nullValue), 0u},
    };
    for (const Case& c : cases) {
      // A new weapon for each case, so a value stored by an earlier case cannot make this one
      // pass.
      Vulmoth::Club w;
      EXPECT_TRUE(w.ParseKey(c.value, c.key.c_str())) << c.key;
      EXPECT_EQ(f.get(w), c.stored) << c.key;
    }
    // A value with no integer form changes nothing and is refused.
    for (const Json::Value& bad : {Json::Value("four"), Json::Value(Json::arrayValue), Json::Value(5e12)}) {
      Vulmoth::Club w;
      // 9 is the default of none of the fields, so finding it afterwards shows that the refused
      // value neither overwrote the field nor reset it. 5e12 is refused because it does not fit 32
      // bits.
      w.ParseKey(Json::Value(9), f.key);
      EXPECT_FALSE(w.ParseKey(bad, f.key));
      EXPECT_EQ(f.get(w), 9u);
    }
  }
  Vulmoth::Club w;
  // 70000 needs more than 16 bits; a 16-bit field would hold 4464.
  EXPECT_TRUE(w.ParseKey(Json::Value(70000), "Value"));
  EXPECT_EQ(w.Value, 70000u);
}

TEST(WeaponKeys, NameUnknownAndNullKeys) {
  // The keys go into table 2, so the second one has the id (2 << 16) | 1, which is 131073.
  UnitsTest::SetTextKeys(2, {"item_weapon_a", "item_weapon_b"});
  Vulmoth::LeeEnfield w;
  EXPECT_EQ(w.nameTextId, 0);
  EXPECT_TRUE(w.ParseKey(Json::Value("item_weapon_b"), "nAME"));
  EXPECT_EQ(w.nameTextId, (2 << 16) | 1);
  EXPECT_TRUE(w.ParseKey(Json::Value("no_such_key"), "Name"));
  // An unknown text key still counts as handled: ParseKey returns true and stores -1, which
  // differs from the 0 of a weapon whose name was never set. Only a value of the wrong kind
  // returns false.
  EXPECT_EQ(w.nameTextId, -1);
  EXPECT_FALSE(w.ParseKey(Json::Value(Json::arrayValue), "Name"));
  EXPECT_EQ(w.nameTextId, -1);

  // An untouched weapon to compare with: w has only had its name parsed, so its numeric fields
  // must still match after the unknown keys.
  const Vulmoth::LeeEnfield before;
  for (const char* key : {"Ranges", "AP cost", "", "DAMAGE", "Type", "typeId"}) {
    EXPECT_FALSE(w.ParseKey(Json::Value(5), key)) << key;
  }
  EXPECT_FALSE(w.ParseKey(Json::Value(5), nullptr));
  for (const Field& f : kFields) EXPECT_EQ(f.get(w), f.get(before)) << f.key;
  // The type comes from the class and not from JSON; the "typeId" key above was refused.
  EXPECT_EQ(w.typeId, 1u);
}

TEST(WeaponKeys, ObjectsReadThroughTheSharedReader) {
  struct Case {
    const char* json;
    uint8_t range;
    uint8_t apCost;
  };
  // Nested objects are read into the same weapon, and a later value replaces an earlier one.
  // jsoncpp keeps members sorted by key, so "B" follows "A", and "range" follows "Range" because
  // capitals sort first; both cases end with 2.
  const Case cases[] = {
      {R"({"Range": 2, "APcost": 4})", 2, 4},
      {R"({"Stats": {"Range": 3}, "apcost": 1})", 3, 1},
      {R"({"A": {"Range": 1}, "B": {"Range": 2}})", 2, 0},
      {R"({"Range": 1, "range": 2, "Apcost": 6})", 2, 6},
      {R"({})", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    Vulmoth::Club w;
    Weapon::ReadJson(w, Parse(c.json));
    EXPECT_EQ(w.Range, c.range);
    EXPECT_EQ(w.APcost, c.apCost);
    EXPECT_EQ(w.RangeEffect, 1);
    EXPECT_EQ(w.APSpendCap, 10);
    EXPECT_EQ(w.APspentHitPercent, 3);
    EXPECT_EQ(w.typeId, 10u);
  }
}

TEST(WeaponTypes, TableClassesGroupsAndHolders) {
  // Together these lists cover ids 1 to 30 except 25, which belongs to no group: every group test
  // must be false for it, though it does have a muzzle-fire holder.
  const std::vector<uint32_t> rifles = {1, 4, 14}, shotguns = {2, 3}, handguns = {5, 6, 7}, mgs = {12, 13},
                              pigeons = {15, 16}, spells = {17, 18, 19, 20, 21, 22},
                              melee = {8, 9, 10, 11, 23, 24, 26, 27, 28, 29, 30};
  auto in = [](const std::vector<uint32_t>& set, uint32_t id) {
    return std::find(set.begin(), set.end(), id) != set.end();
  };
  // Types with a holder, and the entries of its effect table.
  const std::vector<std::pair<uint32_t, int>> holders = {{1, 3}, {2, 3},  {3, 3},  {4, 3},  {5, 3}, {6, 3},
                                                         {7, 3}, {12, 3}, {13, 3}, {14, 3}, {25, 2}};
  int withHolder = 0;
  for (int i = 0; i < Weapon::kTypeCount; ++i) {
    const WeaponType& t = Weapon::kTypes[i];
    SCOPED_TRACE(t.displayName);
    EXPECT_EQ(t.id, static_cast<uint32_t>(i + 1));
    // Compared by address: the entry at index i must be the one found for id i + 1.
    EXPECT_EQ(Weapon::FindType(t.id), &t);
    EXPECT_EQ(Weapon::FindTypeByName(t.displayName), &t);
    std::unique_ptr<Weapon> w(t.create());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->typeId, t.id);
    for (const Field& f : kFields) EXPECT_EQ(f.get(*w), f.byDefault) << f.key;
    EXPECT_EQ(w->model, nullptr);
    EXPECT_EQ(w->prototype, nullptr);
    EXPECT_STREQ(w->GetName(), "");

    EXPECT_EQ(w->IsRifle(), in(rifles, t.id));
    EXPECT_EQ(w->IsShotgun(), in(shotguns, t.id));
    EXPECT_EQ(w->IsHandgun(), in(handguns, t.id));
    EXPECT_EQ(w->IsHeavyMachineGun(), in(mgs, t.id));
    EXPECT_EQ(w->IsPigeon(), in(pigeons, t.id));
    EXPECT_EQ(w->IsSpell(), in(spells, t.id));
    EXPECT_EQ(w->IsMelee(), in(melee, t.id));

    auto h = std::find_if(holders.begin(), holders.end(), [&](const auto& p) { return p.first == t.id; });
    if (h == holders.end()) {
      EXPECT_EQ(w->GetMuzzleFire(), nullptr);
      EXPECT_EQ(t.holderClass, nullptr);
      EXPECT_EQ(t.muzzleDummy, nullptr);
      continue;
    }
    // Counted so that an id in holders which the loop never reaches is noticed as well.
    ++withHolder;
    ASSERT_NE(w->GetMuzzleFire(), nullptr);
    ASSERT_NE(t.holderClass, nullptr);
    // The holder's effect is the one the type's effect dummy plays.
    EXPECT_EQ(std::string(t.holderClass), std::string("PSys::") + t.effectDummy);
    // The table has no stored length; an entry with a null systemName ends it. Type 25 has 2
    // entries before that end, the other holders 3.
    GlimmerwickGfx::GWEffectTableEntry* table = w->GetMuzzleFire()->GetTable();
    int entries = 0;
    while (table[entries].systemName) ++entries;
    EXPECT_EQ(entries, h->second);
  }
  EXPECT_EQ(withHolder, 11);
  EXPECT_EQ(Weapon::GroupOf(25), WeaponGroup::kNone);
  // 0 and 31 lie just outside the table. For 0, an index of id - 1 would wrap round to a huge
  // number, so the range has to be checked first.
  for (uint32_t bad : {0u, 31u, 0xFFFFFFFFu}) {
    EXPECT_EQ(Weapon::FindType(bad), nullptr);
    EXPECT_EQ(Weapon::GroupOf(bad), WeaponGroup::kNone);
  }
  // Names are matched exactly.
  for (const char* name : {"lee enfield", "Lee Enfield ", "None", "", "Lewis"})
    EXPECT_EQ(Weapon::FindTypeByName(name), nullptr) << name;
  EXPECT_EQ(Weapon::FindTypeByName(nullptr), nullptr);
  // Shared models, as the battle's factory finds them.
  EXPECT_STREQ(Weapon::kTypes[13].model, "lee_enfield_low");
  // Index 13 is type 14, which shares its model with other names; the next check does the same for
  // types 8 and 9, at indexes 7 and 8.
  EXPECT_STREQ(Weapon::kTypes[13].muzzleDummy, "lee_muzzle");
  EXPECT_STREQ(Weapon::kTypes[8].model, Weapon::kTypes[7].model);
}

namespace {
// A weapon whose every number differs from the defaults and from the others.
void Fill(Weapon& w) {
  // A text id for table 2, entry 5. The numbers below differ so that two swapped fields show up,
  // and Value has four different bytes so that a wrong byte order in a save shows up too.
  w.nameTextId = 0x20005;
  w.Range = 11;
  w.RangeEffect = 12;
  w.ResetTime = 3;
  w.HIT = 13;
  w.APcost = 14;
  w.APSpendCap = 15;
  w.Value = 0x01020304;
  w.SanityCostMin = 16;
  w.SanityCostMax = 17;
  w.DAMAGEmin = 18;
  w.DAMAGEmax = 19;
  w.IndirectAttack = 20;
  w.Incapacitate = 21;
  w.ArmourImmune = 22;
  w.RangeModifier = 23;
  w.APspentHitPercent = 24;
  w.DamageRangeModifier = 25;
  w.SetName("Lewis Gun");
}
// The result points at no real node and must never be followed, only copied and compared.
GlimmerwickGfx::GWNode* FakeNode(uintptr_t n) { return reinterpret_cast<GlimmerwickGfx::GWNode*>(n); }
}  // namespace

TEST(WeaponCopies, CopiesCarryEveryFieldAndPrototypesGiveAReadyWeapon) {
  Vulmoth::Lewis source;
  Fill(source);
  Vulmoth::Lewis other;
  source.prototype = &other;
  // Stand-ins the copies only carry; they are cleared before anything could release them.
  source.model = FakeNode(0x1000);
  source.muzzleNode = FakeNode(0x2000);

  {
    // Copying a Lewis into a plain Weapon keeps only the base part. The holder is a member of the
    // Lewis class and is lost, while typeId is copied data, so the group tests still answer as for
    // a heavy machine gun.
    Weapon copy(source);
    EXPECT_EQ(copy.GetMuzzleFire(), nullptr);  // a plain weapon, without holder
    EXPECT_EQ(copy.typeId, 12u);
    for (const Field& f : kFields) EXPECT_EQ(f.get(copy), f.get(source)) << f.key;
    EXPECT_EQ(copy.ResetTime, 3);
    EXPECT_EQ(copy.nameTextId, 0x20005);
    EXPECT_EQ(copy.model, source.model);
    EXPECT_EQ(copy.muzzleNode, source.muzzleNode);
    EXPECT_EQ(copy.prototype, &other);
    EXPECT_TRUE(copy.IsHeavyMachineGun());
    source.SetName("changed");
    EXPECT_STREQ(copy.GetName(), "Lewis Gun");  // its own name
    source.SetName("Lewis Gun");
    // The destructor releases the model, so the made-up pointer has to go before the scope ends.
    // muzzleNode may stay because the weapon does not release it.
    copy.model = nullptr;
  }
  {
    Vulmoth::Lewis fresh;
    // Neither 5 nor the source's 3 may survive: CopyFromPrototype has to write 0, so a new weapon
    // is ready at once. The copy constructor above keeps the 3 instead.
    fresh.ResetTime = 5;
    fresh.CopyFromPrototype(source);
    EXPECT_EQ(fresh.ResetTime, 0);
    for (const Field& f : kFields) {
      if (std::string(f.key) != "ResetTime") {
        EXPECT_EQ(f.get(fresh), f.get(source)) << f.key;
      }
    }
    EXPECT_EQ(fresh.nameTextId, 0x20005);
    EXPECT_EQ(fresh.model, source.model);
    EXPECT_EQ(fresh.muzzleNode, source.muzzleNode);
    EXPECT_EQ(fresh.prototype, &other);
    EXPECT_STREQ(fresh.GetName(), "Lewis Gun");
    EXPECT_EQ(fresh.GetMuzzleFire(), &fresh.muzzleFire);  // keeps its own holder
    // The holder lives inside its own weapon, so a copied pointer to it would dangle once the
    // source is gone.
    EXPECT_NE(fresh.GetMuzzleFire(), source.GetMuzzleFire());
    fresh.model = nullptr;
  }
  source.model = nullptr;
}

TEST(WeaponCopies, AHeldModelLeavesItsParentAndIsReleasedWithTheWeapon) {
  auto* parent = new GlimmerwickGfx::GWNode(7);
  auto* model = new GlimmerwickGfx::GWNode(8);
  model->AddRef();  // the test's own reference, to look at the model afterwards
  ASSERT_TRUE(GlimmerwickGfx::GWRef::AddChild(parent, model));
  {
    auto* w = new Vulmoth::Gewehr();
    w->model = model;
    w->muzzleNode = parent;  // not the weapon's to release
    // Deleting through the base pointer relies on a virtual destructor in Weapon; without one this
    // would be undefined behaviour.
    delete static_cast<Weapon*>(w);
  }
  // The weapon gave up its own reference, which leaves the one the test added. The model must also
  // be unlinked from the parent, or the parent's child list would point at a freed node later.
  EXPECT_EQ(model->referenceCount, 1);
  EXPECT_EQ(model->parent, nullptr);
  EXPECT_EQ(parent->firstChild, nullptr);
  EXPECT_EQ(parent->referenceCount, 1);
  GlimmerwickGfx::GWRef::Release(model);
  GlimmerwickGfx::GWRef::Release(parent);
}

TEST(WeaponRefsSave, EmptySlotsAndWeaponsAgainstHandBuiltBytes) {
  // The length 5 counts the closing zero. No type id and no fields follow, so an empty slot takes
  // 9 bytes.
  const std::string none = U8s({0x05, 0, 0, 0, 'N', 'o', 'n', 'e', 0});
  EXPECT_EQ(Written([](GWFile& f) { Weapon::SaveRef(nullptr, f); }), none);

  Vulmoth::LeeEnfield w;
  Fill(w);
  w.SetName("Lee Enfield");
  const std::string bytes = Written([&](GWFile& f) { Weapon::SaveRef(&w, f); });
  // The length is 11 characters and the zero, and the literal's own zero is the 12th byte taken
  // here. Then come the type id in four bytes, the single-byte fields and, after APSpendCap, Value
  // with its lowest byte first. nameTextId is not saved.
  EXPECT_EQ(bytes, U8s({12, 0, 0, 0}) + std::string("Lee Enfield", 12) +
                       U8s({0x01, 0,    0,  0,  11, 12, 3,  13, 14, 15, 0x04, 0x03,
                            0x02, 0x01, 16, 17, 18, 19, 20, 21, 22, 23, 24,   25}));
  // 16 bytes are the length and the name; the fixed part is 24, made up of 4 for the type id, 16
  // single bytes and 4 for Value.
  EXPECT_EQ(bytes.size(), 16u + Weapon::kRefBytes);

  // A weapon under the empty slot's name would not be read back with its bytes.
  w.SetName("None");
  EXPECT_EQ(Written([&](GWFile& f) { Weapon::SaveRef(&w, f); }), none);
}

class WeaponRefsLoad : public UnitsTest::JsonFolder {
 protected:
  void SetUp() override {
    // The base has to run first: it creates the folder and the mount that Write and the weapon
    // factory use.
    JsonFolder::SetUp();
    Write(
        "WeaponCarrierPigeon.json",
        R"({"Carrier Pigeon": {"Range": 30, "RangeEffect": 2, "ResetTime": 5, "APcost": 6, "Value": 500}})");
    Write("WeaponLewisGun.json", R"({"Lewis Gun": {"Range": 12, "APcost": 7, "DAMAGEmax": 11}})");
  }
  void TearDown() override {
    // The factory setting outlives a test, so it is cleared here; otherwise later tests would ask
    // BattleWeapon instead of reading the files.
    Vulmoth::SetBattleWeaponFactory(nullptr);
    JsonFolder::TearDown();
  }
  // A record whose every byte after the type id is `fill`, with ResetTime `reset`.
  static std::string Record(const std::string& name, uint32_t type, uint8_t reset, char fill = '\x63') {
    // The bytes after the type id start with Range and RangeEffect, which puts ResetTime at index
    // 2. The fill 0x63 is 99, a value no definition here uses, so a field wrongly taken from the
    // save stands out.
    std::string rest(Weapon::kRefBytes - 4, fill);
    rest[2] = static_cast<char>(reset);
    return Str(name) + U32(type) + rest;
  }
};

TEST_F(WeaponRefsLoad, WeaponsComeBackFromTheirDefinitionAndUnknownNamesKeepTheReaderAligned) {
  // Five references in a row with a marker number behind them. Each reference must use up exactly
  // its own bytes, even when it yields no weapon, or the marker would not be read back at the end.
  const std::string bytes = Record("Carrier Pigeon", 15, 2) + Str("None") + Record("Sten Gun", 31, 9) +
                            Record(std::string(200, 'x'), 1, 1) + Record("Lewis Gun", 12, 0) + U32(0xC0FFEE);
  GWFile f;
  OpenBytes(f, bytes);

  Weapon* w = nullptr;
  ASSERT_TRUE(Weapon::LoadRef(f, w));
  std::unique_ptr<Weapon> pigeon(w);
  ASSERT_NE(pigeon, nullptr);
  EXPECT_TRUE(pigeon->IsPigeon());
  EXPECT_EQ(pigeon->ResetTime, 2);  // the turns still to wait, from the record
  EXPECT_EQ(pigeon->APcost, 6);     // everything else from its definition
  EXPECT_EQ(pigeon->Range, 30);
  EXPECT_EQ(pigeon->Value, 500u);
  // The definition does not give this key, so the class default 10 stands and not the 99 in the
  // record.
  EXPECT_EQ(pigeon->APSpendCap, 10);
  EXPECT_STREQ(pigeon->GetName(), "Carrier Pigeon");

  // An empty slot, a name no type has and a name longer than any: no weapon, and the
  // reader stays on the next reference.
  for (int i = 0; i < 3; ++i) {
    // Starts as a non-null value so that LoadRef has to write the null itself; a pointer left
    // alone would fail the next check.
    w = reinterpret_cast<Weapon*>(0x1);
    EXPECT_TRUE(Weapon::LoadRef(f, w)) << i;
    EXPECT_EQ(w, nullptr) << i;
  }
  ASSERT_TRUE(Weapon::LoadRef(f, w));
  std::unique_ptr<Weapon> lewis(w);
  ASSERT_NE(lewis, nullptr);
  EXPECT_NE(lewis->GetMuzzleFire(), nullptr);  // made as its own class
  EXPECT_EQ(lewis->DAMAGEmax, 11);
  EXPECT_EQ(lewis->HIT, 0);
  EXPECT_EQ(f.ReadU32(), 0xC0FFEEu);
  EXPECT_EQ(f.Remaining(), 0u);
}

TEST_F(WeaponRefsLoad, ASavedTypeNoWeaponHasGivesWayToTheClassesOwn) {
  const uint32_t lewisType = Vulmoth::kWeaponLewis;
  struct Case {
    // The name picks the class, the saved id only the typeId. 0, 31 and 0xFFFFFFF0 are no types,
    // so the Lewis keeps its own 12, but 15 is a known type and is taken over even though the
    // object is still a Lewis.
    uint32_t saved, loaded;
  } kCases[] = {{0xFFFFFFF0u, lewisType}, {0, lewisType}, {31, lewisType}, {15, 15}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.saved);
    const std::string bytes = Record("Lewis Gun", c.saved, 0);
    GWFile f;
    OpenBytes(f, bytes);
    Weapon* w = nullptr;
    ASSERT_TRUE(Weapon::LoadRef(f, w));
    std::unique_ptr<Weapon> lewis(w);
    ASSERT_NE(lewis, nullptr);
    EXPECT_EQ(lewis->typeId, c.loaded);
  }
}

TEST_F(WeaponRefsLoad, SavedWeaponsComeBackAndDamagedReferencesFail) {
  Vulmoth::Pigeon saved;
  saved.SetName("Carrier Pigeon");
  // 4 and 99 both differ from the definition's 5 and 6, so the checks below show which source each
  // field came from: ResetTime from the save, APcost from the definition.
  saved.ResetTime = 4;
  saved.APcost = 99;
  const std::string bytes = Written([&](GWFile& f) { Weapon::SaveRef(&saved, f); });
  {
    GWFile f;
    OpenBytes(f, bytes);
    Weapon* w = nullptr;
    ASSERT_TRUE(Weapon::LoadRef(f, w));
    std::unique_ptr<Weapon> back(w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->typeId, 15u);
    EXPECT_EQ(back->ResetTime, 4);
    EXPECT_EQ(back->APcost, 6);
  }
  // Cut anywhere inside the reference: false and no weapon, never a read past the end.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    const std::string part = bytes.substr(0, cut);
    GWFile f;
    OpenBytes(f, part);
    Weapon* w = reinterpret_cast<Weapon*>(0x1);
    EXPECT_FALSE(Weapon::LoadRef(f, w)) << cut;
    EXPECT_EQ(w, nullptr) << cut;
    EXPECT_EQ(f.Remaining(), 0u) << cut;
  }
  // A length beyond the file.
  const std::string huge = U32(0x7FFFFFFF) + "Lewis";
  GWFile f;
  OpenBytes(f, huge);
  Weapon* w = nullptr;
  EXPECT_FALSE(Weapon::LoadRef(f, w));
  EXPECT_EQ(w, nullptr);
}

namespace {
int g_battleCalls = 0;
// Stands in for a battle's factory and knows only one name. Its APcost 42 differs from the 7 in
// the file, and its ResetTime 7 from the saved 0, so the test can tell where each value came from.
Weapon* BattleWeapon(const char* name) {
  ++g_battleCalls;
  if (std::string(name) != "Lewis Gun") return nullptr;
  auto* w = new Vulmoth::Lewis();
  w->APcost = 42;
  w->ResetTime = 7;
  return w;
}
}  // namespace

TEST_F(WeaponRefsLoad, ABattleMakesWeaponsFromItsOwnPrototypes) {
  Vulmoth::SetBattleWeaponFactory(&BattleWeapon);
  // The counter is a global and keeps its value if the tests are repeated in one run.
  g_battleCalls = 0;
  const std::string bytes = Record("Lewis Gun", 12, 0) + Record("Carrier Pigeon", 15, 1) + Str("None");
  GWFile f;
  OpenBytes(f, bytes);
  Weapon* w = nullptr;
  ASSERT_TRUE(Weapon::LoadRef(f, w));
  std::unique_ptr<Weapon> lewis(w);
  ASSERT_NE(lewis, nullptr);
  EXPECT_EQ(lewis->APcost, 42);
  EXPECT_EQ(lewis->ResetTime, 0);
  EXPECT_STREQ(lewis->GetName(), "Lewis Gun");
  // The battle does not know the pigeon: the slot stays empty, the file is not asked.
  ASSERT_TRUE(Weapon::LoadRef(f, w));
  EXPECT_EQ(w, nullptr);
  ASSERT_TRUE(Weapon::LoadRef(f, w));
  EXPECT_EQ(w, nullptr);
  EXPECT_EQ(g_battleCalls, 2);  // never for the empty slot
  EXPECT_EQ(f.Remaining(), 0u);
}

TEST_F(WeaponRefsLoad, TheFileFactoryReadsTheMemberKeyedByTheDisplayName) {
  // The wanted member is not the first one in the text, and the other key contains its name, so
  // only an exact key match gives Range 2 and not 4.
  Write("WeaponClub.json", R"({"Trench Club": {"Range": 4}, "Club": {"Range": 2, "APcost": 4}})");
  Write("WeaponTrenchClub.json", R"({"Club": {"Range": 4}})");
  Write("WeaponBayonet.json", R"({"Bayonet": 3})");
  Write("WeaponHotchkiss.json", R"({"Hotchkiss": )");
  std::unique_ptr<Weapon> club(Vulmoth::CreateWeaponFromFile("Club"));
  ASSERT_NE(club, nullptr);
  EXPECT_EQ(club->typeId, 10u);
  EXPECT_EQ(club->Range, 2);
  EXPECT_EQ(club->APcost, 4);
  EXPECT_STREQ(club->GetName(), "Club");
  EXPECT_EQ(club->GetMuzzleFire(), nullptr);
  // A member that is no object reads nothing; the weapon keeps its defaults.
  std::unique_ptr<Weapon> bayonet(Vulmoth::CreateWeaponFromFile("Bayonet"));
  ASSERT_NE(bayonet, nullptr);
  EXPECT_EQ(bayonet->Range, 1);
  // Each fails in its own way: the Trench Club file lacks a member of that name, the Hotchkiss
  // file breaks off and does not parse, no Gewehr file was written, "None" stands for an empty
  // slot, and "club" differs in case.
  for (const char* name : {"Trench Club", "Hotchkiss", "Gewehr", "None", "club"})
    EXPECT_EQ(Vulmoth::CreateWeaponFromFile(name), nullptr) << name;
  EXPECT_EQ(Vulmoth::CreateWeaponFromFile(nullptr), nullptr);
}

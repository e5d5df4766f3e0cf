// Reading JSON into statistics objects: the walk's order and flattening, and the key and
// value rules of the armour and equipment readers, including values of the wrong kind,
// which must leave the field as it was instead of stopping the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/framework/GWJson.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/JsonStats.h"
#include "tests/units/UnitsFixtures.h"

using GlimmerwickFramework::GWJson;
using Vulmoth::Armour;
using Vulmoth::Equipment;
using Vulmoth::JsonStats;

namespace {
// Parses a case's text into a value. A parse error marks the test as failed and prints the text,
// but EXPECT does not stop the test, so the caller still gets a value back.
Json::Value Doc(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(GWJson::Parse(text.data(), text.data() + text.size(), v)) << text;
  return v;
}

// Turns a value back into text so that a recorded call can be compared as one string. Strings keep
// their quotes, so the text "x" is recorded as s="x" and can't be taken for a number or a literal.
std::string Compact(const Json::Value& v) {
  Json::StreamWriterBuilder w;
  w["indentation"] = "";
  return Json::writeString(w, v);
}

// Records what the walk hands over, and refuses everything.
class Recorder : public JsonStats {
 public:
  // The key is checked first because building a std::string from a null pointer is undefined.
  // Returning false also tests that a refusal does not end the walk: the cases with several
  // members expect the later calls too.
  bool ParseKey(const Json::Value& value, const char* key) override {
    calls.push_back(std::string(key ? key : "(null)") + "=" + Compact(value));
    return false;
  }
  // Calls in the order they came. The tests compare the whole list, so a missing, extra or swapped
  // call fails.
  std::vector<std::string> calls;
};
}  // namespace

// The order in the document does not matter, as jsoncpp keeps an object's members sorted by name.
// In the fifth case "b" comes first, then "m" is entered, where its own "a" is entered before "k",
// and "z" comes last: b=4, q=3, k=2, z=1.
TEST(ReadJson, WalksNamesInByteOrderDepthFirstWithArraysWhole) {
  const struct {
    const char* doc;
    // Expected calls as key=value. An empty object such as "E" adds none, while an array is handed
    // over as one value, with the objects in it left unwalked.
    std::vector<std::string> calls;
  } cases[] = {
      {"{}", {}},
      {R"({"b": 1, "a": 2, "B": 3, "_": 4})", {"B=3", "_=4", "a=2", "b=1"}},  // upper case before lower
      {R"({"Stats": {"Range": 3}})", {"Range=3"}},                            // the nested key is not passed
      {R"({"B": {"Range": 2}, "A": {"Range": 1}})", {"Range=1", "Range=2"}},
      {R"({"z": 1, "m": {"k": 2, "a": {"q": 3}}, "b": 4})", {"b=4", "q=3", "k=2", "z=1"}},
      {R"({"L": [1, {"Range": 5}], "E": {}})", {R"(L=[1,{"Range":5}])"}},
      {R"({"n": null, "t": true, "s": "x", "r": 2.5})", {"n=null", "r=2.5", R"(s="x")", "t=true"}},
      {R"([{"a": 1}])", {}},  // only objects are walked
      {"5", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    Recorder r;
    JsonStats::ReadJson(r, Doc(c.doc));
    EXPECT_EQ(r.calls, c.calls);
  }
  // The base class takes nothing.
  JsonStats base;
  // Equipment takes this same key and value, so the refusal comes from the base class and not from
  // the input.
  EXPECT_FALSE(base.ParseKey(Json::Value(1), "Range"));
}

// Each value taken goes straight into its field, so the last one in walk order wins. In the fourth
// case "AV" sorts before "Z": 2 is stored first and the nested 1 then replaces it, although it
// stands earlier in the text.
TEST(ReadJson, LaterMembersOverwriteEarlierOnes) {
  const struct {
    const char* doc;
    int AV;
  } cases[] = {
      {R"({"A": {"AV": 1}, "B": {"AV": 2}})", 2},
      {R"({"AV": 1, "av": 2})", 2},  // "av" sorts after "AV"
      {R"({"av": 1, "AV": 2})", 1},
      {R"({"Z": {"AV": 1}, "AV": 2})", 1},
      {R"({"AV": 4, "Other": {"AV": "no number"}})", 4},  // a refused value changes nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    // A new piece for each document, so that no value carries over from the case before.
    Armour a;
    JsonStats::ReadJson(a, Doc(c.doc));
    EXPECT_EQ(a.AV, c.AV);
  }
}

namespace {
// An armour piece whose every field differs from what any case stores, so that a field
// left alone is told from one set.
Armour MarkedArmour() {
  Armour a;
  a.nameTextId = 77;
  a.armourId = 5;
  a.AV = 9;
  a.APcost = 8;
  // Neither 0 nor 1, the two results that "BodyHead" gives in the cases, so a flag that was never
  // written shows up.
  a.bodyHead = 7;
  a.Value = 606;
  return a;
}
}  // namespace

// Numbers pass through a signed 32-bit integer before they are stored. That is why 2147483647 is
// taken and 2147483648 refused even for the 32-bit Value, and why -2.9 becomes -2 and then 254 in
// AV. "BodyHead" is inverted: an integer form of 0 sets the flag to 1 and anything else clears it,
// so 0.5, cut to 0, sets it.
TEST(ArmourKeys, EveryKeyWithItsValueRulesAndRefusals) {
  const struct {
    const char* key;
    // JSON text, not a ready value, so that each case also picks the kind: 3 is a number and "3"
    // in quotes a string.
    const char* value;
    // Expected return value of ParseKey. Where it is false, the fields after it repeat the marks
    // 9, 8, 7 and 606.
    bool taken;
    int AV, APcost, bodyHead;
    uint32_t Value;
  } cases[] = {
      {"AV", "3", true, 3, 8, 7, 606},
      {"av", "3", true, 3, 8, 7, 606},
      {"AV", "300", true, 44, 8, 7, 606},  // low 8 bits
      {"AV", "-1", true, 255, 8, 7, 606},
      {"AV", "2.9", true, 2, 8, 7, 606},  // truncated toward zero
      {"AV", "-2.9", true, 254, 8, 7, 606},
      {"AV", "true", true, 1, 8, 7, 606},
      {"AV", "null", true, 0, 8, 7, 606},
      {"AV", "\"3\"", false, 9, 8, 7, 606},  // no integer form: as if absent
      {"AV", "[3]", false, 9, 8, 7, 606},
      {"AV", "{\"x\": 3}", false, 9, 8, 7, 606},
      {"AV", "1e10", false, 9, 8, 7, 606},
      {"AV", "4000000000", false, 9, 8, 7, 606},
      {"APcost", "2", true, 9, 2, 7, 606},
      {"APCOST", "258", true, 9, 2, 7, 606},
      {"APcost", "\"two\"", false, 9, 8, 7, 606},
      {"BodyHead", "0", true, 9, 8, 1, 606},
      {"bodyhead", "2", true, 9, 8, 0, 606},
      {"BodyHead", "-1", true, 9, 8, 0, 606},
      {"BodyHead", "true", true, 9, 8, 0, 606},
      {"BodyHead", "null", true, 9, 8, 1, 606},
      {"BodyHead", "0.5", true, 9, 8, 1, 606},
      {"BodyHead", "\"0\"", false, 9, 8, 7, 606},
      {"Value", "70000", true, 9, 8, 7, 70000},  // all 32 bits
      {"VALUE", "-1", true, 9, 8, 7, 0xFFFFFFFFu},
      {"Value", "2147483647", true, 9, 8, 7, 2147483647u},
      {"Value", "2147483648", false, 9, 8, 7, 606},
      {"Value", "[]", false, 9, 8, 7, 606},
      // Keys it does not take, however close.
      {"AVX", "3", false, 9, 8, 7, 606},
      {"A", "3", false, 9, 8, 7, 606},
      {"", "3", false, 9, 8, 7, 606},
      {"APCost ", "3", false, 9, 8, 7, 606},
      {"UsageCount", "3", false, 9, 8, 7, 606},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.value);
    // Marked afresh for each case, since a value stored by one case would hide a missing write in
    // the next.
    Armour a = MarkedArmour();
    EXPECT_EQ(a.ParseKey(Doc(c.value), c.key), c.taken);
    EXPECT_EQ(a.AV, c.AV);
    EXPECT_EQ(a.APcost, c.APcost);
    EXPECT_EQ(a.bodyHead, c.bodyHead);
    EXPECT_EQ(a.Value, c.Value);
    EXPECT_EQ(a.nameTextId, 77);
    EXPECT_EQ(a.armourId, 5u);  // set by the factory only
  }
  Armour a = MarkedArmour();
  // A null key must be refused like an unknown one, before any comparison of names reads through
  // it.
  EXPECT_FALSE(a.ParseKey(Json::Value(3), nullptr));
  EXPECT_EQ(a.AV, 9);
}

// Reading writes only the fields whose keys it meets, so these are also the values a piece keeps
// for keys that its file leaves out.
TEST(ArmourKeys, DefaultsOfANewPiece) {
  const Armour a;
  EXPECT_EQ(a.nameTextId, 0);
  EXPECT_EQ(a.armourId, 0u);
  EXPECT_EQ(a.AV, 0);
  EXPECT_EQ(a.APcost, 0);
  EXPECT_EQ(a.bodyHead, 0);
  EXPECT_EQ(a.Value, 0u);
  EXPECT_STREQ(a.GetName(), "");
}

namespace {
// The number fields of an item as one value, so that a case can check that its key changed one
// field and no other. The tables fill it by position; a new field has to go into FieldsOf, both
// operators and each row of the tables.
struct EquipmentFields {
  int UsageCount, SanityCostMin, SanityCostMax, Range, Amount0, Amount1, Amount2, APCost;
  uint32_t Value;
};
// Must list the fields in the order of the struct. The fields kind, fixedWord, nameTextId and
// prototype are not copied, and the tests check those they need separately.
EquipmentFields FieldsOf(const Equipment& e) {
  return {e.UsageCount, e.SanityCostMin, e.SanityCostMax, e.Range, e.Amount0,
          e.Amount1,    e.Amount2,       e.APCost,        e.Value};
}
bool operator==(const EquipmentFields& a, const EquipmentFields& b) {
  return a.UsageCount == b.UsageCount && a.SanityCostMin == b.SanityCostMin &&
         a.SanityCostMax == b.SanityCostMax && a.Range == b.Range && a.Amount0 == b.Amount0 &&
         a.Amount1 == b.Amount1 && a.Amount2 == b.Amount2 && a.APCost == b.APCost && a.Value == b.Value;
}
// GoogleTest prints a failed comparison through this operator; without it the message would show
// only raw bytes.
std::ostream& operator<<(std::ostream& o, const EquipmentFields& f) {
  return o << "{usage " << f.UsageCount << ", sanity " << f.SanityCostMin << "-" << f.SanityCostMax
           << ", range " << f.Range << ", amounts " << f.Amount0 << "/" << f.Amount1 << "/" << f.Amount2
           << ", AP " << f.APCost << ", value " << f.Value << "}";
}
}  // namespace

// The healing names are aliases: both "min" forms write Amount0 and both "max" forms write
// Amount2, with Amount1 left alone. Case is ignored, and small fields keep the low 8 bits, so 257
// is stored as 1 and -1 as 255.
TEST(EquipmentKeys, EveryKeyAndAliasReachesItsField) {
  // Starting from a new item (usage 0, sanity 0-0, range 0, amounts 255, AP 0, value 0).
  const struct {
    const char* key;
    const char* value;
    bool taken;
    // All fields after the call, not just the one the key names. A refused case expects the
    // defaults, with 255 in the amounts.
    EquipmentFields after;
  } cases[] = {
      {"UsageCount", "2", true, {2, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"usagecount", "257", true, {1, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"SanityCostMin", "4", true, {0, 4, 0, 0, 255, 255, 255, 0, 0}},
      {"SanityCostMax", "9", true, {0, 0, 9, 0, 255, 255, 255, 0, 0}},
      {"Range", "3", true, {0, 0, 0, 3, 255, 255, 255, 0, 0}},
      {"Amount0", "5", true, {0, 0, 0, 0, 5, 255, 255, 0, 0}},
      {"Amount1", "6", true, {0, 0, 0, 0, 255, 6, 255, 0, 0}},
      {"Amount2", "7", true, {0, 0, 0, 0, 255, 255, 7, 0, 0}},
      {"HEALINGmin", "5", true, {0, 0, 0, 0, 5, 255, 255, 0, 0}},
      {"HEALINGSanitymin", "5", true, {0, 0, 0, 0, 5, 255, 255, 0, 0}},
      {"HEALINGmax", "20", true, {0, 0, 0, 0, 255, 255, 20, 0, 0}},
      {"healingsanitymax", "20", true, {0, 0, 0, 0, 255, 255, 20, 0, 0}},
      {"APCost", "3", true, {0, 0, 0, 0, 255, 255, 255, 3, 0}},
      {"apcost", "-1", true, {0, 0, 0, 0, 255, 255, 255, 255, 0}},
      {"Value", "123456", true, {0, 0, 0, 0, 255, 255, 255, 0, 123456}},
      {"Amount0", "null", true, {0, 0, 0, 0, 0, 255, 255, 0, 0}},
      {"Amount0", "\"5\"", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"HEALINGmax", "[20]", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"Value", "5e9", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"Amount3", "1", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"HEALING", "1", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
      {"AV", "1", false, {0, 0, 0, 0, 255, 255, 255, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.value);
    Equipment e;
    EXPECT_EQ(e.ParseKey(Doc(c.value), c.key), c.taken);
    EXPECT_EQ(FieldsOf(e), c.after);
    // No key in the table may reach these two, whether it is taken or refused.
    EXPECT_EQ(e.kind, 0u);
    EXPECT_EQ(e.fixedWord, 12u);
  }
  Equipment e;
  EXPECT_FALSE(e.ParseKey(Json::Value(3), nullptr));
}

// An alias and its plain name share one field, so name order decides between them.
// "HEALINGSanitymin" sorts after "Amount0", so 3 replaces 4; "Kit" sorts after "Amount1", so the
// nested 8 replaces 9.
TEST(EquipmentKeys, ObjectsReadInNameOrderOverNewItems) {
  const struct {
    const char* doc;
    EquipmentFields after;
  } cases[] = {
      {R"({"UsageCount": 2})", {2, 0, 0, 0, 255, 255, 255, 0, 0}},
      {R"({"HEALINGmin": 5, "HEALINGmax": 20})", {0, 0, 0, 0, 5, 255, 20, 0, 0}},
      // "HEALINGmax" sorts after "Amount2" and is read last.
      {R"({"HEALINGmax": 20, "Amount2": 30})", {0, 0, 0, 0, 255, 255, 20, 0, 0}},
      {R"({"HEALINGSanitymin": 3, "Amount0": 4})", {0, 0, 0, 0, 3, 255, 255, 0, 0}},
      {R"({"Kit": {"Amount1": 8}, "Amount1": 9})", {0, 0, 0, 0, 255, 8, 255, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    Equipment e;
    JsonStats::ReadJson(e, Doc(c.doc));
    EXPECT_EQ(FieldsOf(e), c.after);
    EXPECT_EQ(e.fixedWord, 12u);
    EXPECT_EQ(e.prototype, nullptr);
    EXPECT_EQ(e.nameTextId, 0);
  }
}

// The stored id holds the table number in its upper 16 bits and the position in the table in the
// lower ones: "item_second" is position 1 of table 3, giving 0x30001. A text that is not found
// stores -1 and still counts as taken, as does null, while an array or object leaves the field
// alone.
TEST(ItemNames, NameIsLookedUpAsATextKey) {
  UnitsTest::SetTextKeys(3, {"item_first", "item_second"});
  UnitsTest::SetTextKeys(5, {"item_third"});
  const struct {
    const char* key;
    const char* value;
    bool taken;
    int32_t id;
  } cases[] = {
      {"Name", "\"item_second\"", true, 0x30001}, {"NAME", "\"item_third\"", true, 0x50000},
      {"name", "\"Item_second\"", true, -1},  // text keys are exact
      {"Name", "\"no such text\"", true, -1},     {"Name", "null", true, -1},
      {"Name", "[\"item_first\"]", false, 41},    {"Name", "{\"a\": \"item_first\"}", false, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + ": " + c.value);
    Armour a;
    Equipment e;
    // 41 matches none of the ids that the cases store, so a refusal can be told from a failed
    // look-up, which writes -1.
    a.nameTextId = e.nameTextId = 41;
    EXPECT_EQ(a.ParseKey(Doc(c.value), c.key), c.taken);
    EXPECT_EQ(e.ParseKey(Doc(c.value), c.key), c.taken);
    EXPECT_EQ(a.nameTextId, c.id);
    EXPECT_EQ(e.nameTextId, c.id);
  }
  // The database is one shared instance, so the keys set above would otherwise stay in place for
  // later tests.
  GlimmerwickFramework::GWTextDatabase::DestroyInstance();
}

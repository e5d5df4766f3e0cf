// The units' part of "gwdata check": every weapon type's and every armour and equipment
// kind's JSON file holds the item's object under its display name, with only keys the item takes, each with a
// value it can read, and a "Name" that the text tables hold; the two statistic table
// files hold every skill default and every row with its numbers. Files that do not parse
// are left to the JSON check, which names them already.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "game/shell/Databases.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/StatTables.h"
#include "game/units/Weapon.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWJson;
using GlimmerwickFramework::GWTextDatabase;

struct Source {
  std::string shown;  // the file as the report names it
  Json::Value root;
};

bool Open(const std::string& file, Source& out, std::vector<CheckProblem>& problems) {
  return ReadJsonForCheck(file, out.shown, out.root, &problems);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Reads an item's object as the game does and notes each key the item refused.
template <class Item>
class Probe : public Item {
 public:
  bool ParseKey(const Json::Value& value, const char* key) override {
    if (!key) return Item::ParseKey(value, key);
    if (Item::ParseKey(value, key)) {
      seen.insert(Lower(key));
      return true;
    }
    // A key the item knows takes a plain number: then the value was the fault.
    Item known;
    refused.push_back(std::string("\"") + key +
                      (known.ParseKey(Json::Value(0), key) ? "\" has a value the item cannot read"
                                                           : "\" is no key the item takes"));
    return false;
  }
  std::set<std::string> seen;
  std::vector<std::string> refused;
};

// Checks one kind's file; `required` are keys the item has no sound default for. Gives
// the file as the report names it, or "" when it could not be read.
template <class Item>
std::string CheckKind(const Vulmoth::ItemKind& kind, std::initializer_list<const char*> required,
                      Probe<Item>& item, std::vector<CheckProblem>& problems) {
  Source s;
  if (!Open(kind.jsonFile, s, problems)) return "";
  const std::string name = kind.displayName;
  if (!GWJson::Has(s.root, name)) {
    problems.push_back({s.shown, "has no member \"" + name + "\""});
    return "";
  }
  Json::Value member;
  GWJson::Find(member, s.root, name);
  if (!member.isObject()) {
    problems.push_back({s.shown, "\"" + name + "\" is not an object"});
    return "";
  }
  Vulmoth::JsonStats::ReadJson(item, member);
  for (const std::string& why : item.refused) problems.push_back({s.shown, name + ": " + why});
  for (const char* key : required)
    if (!item.seen.count(Lower(key))) problems.push_back({s.shown, name + ": \"" + key + "\" is missing"});
  if (item.seen.count("name") && item.nameTextId < 0)
    problems.push_back({s.shown, name + ": its \"Name\" is no key of the text tables"});
  return s.shown;
}

// The row objects of one table: each present, with whole numbers under its keys.
void CheckRows(const Source& s, const char* member, int count, std::initializer_list<const char*> keys,
               std::vector<CheckProblem>& problems) {
  if (!GWJson::Has(s.root, member)) {
    problems.push_back({s.shown, std::string("has no member \"") + member + "\""});
    return;
  }
  Json::Value table;
  GWJson::Find(table, s.root, member);
  for (int i = 0; i < count; ++i) {
    const std::string rowName = "Range" + std::to_string(i);
    const std::string where = std::string(member) + " " + rowName;
    if (!GWJson::Has(table, rowName)) {
      problems.push_back({s.shown, where + " is missing"});
      continue;
    }
    Json::Value row;
    GWJson::Find(row, table, rowName);
    for (const char* key : keys) {
      Json::Value v;
      GWJson::Find(v, row, key);
      if (!GWJson::Has(row, key) || !v.isIntegral() || !v.isConvertibleTo(Json::intValue))
        problems.push_back({s.shown, where + ": \"" + key + "\" is missing or not a whole number"});
    }
    if (GWJson::FindInt(row, "Start", 0) > GWJson::FindInt(row, "End", 0))
      problems.push_back({s.shown, where + " starts after it ends"});
  }
}

void CheckSkillDefaults(const Source& s, std::vector<CheckProblem>& problems) {
  if (!GWJson::Has(s.root, "Skills")) {
    problems.push_back({s.shown, "has no member \"Skills\""});
    return;
  }
  Json::Value skills;
  GWJson::Find(skills, s.root, "Skills");
  for (const char* key : Vulmoth::StatTables::kSkillKeys) {
    Json::Value skill, value;
    GWJson::Find(skill, skills, key);
    GWJson::Find(value, skill, "default");
    if (!GWJson::Has(skills, key) || !GWJson::Has(skill, "default") || !value.isIntegral() ||
        !value.isConvertibleTo(Json::intValue) || GWJson::AsInt(value, -1) < 0 ||
        GWJson::AsInt(value, -1) > 99)
      problems.push_back({s.shown, std::string("the skill ") + key + " has no default from 0 to 99"});
  }
}

// The seven text tables, in English, as the game has them once every screen loaded.
void LoadTextTables() {
  Vulmoth::InitDatabases("English");
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  for (uint32_t t = 0; t < GWTextDatabase::kTableFileCount; ++t) {
    texts->ClearTable(t);
    GWTextDatabase::Load(t, texts, GWTextDatabase::kTableFiles[t]);
  }
}

void CheckUnits(const Options&, std::vector<CheckProblem>& problems) {
  LoadTextTables();
  for (const Vulmoth::WeaponType& type : Vulmoth::Weapon::kTypes) {
    // The range modifiers have no starting value a weapon could do with.
    Probe<Vulmoth::Weapon> weapon;
    const Vulmoth::ItemKind kind{type.id, type.jsonFile, type.displayName};
    const std::string shown =
        CheckKind(kind, {"Name", "APcost", "RangeModifier", "DamageRangeModifier"}, weapon, problems);
    if (shown.empty()) continue;
    if (weapon.DAMAGEmin > weapon.DAMAGEmax)
      problems.push_back({shown, std::string(type.displayName) + ": DAMAGEmin is above DAMAGEmax"});
    if (weapon.SanityCostMin > weapon.SanityCostMax)
      problems.push_back({shown, std::string(type.displayName) + ": SanityCostMin is above SanityCostMax"});
  }
  for (const Vulmoth::ItemKind& kind : Vulmoth::Armour::kKinds) {
    Probe<Vulmoth::Armour> armour;
    CheckKind(kind, {"Name", "APcost"}, armour, problems);
  }
  // Equipment costs, to compare with the largest cost bonus below.
  std::vector<std::pair<std::string, int>> costs;
  for (const Vulmoth::ItemKind& kind : Vulmoth::Equipment::kKinds) {
    Probe<Vulmoth::Equipment> item;
    const std::string shown =
        CheckKind(kind, {"Name", "UsageCount", "SanityCostMin", "SanityCostMax"}, item, problems);
    if (shown.empty()) continue;
    if (item.SanityCostMin > item.SanityCostMax)
      problems.push_back({shown, std::string(kind.displayName) + ": SanityCostMin is above SanityCostMax"});
    if (item.APCost != 0) costs.emplace_back(shown, item.APCost);
  }

  using Vulmoth::StatTables;
  Source skills;
  if (Open("SkillList.json", skills, problems)) {
    CheckSkillDefaults(skills, problems);
    CheckRows(skills, "SkillsAPcostBonus", StatTables::kAPCostBonusRows, {"Start", "End", "APCost"},
              problems);
    // A bonus as large as an item's cost would cut that cost to the floor of 1.
    Json::Value table;
    GWJson::Find(table, skills.root, "SkillsAPcostBonus");
    int largest = 0;
    for (int i = 0; i < StatTables::kAPCostBonusRows; ++i) {
      Json::Value row;
      GWJson::Find(row, table, "Range" + std::to_string(i));
      largest = std::max(largest, GWJson::FindInt(row, "APCost", 0));
    }
    for (const auto& [shown, cost] : costs)
      if (cost <= largest)
        problems.push_back({shown, "APCost " + std::to_string(cost) +
                                       " is not above the largest cost bonus of SkillList.json (" +
                                       std::to_string(largest) + ")"});
  }
  Source generated;
  if (Open("GeneratedCharacterStats.json", generated, problems)) {
    CheckRows(generated, "SpellPowerBonus", StatTables::kSpellPowerBonusRows,
              {"Start", "End", "SpellPowerBonusMin", "SpellPowerBonusMax"}, problems);
    CheckRows(generated, "MeleeDamageBonus", StatTables::kMeleeDamageBonusRows,
              {"Start", "End", "MeleeDamageBonusMin", "MeleeDamageBonusMax"}, problems);
    CheckRows(generated, "RevivalTimeCalculation", StatTables::kRevivalTimeRows,
              {"Start", "End", "RevivalTimeValue"}, problems);
    CheckRows(generated, "CriticalHitThreshold", StatTables::kCriticalHitThresholdRows,
              {"Start", "End", "CriticalHitThresholdMax"}, problems);
    CheckRows(generated, "ActionPointsCalculation", StatTables::kActionPointsRows,
              {"Start", "End", "APValue"}, problems);
  }
}
}  // namespace

GWDATA_CHECK("units", CheckUnits);

bool ReadJsonForCheck(const std::string& file, std::string& shown, Json::Value& root,
                      std::vector<CheckProblem>* problems) {
  GWFile f;
  if (!f.OpenFromMount(GlimmerwickFramework::g_JsonMount, file)) {
    if (problems) problems->push_back({"Json/" + file, "missing"});
    return false;
  }
  shown = f.CameFromPackage() ? "Json/Json.pkg: " + file : "Json/" + file;
  const char* text = reinterpret_cast<const char*>(f.image);
  const void* zero = f.size ? std::memchr(text, 0, f.size) : nullptr;
  const char* end = zero ? static_cast<const char*>(zero) : text + f.size;
  return GWJson::Parse(text, end, root);
}

}  // namespace GWData

// The progression file's part of "gwdata check": "CharacterProgressionStats.json" holds
// every key the level-up screen reads, as whole numbers, and meets the constraints that
// keep every cost lookup inside its table.
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "game/squad/ProgressionTables.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
using GlimmerwickFramework::GWJson;

// Checks the progression file in two passes. The first reads the raw JSON and reports each missing
// or non-integer key by section; the second loads the same file through the game's own
// ProgressionTables and compares table sizes with the caps. Problems are collected rather than
// stopping at the first, but a file that is missing, does not parse or does not load ends the
// check early.
constexpr const char* kFile = "CharacterProgressionStats.json";

void CheckProgression(const Options&, std::vector<CheckProblem>& problems) {
  GlimmerwickFramework::GWFile f;
  if (!f.OpenFromMount(GlimmerwickFramework::g_JsonMount, kFile)) {
    problems.push_back({std::string("Json/") + kFile, "missing"});
    return;
  }
  const std::string shown =
      f.CameFromPackage() ? std::string("Json/Json.pkg: ") + kFile : std::string("Json/") + kFile;
  Json::Value root;
  const char* text = reinterpret_cast<const char*>(f.image);
  // A file that does not parse is the JSON check's to name.
  if (!GWJson::Parse(text, text + f.size, root)) return;
  // A missing section is reported the same way as a missing key, once for each key asked of it.
  auto need = [&](const char* section, const std::string& key) {
    const Json::Value* s = GWJson::MemberOfKind(root, section, Json::objectValue);
    if (!s || !GWJson::MemberOfKind(*s, key, Json::intValue))
      problems.push_back({shown, std::string(section) + ": no whole number \"" + key + "\""});
  };
  auto needList = [&](const char* section, const std::string& prefix, bool range) {
    need(section, "Count");
    if (range) need(section, "Range");
    const Json::Value* s = GWJson::MemberOfKind(root, section, Json::objectValue);
    const int n = s ? GWJson::GetInt(*s, "Count", 0) : 0;
    // Entries are numbered from 0, so a Count of 3 asks for suffixes 0, 1 and 2. A missing Count
    // reads as 0 and adds no further lines, and the 4096 bound keeps a huge Count from flooding
    // the report.
    for (int i = 0; i < n && i < 4096; ++i) need(section, prefix + std::to_string(i));
  };
  // The entry prefix here is itself "Range", so the section holds a plain "Range" beside "Range0",
  // "Range1" and so on.
  needList("Core Stats Progression", "Range", true);
  for (const char* cap : {"STR", "INT", "MaxHP", "POW", "DEX"}) need("Character Stat Progression Max", cap);
  needList("MaxHP Progression", "MaxHPProgressionCost", true);
  needList("Skills Progression Third", "SkillProgressionCost", true);
  needList("Skills Progression", "SkillProgressionCost", true);

  Vulmoth::ProgressionTables t;
  if (!t.Load(kFile)) return;
  const int32_t coreCaps[] = {t.capSTR, t.capINT, t.capPOW, t.capDEX};
  bool aboveCaps = true;
  // Count has to be strictly greater than each cap: with a cap of 20, a Count of 20 fails and 21
  // passes.
  for (int32_t cap : coreCaps) aboveCaps = aboveCaps && t.coreCount > cap;
  // Either condition is enough. A Count of 15 passes when the four caps are 14, but is reported
  // when one of them is 15.
  if (t.coreCount < Vulmoth::kCoreCostLimit && !aboveCaps)
    problems.push_back({shown, "Core Stats Progression: Count " + std::to_string(t.coreCount) +
                                   " is below 18 and not above every core cap"});
  const int32_t hpEntries = static_cast<int32_t>(t.maxHPCosts.size());
  // The range is tested first because it is the divisor further on. With a range of 10 and a cap
  // of 251, the costs must number more than 10 and at least 250 / 10 + 1 = 26.
  if (t.maxHPRange <= 0 || hpEntries <= t.maxHPRange || hpEntries < (t.capMaxHP - 1) / t.maxHPRange + 1)
    problems.push_back({shown, "MaxHP Progression: " + std::to_string(hpEntries) +
                                   " costs are too few for its Range and the MaxHP cap"});
  if (static_cast<int32_t>(t.skillCosts.size()) < t.coreCount)
    problems.push_back({shown, "Skills Progression: fewer costs than the core Count"});
}
}  // namespace

GWDATA_CHECK("progression", CheckProgression);

}  // namespace GWData

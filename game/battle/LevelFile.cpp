// The level file's readers over the engine's recursive member search; see LevelFile.h.
#include "game/battle/LevelFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/framework/GWJson.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

namespace {
// A number stored as a double still passes when it has no fraction: 3.0 is accepted, 3.5 and
// 2147483648 are not. The range test is what keeps the cast to int32_t in FindLevelInt from
// overflowing.
bool IsWholeInt(const Json::Value& v) {
  if (v.isInt()) return true;
  if (!v.isDouble()) return false;
  const double d = v.asDouble();
  return std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX;
}
}  // namespace

bool FindLevelValue(const Json::Value& below, const std::string& key, Json::ValueType kind, Json::Value& out) {
  if (!GWJson::Has(below, key)) return false;
  Json::Value found;
  GWJson::Find(found, below, key);
  // Only the one value found is judged: if it is of the wrong kind, no other match for the key is
  // tried.
  const bool fits = kind == Json::intValue ? IsWholeInt(found) : found.type() == kind;
  if (!fits) return false;
  out = std::move(found);
  return true;
}

bool FindLevelString(const Json::Value& below, const std::string& key, std::string& out) {
  Json::Value v;
  if (!FindLevelValue(below, key, Json::stringValue, v)) return false;
  out = GWJson::AsString(v, out);
  return true;
}

bool FindLevelInt(const Json::Value& below, const std::string& key, int32_t& out) {
  Json::Value v;
  if (!FindLevelValue(below, key, Json::intValue, v)) return false;
  // The value may be held as a double such as 3.0, so it is read as one; a double holds every
  // 32-bit integer exactly.
  out = static_cast<int32_t>(GWJson::AsDouble(v, out));
  return true;
}

bool FindLevelObject(const Json::Value& below, const std::string& key, Json::Value& out) {
  return FindLevelValue(below, key, Json::objectValue, out);
}

// With first 1 and limit 3, a level holding "Item 1" and "Item 3" gives only the first, and a
// number whose value is not a string ends the list too.
std::vector<std::string> NumberedStrings(const Json::Value& below, const std::string& prefix, int first,
                                         int limit) {
  std::vector<std::string> list;
  for (int n = first; n <= limit; ++n) {
    std::string value;
    if (!FindLevelString(below, prefix + std::to_string(n), value)) break;
    list.push_back(value);
    // Leaving before the increment keeps n from overflowing when limit is INT_MAX.
    if (n == limit) break;
  }
  return list;
}

std::vector<std::string> DialogLines(const Json::Value& dialog) {
  std::vector<std::string> lines;
  if (!dialog.isObject()) return lines;
  std::vector<std::string> names = dialog.getMemberNames();
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const Json::Value* line = GWJson::Member(dialog, name);
    if (line && line->isString()) lines.push_back(GWJson::AsString(*line, ""));
  }
  return lines;
}

}  // namespace Vulmoth

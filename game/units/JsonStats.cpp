// JSON statistics objects: the shared object walk and the value rules of the item keys.
#include "game/units/JsonStats.h"

#include <string>
#include <vector>

#include "engine/framework/GWTextDatabase.h"

namespace Vulmoth {
using GlimmerwickFramework::GWJson;

bool JsonStats::ParseKey(const Json::Value&, const char*) { return false; }

void JsonStats::ReadJson(JsonStats& target, const Json::Value& object) {
  if (!object.isObject()) return;
  // An explicit stack rather than recursion: the walk order is the same (depth first,
  // each object's names in order) and no document can be deep enough to exhaust it.
  struct Open {
    Json::Value::const_iterator at, end;
  };
  std::vector<Open> open{{object.begin(), object.end()}};
  while (!open.empty()) {
    Open& top = open.back();
    if (top.at == top.end) {
      open.pop_back();
      continue;
    }
    const Json::Value& member = *top.at;
    const std::string name = top.at.name();
    // Step past the member before pushing: push_back may move `top`.
    ++top.at;
    if (member.isObject())
      open.push_back({member.begin(), member.end()});
    else
      target.ParseKey(member, name.c_str());
  }
}

bool JsonStats::KeyIs(const char* key, const char* accepted) {
  if (!key || !accepted) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *key && *accepted; ++key, ++accepted)
    if (lower(*key) != lower(*accepted)) return false;
  return *key == *accepted;
}

bool JsonStats::IntegerOf(const Json::Value& value, int32_t& out) {
  if (value.isNull()) {
    out = 0;
    return true;
  }
  // isConvertibleTo takes reals only inside the int range, and never text.
  if (!value.isBool() && !value.isConvertibleTo(Json::intValue)) return false;
  out = GWJson::AsInt(value, 0);
  return true;
}

bool JsonStats::TextIdOf(const Json::Value& value, int32_t& out) {
  if (value.isArray() || value.isObject()) return false;
  // Null reads as the empty key, as the library's string form gives it.
  const std::string key = value.isNull() ? std::string() : GWJson::AsString(value, std::string());
  using GlimmerwickFramework::GWTextDatabase;
  out = GWTextDatabase::FindId(key, GWTextDatabase::GetInstance());
  return true;
}

}  // namespace Vulmoth

// The JSON access layer over arbitrary text: the parse (comments allowed, nesting past
// the reader's limit stopped inside the layer), the key search and the guard readers over
// whatever document came out, and the game's readers of the rules block and of weapon,
// armour and equipment objects fed each object of it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/framework/GWJson.h"
#include "game/units/Armour.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/JsonStats.h"
#include "game/units/Weapon.h"

using GlimmerwickFramework::GWJson;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1u << 20) return 0;
  const char* text = reinterpret_cast<const char*>(data);
  Json::Value root;
  if (!GWJson::Parse(text, text + size, root)) return 0;
  // The document's own keys, and some every reader asks for.
  std::vector<std::string> keys = {"General Attributes", "Name", "APcost", "Surnames", "DifficultyNormal"};
  if (root.isObject())
    for (const std::string& k : root.getMemberNames()) keys.push_back(k);
  for (const std::string& key : keys) {
    Json::Value found;
    GWJson::Find(found, root, key);
    GWJson::FindInt(root, key, 0);
    GWJson::FindDouble(root, key, 0.0);
    GWJson::FindString(root, key, "");
    GWJson::FindBool(root, key, false);
    GWJson::GetInt(root, key, 0);
    GWJson::MemberOfKind(root, key, Json::objectValue);
    for (unsigned i = 0; i < GWJson::Size(found) && i < 64; ++i) GWJson::AsString(GWJson::At(found, i), "");
  }
  Vulmoth::GameRules::Read(root);
  if (!root.isObject()) return 0;
  for (const std::string& k : root.getMemberNames()) {
    const Json::Value& object = root[k];
    Vulmoth::Weapon weapon;
    Vulmoth::JsonStats::ReadJson(weapon, object);
    Vulmoth::Armour armour;
    Vulmoth::JsonStats::ReadJson(armour, object);
    Vulmoth::Equipment equipment;
    Vulmoth::JsonStats::ReadJson(equipment, object);
  }
  return 0;
}

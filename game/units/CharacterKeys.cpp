// The keys of a unit's JSON object. The object is walked by JsonStats::ReadJson, so keys
// of nested objects arrive as if they stood at the top and, in the library's order of
// names, a later key overwrites an earlier one.
//
// Three groups, tried in this order: from "Root" to "AP" the keys are matched exactly
// (letter case counts); from "LOS" to the psychoanalysis skill without regard to letter
// case; the two enemy combat skills by containment (any key holding the text). Byte
// fields keep the low 8 bits of a number. A value of a kind the field cannot take (a text
// for a number, an object, a real where only whole numbers count) stores nothing.
#include <cmath>
#include <cstring>

#include "game/shell/VulmothApp.h"
#include "game/units/Armour.h"
#include "game/units/Character.h"
#include "game/units/Equipment.h"
#include "game/units/ItemFactories.h"
#include "game/units/StatTables.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
namespace {

bool Exact(const char* key, const char* name) { return std::strcmp(key, name) == 0; }

// A number as the byte fields take it.
bool ByteOf(const Json::Value& v, uint8_t& out) {
  int32_t n = 0;
  if (!JsonStats::IntegerOf(v, n)) return false;
  out = static_cast<uint8_t>(n & 0xFF);
  return true;
}

// A whole number written as one (6, not 6.0 or 6.5), as the keys that accept only
// integers want it.
bool WholeOf(const Json::Value& v, int64_t& out) {
  if (v.type() == Json::intValue) {
    out = v.asInt64();
    return true;
  }
  if (v.type() == Json::uintValue) {
    out = static_cast<int64_t>(v.asUInt64());
    return true;
  }
  return false;
}

bool RealOf(const Json::Value& v, float& out) {
  if (!v.isNull() && !v.isNumeric() && !v.isBool()) return false;
  const double d = GlimmerwickFramework::GWJson::AsDouble(v, 0.0);
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) return false;
  out = static_cast<float>(d);
  return true;
}

bool StringOf(const Json::Value& v, std::string& out) {
  if (!v.isString()) return false;
  out = GlimmerwickFramework::GWJson::AsString(v, std::string());
  return true;
}

// trunc(value x the current difficulty factor), low 8 bits.
uint8_t ScaledByDifficulty(int64_t value) {
  const double scaled = static_cast<double>(value) * GameSettings::difficultyFactor;
  if (!std::isfinite(scaled) || std::fabs(scaled) > 9.0e18) return static_cast<uint8_t>(value & 0xFF);
  return static_cast<uint8_t>(static_cast<int64_t>(scaled) & 0xFF);
}

const char* const kWeaponKeys[2] = {"WeaponSlot1", "WeaponSlot2"};
const char* const kEquipmentKeys[2] = {"EquipmentSlot1", "EquipmentSlot2"};
const char* const kArmourKeys[2] = {"ArmourSlotHead", "ArmourSlotBody"};

}  // namespace

bool Character::ParseKey(const Json::Value& v, const char* key) {
  if (!key) return false;
  const bool enemy = !IsPlayerSide(this);

  // Matched exactly.
  if (Exact(key, "Root")) return StringOf(v, rootModelName);
  if (Exact(key, "WalkAnimSpeed")) return RealOf(v, WalkAnimSpeed);
  if (Exact(key, "WalkDistanceSpeed")) return RealOf(v, WalkDistanceSpeed);
  if (Exact(key, "Scale")) {
    float s = 0.0f;
    if (!RealOf(v, s)) return false;
    Scale = s + 0.1f;
    return true;
  }
  if (Exact(key, "GasEffect")) {
    int32_t n = 0;
    if (!IntegerOf(v, n)) return false;
    GasEffect = n != 0 ? 1 : 0;
    return true;
  }
  if (Exact(key, "Body")) return StringOf(v, bodyModelName);
  if (Exact(key, "Head")) return StringOf(v, headModelName);
  if (Exact(key, "RevivalTime")) {
    int64_t n = 0;
    if (!WholeOf(v, n)) return false;
    RevivalTime = static_cast<uint8_t>(n & 0xFF);
    return true;
  }
  struct ByteKey {
    const char* key;
    uint8_t Character::*field;
  };
  static const ByteKey kExactBytes[] = {{"SAN", &Character::SAN},     {"MP", &Character::MP},
                                        {"HP", &Character::HP},       {"MinHP", &Character::MinHP}};
  for (const ByteKey& k : kExactBytes)
    if (Exact(key, k.key)) return ByteOf(v, this->*k.field);
  if (Exact(key, "MaxHP")) {
    int32_t n = 0;
    if (!IntegerOf(v, n)) return false;
    HP = MaxHP = static_cast<uint8_t>(n & 0xFF);
    // Enemies are tougher or weaker by difficulty; they start with the file's value.
    if (enemy) MaxHP = ScaledByDifficulty(n);
    return true;
  }
  static const ByteKey kStats[] = {{"Guile", &Character::Guile}, {"POW", &Character::POW},
                                   {"CON", &Character::CON},     {"INT", &Character::INT},
                                   {"DEX", &Character::DEX},     {"STR", &Character::STR}};
  for (const ByteKey& k : kStats)
    if (Exact(key, k.key)) return ByteOf(v, this->*k.field);
  if (Exact(key, "AP")) {
    int64_t n = 0;
    if (!WholeOf(v, n)) return false;
    AP = static_cast<uint8_t>(n & 0xFF);
    return true;
  }

  // Without regard to letter case.
  if (KeyIs(key, "LOS")) {
    int32_t n = 0;
    if (!IntegerOf(v, n)) return false;
    LOS = static_cast<uint8_t>((n >> 1) & 0xFF);
    return true;
  }
  static const ByteKey kValues[] = {{"SanityLossMin", &Character::SanityLossMin},
                                    {"SanityLossMax", &Character::SanityLossMax},
                                    {"PointsValue", &Character::PointsValue},
                                    {"XPValue", &Character::XPValue}};
  for (const ByteKey& k : kValues)
    if (KeyIs(key, k.key)) return ByteOf(v, this->*k.field);
  if (KeyIs(key, "Value") || KeyIs(key, "SearchValue")) {
    int32_t n = 0;
    if (!IntegerOf(v, n)) return false;
    Value = static_cast<uint16_t>(n & 0xFFFF);
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (!KeyIs(key, kWeaponKeys[i])) continue;
    Weapon* weapon = v.isString() ? FindWeaponByName(GlimmerwickFramework::GWJson::AsString(v, "").c_str()) : nullptr;
    if (weapon && enemy) weapon->DAMAGEmax = ScaledByDifficulty(weapon->DAMAGEmax);
    delete weapons[i];
    weapons[i] = weapon;
    SelectWeaponSlot(currentWeapon, false);
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (!KeyIs(key, kEquipmentKeys[i])) continue;
    Equipment* item =
        v.isString() ? FindEquipmentByName(GlimmerwickFramework::GWJson::AsString(v, "").c_str()) : nullptr;
    delete equipment[i];
    equipment[i] = item;
    if (item) currentEquipment = 0;
    return true;
  }
  for (int i = 0; i < 2; ++i) {
    if (!KeyIs(key, kArmourKeys[i])) continue;
    Armour* piece = v.isString() ? FindArmourByName(GlimmerwickFramework::GWJson::AsString(v, "").c_str()) : nullptr;
    delete armour[i];
    armour[i] = piece;
    return true;
  }
  for (int i = 0; i <= kPsychoanalysisSkill; ++i) {
    if (!KeyIs(key, StatTables::kSkillKeys[i])) continue;
    int64_t n = 0;
    // Anything but a whole number asks for the skill's usual value.
    SetSkill(this, i, WholeOf(v, n) ? static_cast<uint8_t>(n & 0xFF) : StatTables::SkillDefault(i));
    return true;
  }

  // By containment.
  for (int i = kEnemyCloseCombatSkill; i <= kEnemyRangedCombatSkill; ++i) {
    if (!std::strstr(key, StatTables::kSkillKeys[i])) continue;
    int64_t n = 0;
    if (!WholeOf(v, n)) return false;
    SetSkill(this, i, static_cast<uint8_t>(n & 0xFF));
    return true;
  }
  return false;
}

}  // namespace Vulmoth

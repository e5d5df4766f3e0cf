// The battle rules block and its reading from the rules file.
#include "game/units/GameRules.h"

#include <json/json.h>

#include <cmath>
#include <limits>

#include "engine/framework/GWJson.h"

using GlimmerwickFramework::GWJson;

namespace Vulmoth {

uint8_t GameRules::HitMin = 1;
uint8_t GameRules::HitMax = 99;
uint8_t GameRules::DamageMin = 1;
uint8_t GameRules::DamageMax = 99;
uint8_t GameRules::CoverBonus = 15;
uint8_t GameRules::DressingStationHP = 6;
uint8_t GameRules::GasDamage = 3;
uint8_t GameRules::CriticalMultiplier = 2;
uint8_t GameRules::SANselection = 40;
uint8_t GameRules::APMax = 255;
uint8_t GameRules::APspentHit = 2;
float GameRules::TempInsanityAP = 2.0f;
float GameRules::TempInsanityArmour = 5.0f;
float GameRules::TempInsanitySkillPenalty = 0.75f;
float GameRules::TempInsanityMartialArtsSkill = 1.25f;
float GameRules::TempInsanityMeleeBonusDamageMin = 4.0f;
float GameRules::TempInsanityMeleeBonusDamageMax = 8.0f;

namespace {

// The start values are taken from the rules themselves before anything can change them.
struct ByteRule {
  const char* key;
  uint8_t* value;
  uint8_t start;
};
struct RealRule {
  const char* key;
  float* value;
  float start;
};

const ByteRule kBytes[] = {
    {"HitMin", &GameRules::HitMin, GameRules::HitMin},
    {"HitMax", &GameRules::HitMax, GameRules::HitMax},
    {"DamageMin", &GameRules::DamageMin, GameRules::DamageMin},
    {"DamageMax", &GameRules::DamageMax, GameRules::DamageMax},
    {"CoverBonus", &GameRules::CoverBonus, GameRules::CoverBonus},
    {"DressingStationHP", &GameRules::DressingStationHP, GameRules::DressingStationHP},
    {"GasDamage", &GameRules::GasDamage, GameRules::GasDamage},
    {"CriticalMultiplier", &GameRules::CriticalMultiplier, GameRules::CriticalMultiplier},
    {"SANselection", &GameRules::SANselection, GameRules::SANselection},
    {"APMax", &GameRules::APMax, GameRules::APMax},
    {"APspentHit", &GameRules::APspentHit, GameRules::APspentHit},
};
const RealRule kReals[] = {
    {"TempInsanityAP", &GameRules::TempInsanityAP, GameRules::TempInsanityAP},
    {"TempInsanityArmour", &GameRules::TempInsanityArmour, GameRules::TempInsanityArmour},
    {"TempInsanitySkillPenalty", &GameRules::TempInsanitySkillPenalty, GameRules::TempInsanitySkillPenalty},
    {"TempInsanityMartialArtsSkill", &GameRules::TempInsanityMartialArtsSkill,
     GameRules::TempInsanityMartialArtsSkill},
    {"TempInsanityMeleeBonusDamageMin", &GameRules::TempInsanityMeleeBonusDamageMin,
     GameRules::TempInsanityMeleeBonusDamageMin},
    {"TempInsanityMeleeBonusDamageMax", &GameRules::TempInsanityMeleeBonusDamageMax,
     GameRules::TempInsanityMeleeBonusDamageMax},
};

// The value found for the key, when it is a number; a missing key finds the document
// itself, which is none.
const Json::Value* Number(const Json::Value& document, const char* key, Json::Value& found) {
  if (!GWJson::Has(document, key)) return nullptr;
  GWJson::Find(found, document, key);
  return found.isNumeric() ? &found : nullptr;
}

}  // namespace

void GameRules::Read(const Json::Value& document) {
  Json::Value found;
  for (const ByteRule& r : kBytes) {
    if (!Number(document, r.key, found)) continue;
    // Whole numbers keep their low 8 bits; a real is cut to its whole part first, and one
    // beyond the 64-bit range keeps the rule as it was.
    if (found.isInt64()) {
      *r.value = static_cast<uint8_t>(found.asInt64() & 0xFF);
    } else if (found.isUInt64()) {
      *r.value = static_cast<uint8_t>(found.asUInt64() & 0xFF);
    } else {
      const double d = found.asDouble();
      if (d > -9.2e18 && d < 9.2e18) *r.value = static_cast<uint8_t>(static_cast<int64_t>(d) & 0xFF);
    }
  }
  for (const RealRule& r : kReals) {
    if (!Number(document, r.key, found)) continue;
    // A value no f32 can hold keeps the rule as it was.
    const double d = found.asDouble();
    if (std::fabs(d) <= std::numeric_limits<float>::max()) *r.value = static_cast<float>(d);
  }
}

void GameRules::Reset() {
  for (const ByteRule& r : kBytes) *r.value = r.start;
  for (const RealRule& r : kReals) *r.value = r.start;
}

}  // namespace Vulmoth

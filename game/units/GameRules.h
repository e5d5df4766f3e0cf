// The numbers that tune battle, one set for the whole program: hit chance limits, the
// cover penalty, the damage floor, the critical multiplier, frenzy's effects, the gas and
// dressing-station amounts, the action-point cap and the aiming step. Every battle reads
// them from "LevelGeneral.json" at its first begin; until the first battle the start
// values hold (the squad screens may read them before any battle).
#pragma once
#include <cstdint>

namespace Json {
class Value;
}

namespace Vulmoth {

struct GameRules {
  static uint8_t HitMin;
  static uint8_t HitMax;
  static uint8_t DamageMin;
  static uint8_t DamageMax;  // read with the others; no rule uses it
  static uint8_t CoverBonus;
  static uint8_t DressingStationHP;
  static uint8_t GasDamage;
  static uint8_t CriticalMultiplier;
  static uint8_t SANselection;
  static uint8_t APMax;
  static uint8_t APspentHit;
  static float TempInsanityAP;
  static float TempInsanityArmour;
  static float TempInsanitySkillPenalty;
  static float TempInsanityMartialArtsSkill;
  static float TempInsanityMeleeBonusDamageMin;
  static float TempInsanityMeleeBonusDamageMax;

  // Every rule from the document, each key found by name anywhere in it: integers keep
  // their low 8 bits (300 is stored as 44), reals become f32. A key the document lacks, a
  // value that is no number, or one the rule's type cannot hold keeps the current value.
  static void Read(const Json::Value& document);
  // Back to the start values (a test's fresh program).
  static void Reset();
};

}  // namespace Vulmoth

// The player's units in battle: the named investigators, the soldiers and the generic
// recruits. Every one is a CaptainHill, which adds the squad's table of 22 clips and its
// choice among them: by the weapon carried (long arms or not), by the unit's sanity (an
// insane unit idles, flinches and takes hits its own way) and for the squad's own states
// (knocked out, revived, releasing a carrier pigeon). The subclasses only give their
// display name, and some their type id. Squad units take their turns from the player.
#pragma once
#include <cstdint>

#include "game/units/Character.h"
#include "game/units/UnitAnimation.h"

namespace Vulmoth {

namespace SquadClip {
enum : int {
  kCoverShortArms = 0,
  kCoverLongArms = 1,
  kPigeonRelease = 2,
  kAttackHeavyMachineGun = 3,
  kIdleLongArms = 4,
  kAttackRifle = 5,  // and shotguns
  kWalkLongArms = 6,
  kIdleShortArms = 7,
  kAttackHandgun = 8,
  kWalkShortArms = 9,
  kDeath = 10,
  kIdleInsane = 11,
  kHitInsane = 12,
  kFlinchInsane = 13,
  kHitShortArms = 14,
  kHitLongArms = 15,
  kFlinchShortArms = 16,
  kFlinchLongArms = 17,
  kCastSpell = 18,
  kAttackOther = 19,
  kKnockedOut = 20,
  kRevive = 21,
  kCount = 22,
};
// Idles, idles while insane and being knocked out are a unit's own; the rest are shared.
constexpr uint32_t kOwn = 1u << kIdleLongArms | 1u << kIdleShortArms | 1u << kIdleInsane | 1u << kKnockedOut;
}  // namespace SquadClip

class CaptainHill
    : public AnimatedUnit<Character, SquadClip::kCount, SquadClip::kCount, SquadClip::kOwn, true> {
 public:
  CaptainHill();
  // Releases the animations before the unit goes.
  ~CaptainHill() override;

  // The statistics reader's keys are the Character's; the answer is always false.
  bool ParseKey(const Json::Value& value, const char* key) override;
  // `factor` is the length factor of the knock-out clip (0 or less: the whole clip).
  void PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force,
                     float factor) override;
};

class ZidododGreen : public CaptainHill {
 public:
  ZidododGreen() { SetTypeName("Zidodod Dodov"); }
};
class DedeGold : public CaptainHill {
 public:
  DedeGold() { SetTypeName("Dede Reri"); }
};
class ProfessorDaruvezizo : public CaptainHill {
 public:
  ProfessorDaruvezizo() { SetTypeName("Professor Daruvezizo"); }
};
class BillRorud : public CaptainHill {
 public:
  BillRorud() { SetTypeName("Zozo Rorud"); }
};
class BritishSoldier : public CaptainHill {
 public:
  BritishSoldier() { SetTypeName("British Soldier"); }
};
class BritishSoldierEquip : public BritishSoldier {
 public:
  BritishSoldierEquip() { SetTypeName("British Soldier Equip"); }
};
class FemaleAntiquarian : public CaptainHill {
 public:
  FemaleAntiquarian() {
    SetTypeName("Female Antiquarian");
    unitTypeId = 8;
  }
};
class BritishSergeant : public CaptainHill {
 public:
  BritishSergeant() {
    SetTypeName("British Sergeant");
    unitTypeId = 9;
  }
};
class FemaleInvest : public CaptainHill {
 public:
  FemaleInvest() {
    SetTypeName("Female Investigator");
    unitTypeId = 10;
  }
};
class MaleDilettante : public CaptainHill {
 public:
  MaleDilettante() {
    SetTypeName("Male Dilettante");
    unitTypeId = 11;
  }
};
class MaleInvest : public CaptainHill {
 public:
  MaleInvest() {
    SetTypeName("Male Investigator");
    unitTypeId = 12;
  }
};
class SapperBrown : public CaptainHill {
 public:
  SapperBrown() { SetTypeName("Sapper Dezov"); }
};

}  // namespace Vulmoth

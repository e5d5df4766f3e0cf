// The computer's units. NPC is the base of every enemy, human or creature: its turn is
// the enemy's decision, one action at a time (attack the best visible target, walk
// towards it, or wait and so end the turn). GermanSoldier is the base of the human
// enemies (soldiers, officers, training dummies, storm troopers, cultists, the doctor)
// with their table of 16 clips; its subclasses differ only in type id and display name,
// and the doctor also never shows his weapon.
#pragma once
#include <cstdint>

#include "game/units/Character.h"
#include "game/units/UnitAnimation.h"

namespace Vulmoth {

class NPC : public Character {
 public:
  using Character::Character;
  // Always true. Leaves a running action alone, or queues one: an attack on the best
  // visible target in range, a walk towards it, or a wait (which ends the turn).
  bool UpdateTurn() override;

 private:
  // The wait that ends the turn: at once after an action, else the unit's pause.
  void Wait();
  // Out of range of the target entry: the walk towards it, or a wait.
  void Approach(const VisibleTarget& entry);
};

namespace HumanEnemyClip {
enum : int {
  kCoverShortArms = 0,
  kCoverLongArms = 1,
  kIdleLongArms = 2,
  kAttackRifle = 3,  // and shotguns
  kWalkLongArms = 4,
  kIdleShortArms = 5,
  kAttackHandgun = 6,
  kAttackHeavyMachineGun = 7,
  kWalkShortArms = 8,
  kDeath = 9,
  kHitShortArms = 10,
  kHitLongArms = 11,
  kFlinchShortArms = 12,
  kFlinchLongArms = 13,
  kCastSpell = 14,
  kAttackOther = 15,
  kCount = 16,
};
constexpr uint32_t kOwn = 1u << kIdleLongArms | 1u << kIdleShortArms | 1u << kDeath | 1u << kHitShortArms |
                          1u << kHitLongArms | 1u << kFlinchShortArms | 1u << kFlinchLongArms;
}  // namespace HumanEnemyClip

class GermanSoldier
    : public AnimatedUnit<NPC, HumanEnemyClip::kCount, HumanEnemyClip::kCount, HumanEnemyClip::kOwn, false> {
 public:
  GermanSoldier();
  ~GermanSoldier() override;
  void PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force,
                     float factor) override;
};

class GermanOfficer : public GermanSoldier {
 public:
  GermanOfficer() {
    SetTypeName("German Officer");
    unitTypeId = 15;
  }
};
class GermanDummy1 : public GermanSoldier {
 public:
  GermanDummy1() {
    SetTypeName("German Dummy 1");
    unitTypeId = 16;
  }
};
class GermanDummy2 : public GermanSoldier {
 public:
  GermanDummy2() {
    SetTypeName("German Dummy 2");
    unitTypeId = 17;
  }
};
class GermanDummy3 : public GermanSoldier {
 public:
  GermanDummy3() {
    SetTypeName("German Dummy 3");
    unitTypeId = 18;
  }
};
class GermanStormTrooper : public GermanSoldier {
 public:
  GermanStormTrooper() {
    SetTypeName("German Storm Trooper");
    unitTypeId = 19;
  }
};
// Keeps the soldier's type until the factory's copy gives it its own.
class CultistOfficer : public GermanSoldier {
 public:
  CultistOfficer() { SetTypeName("Cultist Officer"); }
};
class CultistSoldierType1 : public GermanSoldier {
 public:
  CultistSoldierType1() {
    SetTypeName("Cultist Soldier Type1");
    unitTypeId = 21;
  }
};
class CultistSoldierType2 : public GermanSoldier {
 public:
  CultistSoldierType2() {
    SetTypeName("Cultist Soldier Type2");
    unitTypeId = 22;
  }
};
class CultistShockTrooperType1 : public GermanSoldier {
 public:
  CultistShockTrooperType1() {
    SetTypeName("Cultist Shock Trooper Type1");
    unitTypeId = 23;
  }
};
class CultistShockTrooperType2 : public GermanSoldier {
 public:
  CultistShockTrooperType2() {
    SetTypeName("Cultist Shock Trooper Type2");
    unitTypeId = 24;
  }
};
// Casts his spells without a book in hand.
class DocktorZedod : public GermanSoldier {
 public:
  DocktorZedod() {
    SetTypeName("Docktor Zedod");
    unitTypeId = 25;
  }
  void SelectWeaponSlot(uint8_t slot, bool rebuildTargets) override;
};

// The Character's choice of slot, then both weapons' models hidden.
void SelectSlotWithWeaponsHidden(Character& unit, uint8_t slot, bool rebuildTargets);

}  // namespace Vulmoth

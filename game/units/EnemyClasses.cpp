// The human enemies' clips: which of the 16 a state plays, at what speed, for how long and
// with which sound. Every change of clip first puts out the muzzle fire of the last shot.
#include "game/units/EnemyClasses.h"

#include "engine/gfx/GWNode.h"
#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
constexpr float kPigeonOrSpellHitLength = 2.0f;
constexpr float kVenomHitLength = 2.5f;
constexpr float kFlinchLength = 3.0f;
constexpr float kPigeonFlinchLength = 4.0f;
}  // namespace

void SelectSlotWithWeaponsHidden(Character& unit, uint8_t slot, bool rebuildTargets) {
  unit.Character::SelectWeaponSlot(slot, rebuildTargets);
  for (Weapon* w : unit.weapons)
    if (w && w->model) w->model->nodeFlags |= GW_NODE_HIDDEN;
}

GermanSoldier::GermanSoldier() : NPC(0) {
  unitTypeId = 14;
  SetTypeName("German Soldier");
}

GermanSoldier::~GermanSoldier() { GermanSoldier::ReleaseAnimations(); }

void GermanSoldier::CopyFrom(const Character* source, AssetLoaderClass* loader) {
  Character::CopyFrom(source, loader);
  auto* from = dynamic_cast<const GermanSoldier*>(source);
  if (!from || from == this) return;
  Table().CopyFrom(const_cast<GermanSoldier*>(from)->Table(), loader, false);
}

void GermanSoldier::Reset() {
  Character::Reset();
  currentAnimationSet = nullptr;
  Table().Clear();
}

void GermanSoldier::ReleaseAnimations() {
  PlayAnimation(BattleNow(), kAnimNone, 1.0f, false, true, 0.0f);
  Table().Release(*this);
}

void GermanSoldier::SetAnimation(GWAnimationSet* set, int index) { Table().Store(set, index); }

void GermanSoldier::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force, float) {
  if (!BeginAnimation(*this, state, loop, force, true)) return;
  AnimationChoice c;
  c.speedFactor = GameSettings::gameSpeed;
  StopMuzzleFire(*this);
  const bool longArm = CarriesLongArm(*this);
  const Weapon* weapon = CurrentWeapon();
  const Weapon* by = AttackerWeapon(*this);
  switch (state) {
    case kAnimIdle:
      c.index = longArm ? kIdleLongArms : kIdleShortArms;
      c.speedFactor = DrawIdleSpeed();
      break;
    case kAnimCover:
      c.index = longArm ? kCoverLongArms : kCoverShortArms;
      break;
    case kAnimWalk:
      c.index = longArm ? kWalkLongArms : kWalkShortArms;
      break;
    case kAnimAttack:
      if (!weapon) break;
      RestartMuzzleFire(*this);
      c.sound = WeaponSoundOf(*this);
      if (weapon->IsRifle() || weapon->IsShotgun()) {
        c.index = kAttackRifle;
      } else if (weapon->IsHeavyMachineGun()) {
        c.index = kAttackHeavyMachineGun;
      } else if (weapon->IsHandgun()) {
        c.index = kAttackHandgun;
      } else if (weapon->IsSpell()) {
        c.index = kCastSpell;
        StartSpellCast(*this);
      } else {
        c.index = kAttackOther;
      }
      break;
    case kAnimHit:
      c.index = longArm ? kHitLongArms : kHitShortArms;
      c.sound = BattleSound(GetHitSound());
      if (by && by->typeId == kWeaponVenomOfIlluyanka)
        c.lengthFactor = kVenomHitLength;
      else if (by && (by->IsPigeon() || by->IsSpell()))
        c.lengthFactor = kPigeonOrSpellHitLength;
      break;
    case kAnimFlinch:
    case kAnimPause:
      c.index = longArm ? kFlinchLongArms : kFlinchShortArms;
      if (state == kAnimFlinch) {
        c.lengthFactor = kFlinchLength;
        c.sound = BattleSound(GetPainSound());
      }
      if (by && by->IsPigeon()) c.lengthFactor = kPigeonFlinchLength;
      break;
    case kAnimDeath:
      c.index = kDeath;
      c.sound = BattleSound(GetHitSound());
      c.deathSound = DeathSoundOf(*this);
      break;
    default:
      break;
  }
  FinishAnimation(*this, Table(), c, player, speed);
}

void DocktorZedod::SelectWeaponSlot(uint8_t slot, bool rebuildTargets) {
  SelectSlotWithWeaponsHidden(*this, slot, rebuildTargets);
}

}  // namespace Vulmoth

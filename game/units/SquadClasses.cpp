// The squad's clips: which of the 22 a state plays, at what speed, for how long, and with
// which sound.
#include "game/units/SquadClasses.h"

#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
constexpr float kPigeonReleaseLength = 1.2f;
constexpr float kFlinchLength = 3.0f;
constexpr float kPigeonOrSpellLength = 2.0f;
constexpr float kVenomLength = 2.7f;
}  // namespace

CaptainHill::CaptainHill() : Character(1) { SetTypeName("Captain Zuve"); }

CaptainHill::~CaptainHill() { CaptainHill::ReleaseAnimations(); }

bool CaptainHill::ParseKey(const Json::Value& value, const char* key) {
  Character::ParseKey(value, key);
  return false;
}

void CaptainHill::CopyFrom(const Character* source, AssetLoaderClass* loader) {
  Character::CopyFrom(source, loader);
  auto* from = dynamic_cast<const CaptainHill*>(source);
  if (!loader || !from || from == this) return;
  Table().CopyFrom(const_cast<CaptainHill*>(from)->Table(), loader, true);
}

void CaptainHill::Reset() {
  Character::Reset();
  currentAnimationSet = nullptr;
  Table().Clear();
}

void CaptainHill::ReleaseAnimations() {
  PlayAnimation(BattleNow(), kAnimNone, 1.0f, false, true, 0.0f);
  Table().Release(*this);
}

void CaptainHill::SetAnimation(GWAnimationSet* set, int index) { Table().Store(set, index); }

void CaptainHill::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force, float factor) {
  if (!BeginAnimation(*this, state, loop, force, true)) return;
  AnimationChoice c;
  c.speedFactor = GameSettings::gameSpeed;
  const bool longArm = CarriesLongArm(*this);
  const bool insane = SAN == 0;
  const Weapon* weapon = CurrentWeapon();
  const Weapon* by = AttackerWeapon(*this);
  switch (state) {
    case kAnimKnockedOut:
      c.index = kKnockedOut;
      c.lengthFactor = factor;
      break;
    case kAnimIdle:
      c.index = insane || (flags & kFlagFrenzy) ? kIdleInsane : longArm ? kIdleLongArms : kIdleShortArms;
      c.speedFactor = DrawIdleSpeed();
      break;
    case kAnimCover:
      c.index = longArm ? kCoverLongArms : kCoverShortArms;
      c.speedFactor *= WalkAnimSpeed;
      break;
    case kAnimWalk:
      c.index = longArm ? kWalkLongArms : kWalkShortArms;
      c.speedFactor *= WalkAnimSpeed;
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
      } else if (weapon->IsPigeon()) {
        c.index = kPigeonRelease;
        c.lengthFactor = kPigeonReleaseLength;
      } else {
        c.index = kAttackOther;
      }
      break;
    case kAnimRevive:
      c.index = kRevive;
      break;
    case kAnimHit:
      c.index = insane ? kHitInsane : longArm ? kHitLongArms : kHitShortArms;
      if (by && by->IsPigeon()) c.lengthFactor = kPigeonOrSpellLength;
      c.sound = BattleSound(GetHitSound());
      break;
    case kAnimFlinch:
    case kAnimPause:
      c.index = insane ? kFlinchInsane : longArm ? kFlinchLongArms : kFlinchShortArms;
      c.lengthFactor = kFlinchLength;
      // Only a blow from afar hurts audibly.
      if (state == kAnimFlinch && by && !by->IsMelee()) {
        if (by->typeId == kWeaponVenomOfIlluyanka)
          c.lengthFactor = kVenomLength;
        else if (by->IsPigeon() || by->IsSpell())
          c.lengthFactor = kPigeonOrSpellLength;
        c.sound = BattleSound(GetPainSound());
      }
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

}  // namespace Vulmoth

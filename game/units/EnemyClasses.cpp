// The human enemies' clips: which of the 16 a state plays, at what speed, for how long and
// with which sound. Every change of clip first puts out the muzzle fire of the last shot.
#include "game/units/EnemyClasses.h"

#include "engine/gfx/GWNode.h"
#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace HumanEnemyClip;

namespace {
constexpr float kPigeonOrSpellHitLength = 2.0f;
constexpr float kVenomHitLength = 2.5f;
constexpr float kFlinchLength = 3.0f;
constexpr float kPigeonFlinchLength = 4.0f;
// The pigeon has no clip of its own here.
constexpr AttackClips kAttacks{
    kAttackRifle, kAttackHeavyMachineGun, kAttackHandgun, kCastSpell, kAttackOther, kAttackOther, 0.0f};
}  // namespace

// The qualified call skips virtual dispatch: overrides of SelectWeaponSlot forward here, and a
// virtual call would recurse without end. Hiding follows the selection, so the models end up
// hidden whatever flags it leaves.
void SelectSlotWithWeaponsHidden(Character& unit, uint8_t slot, bool rebuildTargets) {
  unit.Character::SelectWeaponSlot(slot, rebuildTargets);
  for (Weapon* w : unit.weapons)
    if (w && w->model) w->model->nodeFlags |= GW_NODE_HIDDEN;
}

GermanSoldier::GermanSoldier() : AnimatedUnit(0) {
  unitTypeId = 14;
  SetTypeName("German Soldier");
}

GermanSoldier::~GermanSoldier() { GermanSoldier::ReleaseAnimations(); }

// A request that BeginAnimation refuses returns before anything else, leaving the last shot's
// muzzle fire alone. Otherwise the switch fills in the choice and FinishAnimation gets it together
// with the clip table; the last parameter is ignored.
void GermanSoldier::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force, float) {
  if (!BeginAnimation(*this, state, loop, force, true)) return;
  AnimationChoice c;
  c.speedFactor = GameSettings::gameSpeed;
  StopMuzzleFire(*this);
  const bool longArm = CarriesLongArm(*this);
  const Weapon* by = AttackerWeapon(*this);
  switch (state) {
    case kAnimIdle:
      c.index = longArm ? kIdleLongArms : kIdleShortArms;
      // Replaces the game speed set above instead of multiplying it.
      c.speedFactor = DrawIdleSpeed();
      break;
    case kAnimCover:
      c.index = longArm ? kCoverLongArms : kCoverShortArms;
      break;
    case kAnimWalk:
      c.index = longArm ? kWalkLongArms : kWalkShortArms;
      break;
    case kAnimAttack:
      ChooseAttack(*this, kAttacks, c);
      break;
    case kAnimHit:
      c.index = longArm ? kHitLongArms : kHitShortArms;
      c.sound = BattleSound(GetHitSound());
      // Tested first, so the venom gets 2.5 even if it also counts as a spell; no attacker's
      // weapon leaves the default length.
      if (by && by->typeId == kWeaponVenomOfIlluyanka)
        c.lengthFactor = kVenomHitLength;
      else if (by && (by->IsPigeon() || by->IsSpell()))
        c.lengthFactor = kPigeonOrSpellHitLength;
      break;
    case kAnimFlinch:
    case kAnimPause:
      c.index = longArm ? kFlinchLongArms : kFlinchShortArms;
      // A pause shares the flinch clip but stays silent and keeps the default length.
      if (state == kAnimFlinch) {
        c.lengthFactor = kFlinchLength;
        c.sound = BattleSound(GetPainSound());
      }
      // Must come after the flinch length: a pigeon's 4.0 replaces the 3.0, and it stretches a
      // pause too.
      if (by && by->IsPigeon()) c.lengthFactor = kPigeonFlinchLength;
      break;
    case kAnimDeath:
      ChooseDeath(*this, kDeath, c);
      break;
    // An unlisted state still reaches FinishAnimation, with no clip chosen here.
    default:
      break;
  }
  FinishAnimation(*this, Table(), c, player, speed);
}

void DocktorZedod::SelectWeaponSlot(uint8_t slot, bool rebuildTargets) {
  SelectSlotWithWeaponsHidden(*this, slot, rebuildTargets);
}

}  // namespace Vulmoth

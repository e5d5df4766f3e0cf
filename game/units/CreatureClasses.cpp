// The creatures' clips: which of the table's entries a state plays, at what speed, for
// how long and with which sound; every change of clip first puts out the muzzle fire of
// the last shot (the spider's web).
#include "game/units/CreatureClasses.h"

#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace CreatureClip;

namespace {
constexpr float kPigeonReactionLength = 2.0f;
// The state a cut scene plays for a creature's entrance.
constexpr int32_t kAnimEntrance = 11;
// Every attack that is no spell strikes with the one clip.
constexpr AttackClips kAttacks{kAttack, kAttack, kAttack, kCastSpell, kAttack, kAttack, 0.0f};
}  // namespace

NoneHuman::NoneHuman() : AnimatedUnit(0) { SetTypeName("None Human"); }

NoneHuman::~NoneHuman() { NoneHuman::ReleaseAnimations(); }

void NoneHuman::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force, float) {
  if (!BeginAnimation(*this, state, loop, force, false)) return;
  AnimationChoice c;
  c.speedFactor = GameSettings::gameSpeed;
  StopMuzzleFire(*this);
  switch (state) {
    case kAnimIdle:
      c.index = kIdle;
      c.speedFactor = DrawIdleSpeed();
      break;
    case kAnimCover:
      c.index = kCover;
      c.speedFactor *= WalkAnimSpeed;
      break;
    case kAnimRevive:
      c.index = kRevive;
      break;
    case kAnimKnockedOut:
      c.index = kKnockedOut;
      break;
    case kAnimEntrance:
      c.index = kState11;
      break;
    case kAnimWalk:
      c.index = kWalk;
      c.speedFactor *= WalkAnimSpeed;
      break;
    case kAnimAttack:
      ChooseAttack(*this, kAttacks, c);
      break;
    case kAnimHit:
      c.index = kHit;
      c.sound = BattleSound(GetHitSound());
      break;
    case kAnimFlinch:
    case kAnimPause:
      c.index = kFlinch;
      if (state == kAnimFlinch) c.sound = BattleSound(GetPainSound());
      break;
    case kAnimDeath:
      ChooseDeath(*this, IsPlayerSide(this) ? kDeathPlayerSide : kDeathEnemySide, c);
      break;
    default:
      break;
  }
  if (state == kAnimHit || state == kAnimFlinch || state == kAnimPause) {
    const Weapon* by = AttackerWeapon(*this);
    if (by && by->IsPigeon()) c.lengthFactor = kPigeonReactionLength;
  }
  FinishAnimation(*this, Table(), c, player, speed);
}

LengSpiderLv1::LengSpiderLv1() {
  unitTypeId = 31;
  SetTypeName("Leng Spider Lv 1");
}

void LengSpiderLv1::SelectWeaponSlot(uint8_t slot, bool rebuildTargets) {
  SelectSlotWithWeaponsHidden(*this, slot, rebuildTargets);
}

}  // namespace Vulmoth

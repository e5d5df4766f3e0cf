// The creatures' clips: which of the table's entries a state plays, at what speed, for
// how long and with which sound; every change of clip first puts out the muzzle fire of
// the last shot (the spider's web).
#include "game/units/CreatureClasses.h"

#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

namespace {
constexpr float kPigeonReactionLength = 2.0f;
// The state a cut scene plays for a creature's entrance.
constexpr int32_t kAnimEntrance = 11;
}  // namespace

NoneHuman::NoneHuman() : NPC(0) { SetTypeName("None Human"); }

NoneHuman::~NoneHuman() { NoneHuman::ReleaseAnimations(); }

void NoneHuman::CopyFrom(const Character* source, AssetLoaderClass* loader) {
  Character::CopyFrom(source, loader);
  auto* from = dynamic_cast<const NoneHuman*>(source);
  if (!from || from == this) return;
  Table().CopyFrom(const_cast<NoneHuman*>(from)->Table(), loader, false);
}

void NoneHuman::Reset() {
  Character::Reset();
  currentAnimationSet = nullptr;
  for (GWAnimationSet*& set : animations) set = nullptr;
}

void NoneHuman::ReleaseAnimations() {
  PlayAnimation(BattleNow(), kAnimNone, 1.0f, false, true, 0.0f);
  Table().Release(*this);
}

void NoneHuman::SetAnimation(GWAnimationSet* set, int index) { Table().Store(set, index); }

void NoneHuman::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force, float) {
  if (!BeginAnimation(*this, state, loop, force, false)) return;
  AnimationChoice c;
  c.speedFactor = GameSettings::gameSpeed;
  StopMuzzleFire(*this);
  const Weapon* weapon = CurrentWeapon();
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
      if (!weapon) break;
      c.sound = WeaponSoundOf(*this);
      if (weapon->IsSpell()) {
        c.index = kCastSpell;
        StartSpellCast(*this);
      } else {
        c.index = kAttack;
        RestartMuzzleFire(*this);
      }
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
      c.index = IsPlayerSide(this) ? kDeathPlayerSide : kDeathEnemySide;
      c.sound = BattleSound(GetHitSound());
      c.deathSound = DeathSoundOf(*this);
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

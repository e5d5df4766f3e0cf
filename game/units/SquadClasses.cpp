// The squad's clips: which of the 22 a state plays, at what speed, for how long, and with
// which sound.
#include "game/units/SquadClasses.h"

#include "game/shell/VulmothApp.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using namespace SquadClip;

namespace {
// The last number, 1.2, is a factor rather than a clip, and ChooseAttack receives it along with
// the clips.
constexpr AttackClips kAttacks{
    kAttackRifle, kAttackHeavyMachineGun, kAttackHandgun, kCastSpell, kPigeonRelease, kAttackOther, 1.2f};
constexpr float kFlinchLength = 3.0f;
constexpr float kPigeonOrSpellLength = 2.0f;
constexpr float kVenomLength = 2.7f;
}  // namespace

CaptainHill::CaptainHill() : AnimatedUnit(1) { SetTypeName("Captain Zuve"); }

CaptainHill::~CaptainHill() { CaptainHill::ReleaseAnimations(); }

// False is returned even for a key the base has stored. ReadJson ignores the result, so loading is
// unaffected, but a caller cannot use it to learn whether a key was known.
bool CaptainHill::ParseKey(const Json::Value& value, const char* key) {
  Character::ParseKey(value, key);
  return false;
}

void CaptainHill::PlayAnimation(uint32_t player, int32_t state, float speed, bool loop, bool force,
                                float factor) {
  // When this refuses the state, nothing is chosen and FinishAnimation is not reached.
  if (!BeginAnimation(*this, state, loop, force, true)) return;
  AnimationChoice c;
  // The starting speed for every state. Walk and cover multiply it, so a game speed of 2 with a
  // WalkAnimSpeed of 1.5 gives 3, while idle replaces it with its own drawn speed.
  c.speedFactor = GameSettings::gameSpeed;
  const bool longArm = CarriesLongArm(*this);
  // Frenzy is left out on purpose of this test alone: a frenzied unit with sanity left idles with
  // the insane clip, yet its hit and flinch clips still follow the weapon it carries.
  const bool insane = SAN == 0;
  const Weapon* by = AttackerWeapon(*this);
  switch (state) {
    case kAnimKnockedOut:
      c.index = kKnockedOut;
      // The caller's `factor` is used for this state only; the others ignore it.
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
      ChooseAttack(*this, kAttacks, c);
      break;
    case kAnimRevive:
      c.index = kRevive;
      break;
    case kAnimHit:
      c.index = insane ? kHitInsane : longArm ? kHitLongArms : kHitShortArms;
      // `by` can be null, so it is tested before each use here and below.
      if (by && by->IsPigeon()) c.lengthFactor = kPigeonOrSpellLength;
      c.sound = BattleSound(GetHitSound());
      break;
    case kAnimFlinch:
    // A pause borrows the flinch clip and its length of 3.0 but stays silent, since the sound
    // below is for a real flinch.
    case kAnimPause:
      c.index = insane ? kFlinchInsane : longArm ? kFlinchLongArms : kFlinchShortArms;
      c.lengthFactor = kFlinchLength;
      // Only a blow from afar hurts audibly.
      if (state == kAnimFlinch && by && !by->IsMelee()) {
        // Tested first so that the venom gets 2.7 even if it also counts as a spell. Other ranged
        // weapons that are neither pigeon nor spell keep 3.0 and still get the pain sound.
        if (by->typeId == kWeaponVenomOfIlluyanka)
          c.lengthFactor = kVenomLength;
        else if (by->IsPigeon() || by->IsSpell())
          c.lengthFactor = kPigeonOrSpellLength;
        c.sound = BattleSound(GetPainSound());
      }
      break;
    case kAnimDeath:
      ChooseDeath(*this, kDeath, c);
      break;
    default:
      break;
  }
  // Reached by every state, an unlisted one included, which arrives with the choice's default clip
  // and the game speed.
  FinishAnimation(*this, Table(), c, player, speed);
}

}  // namespace Vulmoth

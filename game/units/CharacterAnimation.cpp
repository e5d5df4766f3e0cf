// The unit's animation events: an attack is decided when the attacker's attack animation
// ends, the target's reaction (hit, flinch, knock-out or death) ending in turn ends the
// attacker's action; creature cries, death sounds and dust, camera shakes and the pigeon's
// release come at their frames. Also the sounds of being hit.
#include <algorithm>
#include <cmath>

#include "engine/framework/GWRand.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/GridQueries.h"
#include "game/battle/LevelGrid.h"
#include "game/units/UnitActing.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWRand;
using namespace GlimmerwickGfx;

namespace {

// Animation events.
constexpr uint32_t kProgress = 1;
// Marks the start of an animation. The handler clears animationFinished on it, and kFinished sets
// it again.
constexpr uint32_t kStarted = 2;
constexpr uint32_t kFinished = 3;
// Turns elapsed time into frames by whole division: 525 to 539 give frame 35, 540 gives 36.
constexpr uint32_t kMillisecondsAFrame = 15;
constexpr uint32_t kPigeonLeavesAtFrame = 100;
// Compared with a strict less-than, so a draw of 54 cries and 55 does not.
constexpr int kCryChance = 55;  // in 100, an attack
constexpr int kPainChance = 25;  // a draw up to this, in 100, cries out
constexpr int32_t kStarSpawn = 34;
constexpr int32_t kFlyingPolyp = 35;

// Sound slots.
constexpr int kFirearmImpact = 27;
constexpr int kOtherImpact = 25;
constexpr int kPainCry = 23;

// The web is matched by type id so that it takes the spell branches of ResolveAttack whether or
// not IsSpell holds for it.
bool IsSpellOrWeb(const Weapon* w) { return w->IsSpell() || w->typeId == kWeaponLengSpiderWeb; }

// Plays the holder's effect again from its start where it is bound.
void RestartEffect(GWParticleSystemPlugin::GWPluginHolder* holder, GWNode* node) {
  // The node only shows that the effect is bound; the table that is cleared and restarted comes
  // from the holder.
  if (!holder || !node) return;
  GWEffectTableEntry* table = holder->GetTable();
  GWParticleManager* particles = GWParticleManager::Instance();
  particles->ClearEffectTable(table);
  particles->RestartEffectTable(table);
}

// A creature's cry as its attack starts: the slot of its type, -1 for none.
int CrySlot(int32_t type) {
  // Types 31 to 33 share one slot and so do 26 to 29. The caller tests for a slot of 0 or more, so
  // -1 must stay negative.
  if (type >= 31 && type <= 33) return 38;
  if (type >= 26 && type <= 29) return 30;
  if (type == 36) return 36;
  if (type == kFlyingPolyp) return 42;
  if (type == kStarSpawn) return 41;
  return -1;
}

// Without a level this answers false, so a caller must still check the level before starting a
// shake.
bool Shaking(const Level* level) { return level && level->shakeTime > 0.0f; }

// Null when the unit stands on no tile. ResolveAttack may index the result because it has already
// returned if the target has no tile.
const float* Where(const Character* unit) { return unit->tile ? unit->tile->position : nullptr; }

}  // namespace

// Runs on both sides of an attack in turn: the attacker's own finish event calls ResolveAttack,
// and the target's later finish event reaches back through its attacker pointer to close the
// action. The return value is 0 on every path.
uint32_t Character::OnAnimationNotify(uint32_t startTime, uint32_t time, uint32_t event, GWAnimationSet* set) {
  Level* level = CurrentLevel();
  const uint32_t frame = (time - startTime) / kMillisecondsAFrame;
  if (event == kProgress) {
    if (!level) return 0;
    // Frames 35 to 37 span elapsed times 525 to 569. A window rather than one frame lets an update
    // that skips a frame still catch it, and the Shaking test stops the following updates from
    // starting the shake again.
    if ((unitTypeId == kStarSpawn || unitTypeId == kFlyingPolyp) && animState == kAnimDeath && set &&
        set->GetEntryCount() > 0 && frame >= 35 && frame <= 37 && !Shaking(level))
      level->StartCameraShake(1.8f);
    // A new short shake begins only once the last has run out, so a long walk keeps trembling
    // without restarting the shake at each update.
    if (unitTypeId == kStarSpawn && (animState == kAnimWalk || animState == kAnimCover) && !Shaking(level))
      level->StartCameraShake(0.5f);
    const Weapon* weapon = CurrentWeapon();
    // The test is "at or after", and nothing here records that the bird has left, so ReleasePigeon
    // is called at every update from frame 100 to the end of the attack.
    if (animState == kAnimAttack && weapon && weapon->IsPigeon() && frame >= kPigeonLeavesAtFrame)
      level->ReleasePigeon(this);
    return 0;
  }
  if (event == kStarted) {
    animationFinished = 0;
    RestartSound(startSound1);
    RestartSound(startSound2);
    if (animState == kAnimDeath) {
      // The impact sound depends on the killer's weapon. A death without an attacker, or by a
      // weapon that is neither firearm nor melee, plays none here.
      const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
      if (weapon && level) {
        if (weapon->IsFirearm())
          level->PlaySoundSlot(kFirearmImpact, false);
        else if (weapon->IsMelee())
          level->PlaySoundSlot(kOtherImpact, false);
      }
      if (GetDeathDustSystem()) RestartEffect(GetDeathDust(), GetDeathDustSystem());
      for (const char* name : {"ap_floatX_symbol", "ap_float_textX"})
        if (GWTextPanel2D* text = LabelText(this, name)) text->nodeFlags |= GW_NODE_HIDDEN;
    } else if (animState == kAnimAttack) {
      if (unitTypeId == kStarSpawn && level && !Shaking(level)) level->StartCameraShake(1.8f);
      const int cry = CrySlot(unitTypeId);
      // The draw is made only for types that have a cry; the others use up no random number.
      if (cry >= 0 && GWRand() % 100 < kCryChance && level) level->PlaySoundIfIdle(cry, false);
      if (level) level->ResetCameraZoom();
    }
    return 0;
  }
  if (event != kFinished) return 0;
  // Set before the switch, because the cases below start new animations. Set afterwards, it could
  // overwrite the 0 written by a start event that arrives during PlayState.
  animationFinished = 1;
  switch (animState) {
    case kAnimAttack:
      ResolveAttack();
      break;
    case kAnimHit:
    case kAnimFlinch: {
      // Both values are read before PlayState, which moves the unit on to another state. A unit
      // struck while walking walks on; any other returns to idle.
      const bool hit = animState == kAnimHit;
      const bool walking = previousAnimState == kAnimWalk || previousAnimState == kAnimCover;
      PlayState(this, walking ? kAnimWalk : kAnimIdle, true, false);
      FinishAttackerAction(hit);
      break;
    }
    // The attacker's action is closed while this unit is still in the level, since
    // FinishAttackerAction uses it for the camera and for sanity. Removal has to stay last.
    case kAnimDeath:
      if (attacker) {
        if (attacker->currentAction)
          FinishAttackerAction(true);
        else
          GlimmerwickPlatform::GWMessageBox("Character,4017", "", GlimmerwickPlatform::GWMessageIcon::None);
      }
      RemoveFromLevel(this);
      break;
    // Ends the attacker's action directly rather than through FinishAttackerAction, so this path
    // applies no action-point penalty, skill improvement or sanity loss.
    case kAnimKnockedOut: {
      if (attacker) {
        if (level) level->FocusCameraOnCharacter(attacker, false);
        attacker->OnActionFinished();
      }
      PlayState(this, kAnimNone, false, true);
      if (!level) break;
      // Removal comes before the hand-over below, so that the front of the queue is no longer this
      // unit.
      level->RemoveFromTurnQueue(this);
      // A squad member going down hands the turn on.
      if (IsPlayerSide(this)) {
        // The turn goes to the first of these that serves: the front of the queue, the linked
        // unit, the head of the player list. With an empty player list, null is passed.
        if (!level->turnQueue.empty()) {
          level->RequeueCharacter(level->turnQueue.front());
        } else if (!level->RequeueCharacter(linkedUnit)) {
          level->RequeueCharacter(level->players.head ? static_cast<Character*>(level->players.head->element) : nullptr);
        }
      }
      if (!level->runningCutScene) level->FocusCameraOnCharacter(level->GetActiveCharacter(), false);
      break;
    }
    case kAnimRevive:
      PlayState(this, kAnimIdle, true, false);
      break;
    case kAnimCover:
      PlayState(this, kAnimWalk, true, false);
      break;
    case kAnimPause:
      OnActionFinished();
      // Clears one flag and sets the other in a single assignment; the remaining flags keep their
      // values.
      flags = (flags & ~kFlagTargetsBuilt) | kFlagTurnDone;
      if (level) {
        level->RemoveFromTurnQueue(this);
        level->RequeueCharacter(linkedUnit);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Called on the attacker. It rolls once, applies the outcome to the target and returns the
// attacker to idle, but leaves the action open: the target's reaction closes it later through
// FinishAttackerAction.
void Character::ResolveAttack() {
  Level* level = CurrentLevel();
  Character* target = currentAction ? currentAction->targetUnit : nullptr;
  // An attack whose action was called off (its target left the battle) decides nothing.
  if (!target || !tile || !target->tile) {
    PlayState(this, kAnimIdle, true, true);
    return;
  }
  if (level && level->camera) GWRenderer::Instance()->currentCamera = level->camera;
  const float dx = static_cast<float>(target->tile->x) - static_cast<float>(tile->x);
  const float dy = static_cast<float>(target->tile->y) - static_cast<float>(tile->y);
  // Straight-line distance in tiles plus a half: a target 3 across and 4 down is at 5.5. The hit
  // roll and the damage roll must share this value.
  const float distance = std::sqrt(dx * dx + dy * dy) + 0.5f;
  // 0 means a miss. Any other value is passed on to the damage and critical checks, so it must not
  // be rolled again.
  const uint8_t roll = RollToHit(this, target, distance);
  Weapon* weapon = CurrentWeapon();
  if (roll != 0 && weapon) {
    const uint8_t damage = RollDamage(target, roll, distance);
    const bool critical = IsCriticalHit(this, roll);
    if (weapon->IsPigeon()) {
      // Prefers the model's actual place in the world and falls back on the centre data of its
      // tile when there is no model.
      const GWVector3 at = target->rootModel ? target->rootModel->worldMatrix.GetTranslation()
                                             : GWVector3(Where(target)[0], Where(target)[1], Where(target)[2]);
      const float point[3] = {at.x, at.y, at.z};
      if (level) {
        level->ArtilleryStrike(target, weapon->RangeEffect, damage, point);
        level->HidePigeon();
        level->StartCameraShake(2.0f);
      }
      // The subtraction is done in int and not clamped here: 5 health less 8 damage gives -3, not
      // a wrapped byte.
      SetHP(target, target->HP - damage, critical, false, false, false, true);
    } else if (IsSpellOrWeb(weapon) && weapon->Incapacitate == 0) {
      if (level) level->StartSpellHitEffect(weapon, damage, target, Where(target));
      SetHP(target, target->HP - damage, critical, false, true, false, true);
    } else if (IsSpellOrWeb(weapon)) {
      // A spell that holds its target costs it action points, not health.
      if (level) level->StartSpellHitEffect(weapon, weapon->Incapacitate, target, Where(target));
      // Health is passed unchanged, so the spell goes through the same SetHP path as a wounding
      // one.
      SetHP(target, target->HP, critical, false, true, false, true);
      const uint8_t ap = GetAP(target);
      // Stops at 0 instead of wrapping: 5 points less 2 leave 3, while 2 less 3 leave 0.
      SetAP(target, ap > weapon->Incapacitate ? static_cast<uint8_t>(ap - weapon->Incapacitate) : 0, true);
    } else {
      SetHP(target, target->HP - damage, critical, false, false, false, true);
    }
  } else if (weapon && weapon->IsPigeon()) {
    // A missed strike still lands, harmlessly, beside the target.
    const LevelTile* free = FindNearestFreeTile(target->tile);
    // Damage is 0, and the target's own tile serves when no free one is found.
    if (level) {
      level->ArtilleryStrike(target, weapon->RangeEffect, 0, free ? free->position : Where(target));
      level->HidePigeon();
      level->StartCameraShake(2.0f);
    }
    SetHP(target, target->HP, true);
  } else {
    SetHP(target, target->HP, true);
    // The flinch does more than show the miss: its finish event calls FinishAttackerAction(false),
    // which ends the attacker's action.
    PlayState(target, kAnimFlinch, false, false);
  }
  if (level) {
    level->ResetCameraZoom();
    level->FocusCameraOnCharacter(target, false);
  }
  PlayState(this, kAnimIdle, true, true);
}

// Called on the unit that reacted, not on the attacker. Does nothing if the attacker has no action
// left, so a second call after the action is gone is harmless.
void Character::FinishAttackerAction(bool hit) {
  Character* by = attacker;
  if (!by || !by->currentAction) return;
  Level* level = CurrentLevel();
  Character* target = by->currentAction->targetUnit;
  if (hit) {
    const Weapon* weapon = by->CurrentWeapon();
    if (target) {
      // Penalties add up over hits. The sum is taken in int and capped before the cast: 250 plus
      // 10 becomes 255 instead of wrapping to 4.
      target->apPenalty = static_cast<uint8_t>(std::min(255, target->apPenalty + (weapon ? weapon->Incapacitate : 0)));
      if (target->apPenalty != 0) {
        const uint8_t ap = GetAP(target);
        SetAP(target, ap > target->apPenalty ? static_cast<uint8_t>(ap - target->apPenalty) : 0, false);
      }
    }
    TryImproveSkill(by);
  }
  // After a reaction shot the camera goes back to the unit shot at, and the shooter is not
  // selected in the interface.
  if (by->flags & kFlagReactionShot) {
    if (level) level->FocusCameraOnCharacter(this, false);
  } else if (IsPlayerSide(by)) {
    if (LevelCharacterHUD* hud = CurrentHUD()) hud->SelectCharacter(by, true);
    if (level) {
      level->ResetCameraZoom();
      level->FocusCameraOnCharacter(by, false);
    }
  }
  // Sanity is settled in both directions before OnActionFinished, while the action is still open.
  LoseSanityOnSight(this, by);
  LoseSanityOnSight(by, target);
  by->OnActionFinished();
}

// More than a lookup: the web starts its spell effect and weapons not listed restart the blood
// effect. The listed spells return their slot without blood.
int32_t Character::GetHitSound() {
  const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
  if (!weapon) return kOtherImpact;
  switch (weapon->typeId) {
    case kWeaponBaneOfNyogth: return 11;
    case kWeaponHeatOfGandeth: return 16;
    case kWeaponFixingAttack: return 17;
    case kWeaponVenomOfIlluyanka: return 15;
    case kWeaponWrackOfAges: return 13;
    case kWeaponWrackOfHate: return 14;
    case kWeaponLengSpiderWeb:
      if (Level* level = CurrentLevel()) level->StartSpellHitEffect(weapon, 0, this, Where(this));
      return kOtherImpact;
    default:
      break;
  }
  if (GetBloodEffectSystem()) RestartEffect(GetBloodEffect(), GetBloodEffectSystem());
  return weapon->IsFirearm() ? kFirearmImpact : kOtherImpact;
}

// Returns -1 for silence, which covers everything but firearms. The comparison includes its limit,
// so draws 0 to 25 cry out, 26 values in 100.
int32_t Character::GetPainSound() {
  const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
  if (!weapon || !weapon->IsFirearm()) return -1;
  return GWRand() % 100 <= kPainChance ? kPainCry : -1;
}

uint32_t Character::OnAnimationEvent(uint32_t, uint32_t, uint32_t, GWAnimation*) { return 0; }

}  // namespace Vulmoth

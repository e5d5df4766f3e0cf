// The animation tables of the unit classes and the steps their PlayAnimation shares.
#include "game/units/UnitAnimation.h"

#include "engine/framework/GWRand.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "game/battle/LevelGrid.h"
#include "game/units/BattleContext.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;
using GlimmerwickFramework::GWSound;

namespace {

bool IsReaction(int32_t state) {
  return state == kAnimHit || state == kAnimFlinch || state == kAnimDeath || state == kAnimKnockedOut;
}

// A set of its own for a spawned unit, made like the source and with copies of its
// animations.
GWAnimationSet* CopyOfSet(GWAnimationSet* source, AssetLoaderClass* loader) {
  GWAnimationSet* copy = nullptr;
  if (loader) {
    copy =
        dynamic_cast<GWAnimationSet*>(loader->CreateAsset(source->GetName(), source->typeId, false, nullptr));
  } else {
    copy = new GWAnimationSet();
    copy->name = source->name;
  }
  if (!copy) return nullptr;
  const GWCloneOptions none;
  copy->CopyFrom(source, &none, loader);
  return copy;
}

// The table of the current weapon's muzzle fire when any of its systems plays in a particle
// manager: a unit made outside a battle, or going after the particles, has none to touch.
GWEffectTableEntry* BoundMuzzleFire(Character& unit) {
  Weapon* w = unit.CurrentWeapon();
  GWParticleSystemPlugin::GWPluginHolder* holder = w ? w->GetMuzzleFire() : nullptr;
  if (!holder) return nullptr;
  for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e)
    if (e->system && GWParticleManager::Exists(e->system->manager)) return holder->GetTable();
  return nullptr;
}

}  // namespace

GWAnimationSet* AnimationTable::At(int index) const {
  return index >= 0 && index < count ? sets[index] : nullptr;
}

void AnimationTable::Store(GWAnimationSet* set, int index) {
  if (index < 0 || index >= count) return;
  // The new reference first: the set stored may be the one already there.
  if (set) set->AddRef();
  if (sets[index]) GWRef::Release(sets[index]);
  sets[index] = set;
}

void AnimationTable::CopyFrom(const AnimationTable& source, AssetLoaderClass* loader, bool keepWhenEmpty) {
  for (int i = 0; i < count && i < source.count; ++i) {
    GWAnimationSet* from = source.sets[i];
    if (!from) {
      if (!keepWhenEmpty) Store(nullptr, i);
      continue;
    }
    if (!IsOwn(i)) {
      Store(from, i);
      continue;
    }
    GWAnimationSet* copy = CopyOfSet(from, loader);
    Store(copy, i);
    // The table's reference is the one that keeps the copy.
    if (copy) GWRef::Release(copy);
  }
}

void AnimationTable::Release(Character& unit) {
  for (int i = 0; i < count; ++i) {
    GWAnimationSet* set = sets[i];
    if (!set) continue;
    // A shared set may be playing for another unit of the type: only this unit's report
    // is called off.
    if (set->listener == &unit) set->listener = nullptr;
    if (unit.rootModel)
      set->Unbind(unit.rootModel);
    else if (IsOwn(i))
      set->Unbind(nullptr);
    Store(nullptr, i);
  }
  unit.currentAnimationSet = nullptr;
}

void AnimationTable::Clear() {
  for (int i = 0; i < count; ++i) sets[i] = nullptr;
}

void ReleaseAnimationTable(Character& unit, const AnimationTable& table) {
  unit.PlayAnimation(BattleNow(), kAnimNone, 1.0f, false, true, 0.0f);
  AnimationTable(table).Release(unit);
}

bool BeginAnimation(Character& unit, int32_t state, bool loop, bool force, bool guardReactions) {
  if (state == unit.animState && !force) return false;
  if (guardReactions && (unit.flags & Character::kFlagBeingAttacked) && !unit.animationFinished &&
      IsReaction(unit.animState))
    return false;
  unit.previousAnimState = unit.animState;
  unit.animState = state;
  unit.animationLooping = loop ? 1 : 0;
  return true;
}

void FinishAnimation(Character& unit, const AnimationTable& table, const AnimationChoice& choice,
                     uint32_t player, float speed) {
  unit.startSound1 = choice.sound;
  unit.startSound2 = choice.deathSound;
  GWAnimationSet* set = table.At(choice.index);
  if (!set) {
    // No clip for the state, or none in the data for this unit: the last one must not
    // go on driving the model.
    if (unit.currentAnimationSet && unit.rootModel) unit.currentAnimationSet->Unbind(unit.rootModel);
    unit.currentAnimationSet = nullptr;
    return;
  }
  int32_t end = -1;
  if (choice.lengthFactor > 0.0f)
    end = static_cast<int32_t>(static_cast<float>(set->GetLength()) * choice.lengthFactor);
  set->Bind(unit.rootModel, 1.0f);
  set->Play(player, unit.animationLooping ? GW_PLAY_LOOP : 0, choice.speedFactor * speed, &unit, end);
  unit.currentAnimationSet = set;
}

void ChooseAttack(Character& unit, const AttackClips& clips, AnimationChoice& c) {
  const Weapon* weapon = unit.CurrentWeapon();
  if (!weapon) return;
  RestartMuzzleFire(unit);
  c.sound = WeaponSoundOf(unit);
  if (weapon->IsRifle() || weapon->IsShotgun()) {
    c.index = clips.rifleOrShotgun;
  } else if (weapon->IsHeavyMachineGun()) {
    c.index = clips.heavyMachineGun;
  } else if (weapon->IsHandgun()) {
    c.index = clips.handgun;
  } else if (weapon->IsSpell()) {
    c.index = clips.spell;
    StartSpellCast(unit);
  } else if (weapon->IsPigeon()) {
    c.index = clips.pigeon;
    c.lengthFactor = clips.pigeonLength;
  } else {
    c.index = clips.other;
  }
}

void ChooseDeath(Character& unit, int index, AnimationChoice& c) {
  c.index = index;
  c.sound = BattleSound(unit.GetHitSound());
  c.deathSound = DeathSoundOf(unit);
}

float DrawIdleSpeed() { return static_cast<float>(GlimmerwickFramework::GWRand() % 101) / 100.0f + 0.25f; }

bool CarriesLongArm(const Character& unit) {
  const Weapon* w = unit.CurrentWeapon();
  return w && (w->IsRifle() || w->IsShotgun() || w->IsHeavyMachineGun());
}

const Weapon* AttackerWeapon(const Character& unit) {
  return unit.attacker ? unit.attacker->CurrentWeapon() : nullptr;
}

void StopMuzzleFire(Character& unit) {
  GWEffectTableEntry* table = BoundMuzzleFire(unit);
  if (!table) return;
  GWParticleManager::StopEffectTable(table);
  GWParticleManager::Instance()->ClearEffectTable(table);
}

void RestartMuzzleFire(Character& unit) {
  GWEffectTableEntry* table = BoundMuzzleFire(unit);
  if (!table) return;
  GWParticleManager* particles = GWParticleManager::Instance();
  particles->ClearEffectTable(table);
  particles->RestartEffectTable(table);
}

GWSound* BattleSound(int32_t slot) {
  Level* level = CurrentLevel();
  return level && slot >= 0 && slot < Level::kSoundSlots ? level->sounds[slot] : nullptr;
}

GWSound* WeaponSoundOf(const Character& unit) {
  Level* level = CurrentLevel();
  return level ? level->GetWeaponSound(unit.CurrentWeapon()) : nullptr;
}

GWSound* DeathSoundOf(const Character& unit) {
  Level* level = CurrentLevel();
  return level ? level->GetUnitSound(&unit) : nullptr;
}

void StartSpellCast(const Character& unit) {
  Level* level = CurrentLevel();
  const Weapon* w = unit.CurrentWeapon();
  if (level && w && unit.tile) level->StartSpellCastEffect(w->typeId, unit.tile->position);
}

}  // namespace Vulmoth

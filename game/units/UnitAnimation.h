// What the three families of unit classes (squad, human enemies, creatures) share in
// playing their clips: a table of animation sets of a fixed size, some entries an own copy
// of the prototype's set and the others shared with it; the steps of PlayAnimation around
// each family's own choice of clip (the interruption guard, binding and playing the clip
// or unbinding the one still bound); and the muzzle-fire effect of the current weapon.
#pragma once
#include <cstdint>

#include "game/units/Character.h"

namespace GlimmerwickFramework {
struct GWSound;
}

namespace Vulmoth {

class Weapon;

// A family's table: `count` sets, of which the indices in `ownMask` (bit i for index i)
// are own copies in spawned units.
struct AnimationTable {
  GlimmerwickGfx::GWAnimationSet** sets;
  int count;
  uint32_t ownMask;

  bool IsOwn(int index) const { return (ownMask >> index) & 1u; }
  // The set at the index, null for an empty entry or an index outside the table.
  GlimmerwickGfx::GWAnimationSet* At(int index) const;
  // Releases the set stored at the index and stores the new one with a reference of its
  // own; nothing for an index outside the table.
  void Store(GlimmerwickGfx::GWAnimationSet* set, int index);
  // The prototype's sets into the unit's table: own copies made through the loader
  // (directly without one) for the own indices, the very set for the others. An empty
  // source entry is stored as empty, or leaves the unit's entry as it is when
  // `keepWhenEmpty`.
  void CopyFrom(const AnimationTable& source, GlimmerwickGfx::AssetLoaderClass* loader, bool keepWhenEmpty);
  // Every set of the table taken off the unit's models and released. The sets reported
  // to the unit no longer do so. Without a root model only own copies are unbound: a
  // shared set is then bound to other units, if at all.
  void Release(Character& unit);
  // Every entry forgotten without a release (the unit's copy was made by a plain copy).
  void Clear();
};

// A family's base: the copy, reset, release and storing of its table of `Count` clips (of
// which the first `Used` are ever filled) are the same in every family; the family adds
// its choice of clip. A squad member's table is copied only in a battle (with a loader),
// and an empty entry of its prototype leaves the unit's entry as it is.
template <class Base, int Count, int Used, uint32_t Own, bool SquadCopy>
class AnimatedUnit : public Base {
 public:
  static constexpr int kAnimationCount = Count;
  static constexpr uint32_t kOwnClips = Own;
  using Base::Base;

  // The base's copy, then the table: own copies of the own clips, the prototype's very
  // sets for the others.
  void CopyFrom(const Character* source, GlimmerwickGfx::AssetLoaderClass* loader) override {
    Base::CopyFrom(source, loader);
    auto* from = dynamic_cast<const AnimatedUnit*>(source);
    if (!from || from == this || (SquadCopy && !loader)) return;
    Table().CopyFrom(const_cast<AnimatedUnit*>(from)->Table(), loader, SquadCopy);
  }
  using Base::CopyFrom;
  // The base's reset, then the table and the current clip forgotten without a release.
  void Reset() override {
    Base::Reset();
    this->currentAnimationSet = nullptr;
    for (GlimmerwickGfx::GWAnimationSet*& set : animations) set = nullptr;
  }
  void ReleaseAnimations() override { ReleaseAnimationTable(*this, Table()); }
  void SetAnimation(GlimmerwickGfx::GWAnimationSet* set, int index) override { Table().Store(set, index); }

  AnimationTable Table() { return {animations, Used, Own}; }

  GlimmerwickGfx::GWAnimationSet* animations[Count] = {};
};

// The choice a family's PlayAnimation makes for a state.
struct AnimationChoice {
  int index = -1;  // -1: no clip
  float speedFactor = 1.0f;
  // The end passed to Play: -1 for the clip's length, or the clip's length times this
  // factor, truncated, when the factor is above 0.
  float lengthFactor = 0.0f;
  GlimmerwickFramework::GWSound* sound = nullptr;
  GlimmerwickFramework::GWSound* deathSound = nullptr;
};

// The unit plays no clip any more (state 13), and every set of its table is let go.
void ReleaseAnimationTable(Character& unit, const AnimationTable& table);

// Steps 1 to 3 of every PlayAnimation: false when the state is the current one and not
// forced, or, with `guardReactions`, when the unit is being attacked and its hit, pained
// flinch, death or knock-out has not finished. Otherwise the previous and new states and
// the loop flag are stored and the unit is ready for its choice.
bool BeginAnimation(Character& unit, int32_t state, bool loop, bool force, bool guardReactions);
// The last steps: the sounds stored in the unit; the chosen clip bound to the root model
// and played (a clip the data lacks counts as none); without one, a clip still bound is
// unbound from the root model. The played set becomes the current one.
void FinishAnimation(Character& unit, const AnimationTable& table, const AnimationChoice& choice,
                     uint32_t player, float speed);

// A family's attack clips by weapon group; a pigeon's release plays `pigeon` for
// `pigeonLength` clip lengths.
struct AttackClips {
  int rifleOrShotgun, heavyMachineGun, handgun, spell, pigeon, other;
  float pigeonLength;
};
// The attack with the current weapon: its muzzle fire played anew, its sound, the clip of
// its group (a spell also starts its cast at the unit). No clip without a weapon.
void ChooseAttack(Character& unit, const AttackClips& clips, AnimationChoice& choice);

// The death: the clip, the sound of the blow and the unit's death cry.
void ChooseDeath(Character& unit, int index, AnimationChoice& choice);

// The speed at which idle clips play: a draw from 0.25 to 1.25 in steps of 0.01.
float DrawIdleSpeed();
// Rifles, shotguns and heavy machine guns in the current slot.
bool CarriesLongArm(const Character& unit);
// The current weapon of the unit attacking this one, or null.
const Weapon* AttackerWeapon(const Character& unit);
// The current weapon's muzzle-fire effect: stopped with its particles gone, or played
// anew from its start (the particles of the last shot gone); nothing without a holder.
void StopMuzzleFire(Character& unit);
void RestartMuzzleFire(Character& unit);
// The battle's sounds: of a slot of its table, of the unit's attack with its current
// weapon, of the unit's death; null outside a battle or for none.
GlimmerwickFramework::GWSound* BattleSound(int32_t slot);
GlimmerwickFramework::GWSound* WeaponSoundOf(const Character& unit);
GlimmerwickFramework::GWSound* DeathSoundOf(const Character& unit);
// The caster-side effect of the current spell at the unit's tile.
void StartSpellCast(const Character& unit);

}  // namespace Vulmoth

// The unit classes' choice of clip: one table per family over state, weapon group, sanity,
// frenzy and the attacker's weapon, giving the clip, the end passed to Play, the speed and
// the sounds; the guard that keeps a reaction from being cut short; the muzzle fire put
// out and played anew; a clip the data lacks; the idle speed; the copy of a prototype's
// table, its release and its references; the classes' names, types, effects and weapons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/LevelGrid.h"
#include "game/units/CreatureClasses.h"
#include "game/units/EnemyClasses.h"
#include "game/units/SquadClasses.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitTypes.h"
#include "tests/units/UnitClassFixtures.h"

using namespace Vulmoth;
using namespace ClassesTest;
using GlimmerwickGfx::GWAnimationSet;
using GlimmerwickGfx::GWRef;

namespace {

// A family's class whose hit and pain sounds are known slots.
template <class Base>
class Probe : public Base {
 public:
  // Fixed slots let Check know the expected pointer without asking the class: slot 5 gives
  // FakeSound(5), address 0x1050, and the pain slot 6 gives 0x1060. A hit sound played in place of
  // a pain sound therefore shows up as a mismatch.
  int32_t GetHitSound() override { return kHitSlot; }
  int32_t GetPainSound() override { return kPainSlot; }
};

// The source expected for startSound1. kWeaponSound is resolved through Level::WeaponSoundSlot for
// the unit's own weapon, not the attacker's, while the hit and pain sounds come from the two Probe
// overrides.
enum Sound { kQuiet, kWeaponSound, kHitSound, kPainSound };
// Which factors make up the clip's speed. In a SoundBattle with the argument 0.5, kGameSpeed is
// 2.0 * 0.5 = 1.0, kWalkSpeed is 1.0 * 1.5 = 1.5, and kIdleSpeed is a random value from 0.125 to
// 0.625 that leaves the game speed out.
enum Speed { kGameSpeed, kWalkSpeed, kIdleSpeed };

// One row of a choice-of-clip table. The first five fields set the unit up and the rest say what
// PlayAnimation must have done. Rows are written by position, so a field added or moved here
// shifts the meaning of the rows in the three tables below.
struct Case {
  int32_t state;
  uint32_t weapon;  // the unit's current weapon type, 0 for none
  uint8_t san;
  bool frenzy;
  uint32_t attackerWeapon;  // 0: no attacker
  // An index into the family's own animation table, so the same number means different clips for
  // the squad, the human enemies and the creatures.
  int index;                // -1: no clip
  // 0 stands for the whole clip, an end of 1000. Otherwise the end is 1000 times the factor: 1.2
  // gives 1200 and 2.7 gives 2700, past the clip's own length.
  float lengthFactor;       // the end passed to Play in clip lengths
  Speed speed;
  Sound sound;
  // Whether startSound2 should carry the sound of the unit's type. Even when true, the expected
  // sound is null if Level::UnitSoundSlot has no slot for that type.
  bool deathSound;
};

// Neither this nor the speed argument is 1, so a factor that is left out or applied twice changes
// the result.
constexpr float kWalkAnimSpeed = 1.5f;
constexpr float kSpeedArgument = 0.5f;

// Plays each case on a fresh unit of the family and checks what it played.
template <class Unit>
void Check(const UnitsTest::Battle& battle, const Case& c, int tableSize, int32_t unitType = 0) {
  // The rows share the same EXPECT lines, so a failure can only be told apart by this trace.
  // Frenzy is not part of it: compare the sanity and weapon to find a frenzied row.
  SCOPED_TRACE("state " + std::to_string(c.state) + " weapon " + std::to_string(c.weapon) + " san " +
               std::to_string(c.san) + " attacker " + std::to_string(c.attackerWeapon));
  // A new unit for each row matters because the play below is not forced: a state that is already
  // playing would not be started again.
  Probe<Unit> unit;
  // 0 keeps the type the constructor gave. The creature test passes 40 to put a creature on the
  // player's side, which turns its death clip from index 4 into index 5.
  if (unitType) unit.unitTypeId = unitType;
  std::vector<GWAnimationSet*> sets = Animate(unit, tableSize);
  // The tile is lent for the one call to PlayAnimation and taken back right after it. The level
  // owns it, and a spell's cast effect is placed at its position.
  unit.tile = &battle.level->tiles[7];
  unit.SAN = c.san;
  unit.WalkAnimSpeed = kWalkAnimSpeed;
  if (c.frenzy) unit.flags |= Character::kFlagFrenzy;
  Arm(unit, c.weapon);
  // Declared after the unit, so it is destroyed before it. That is why unit.attacker is cleared at
  // the end of this function: otherwise the unit would be torn down holding a pointer to a dead
  // attacker.
  Character attacker(14);
  if (c.attackerWeapon) {
    Arm(attacker, c.attackerWeapon);
    unit.attacker = &attacker;
  }
  // Looping, not forced, with a length factor of 0. Only the knocked-out state is shown to use
  // that last argument, and there 0 means the whole clip. The other states take their length from
  // the attacker's weapon or the unit's own.
  unit.PlayAnimation(100, c.state, kSpeedArgument, true, false, 0.0f);
  unit.tile = nullptr;

  // The state must change even in rows without a clip. Such rows also expect a null current set,
  // not the set that was playing before.
  EXPECT_EQ(unit.animState, c.state);
  GWAnimationSet* expected = c.index >= 0 ? sets[static_cast<size_t>(c.index)] : nullptr;
  EXPECT_EQ(unit.currentAnimationSet, expected) << "clip " << c.index;
  if (expected) {
    const auto* clip = Clip(expected);
    const int32_t end = c.lengthFactor > 0.0f ? static_cast<int32_t>(kClipLength * c.lengthFactor)
                                              : static_cast<int32_t>(kClipLength);
    EXPECT_EQ(clip->end, end);
    // The clip has to report to this unit, because its start and end events are what drive the
    // unit on.
    EXPECT_EQ(clip->listener, &unit);
    EXPECT_TRUE(clip->playFlags & GlimmerwickGfx::GW_PLAY_LOOP);
    EXPECT_EQ(Bone(unit)->animationEntry, expected->GetEntry(0)) << "bound to the root model's bone";
    const float game = GameSettings::gameSpeed * kSpeedArgument;
    switch (c.speed) {
      case kGameSpeed:
        EXPECT_FLOAT_EQ(clip->speed, game);
        break;
      case kWalkSpeed:
        EXPECT_FLOAT_EQ(clip->speed, game * kWalkAnimSpeed);
        break;
      case kIdleSpeed:
        // An idle speed is random, so only its range can be checked here. The bounds carry the
        // speed argument but not the game speed: 0.25 * 0.5 = 0.125 up to 1.25 * 0.5 = 0.625. The
        // exact spread is tested in IdleSpeed below.
        EXPECT_GE(clip->speed, 0.25f * kSpeedArgument);
        EXPECT_LE(clip->speed, 1.25f * kSpeedArgument);
        break;
    }
  }
  GlimmerwickFramework::GWSound* sound = nullptr;
  if (c.sound == kWeaponSound) sound = FakeSound(Level::WeaponSoundSlot(c.weapon));
  if (c.sound == kHitSound) sound = FakeSound(kHitSlot);
  if (c.sound == kPainSound) sound = FakeSound(kPainSlot);
  // A weapon type without a sound slot gives a negative number. The pointer computed from it above
  // means nothing and is replaced by null, so such an attack is expected to be silent.
  if (c.sound == kWeaponSound && Level::WeaponSoundSlot(c.weapon) < 0) sound = nullptr;
  EXPECT_EQ(unit.startSound1, sound);
  const int deathSlot = Level::UnitSoundSlot(static_cast<uint32_t>(unit.unitTypeId));
  // The slot depends on the unit's type, not its class, so a type passed in by the caller also
  // changes which death sound is expected.
  EXPECT_EQ(unit.startSound2, c.deathSound && deathSlot >= 0 ? FakeSound(deathSlot) : nullptr);
  unit.attacker = nullptr;
}

// Short names that keep the rows readable. The rifle, shotgun and heavy machine gun share the idle
// clip of long weapons, while the handgun, the club and empty hands share the other one. Their
// attacks split further.
constexpr uint32_t kRifle = kWeaponLeeEnfield, kShotgun = kWeaponBrowningShotgun,
                   kHandgun = kWeaponWebleyRevolver, kHMG = kWeaponLewis, kBane = kWeaponBaneOfNyogth,
                   kVenom = kWeaponVenomOfIlluyanka, kPigeon = kWeaponPigeon, kClub = kWeaponClub,
                   kWeb = kWeaponLengSpiderWeb;

using Squad = SoundBattle;

}  // namespace

// CaptainHill speaks for the whole squad family. What sets the squad apart is that sanity 0 or
// frenzy replaces the idle, hit and flinch clips, that cover and walk follow WalkAnimSpeed, and
// that an insane unit ignores its weapon group for these reactions. A flinch is silent with no
// attacker or against a club.
TEST_F(Squad, ClipSpeedLengthAndSoundOfEveryState) {
  // To read a row, take the flinch against kVenom: clip 16 ends at 1000 * 2.7 = 2700 and plays the
  // pain sound. Against a rifle the same clip ends at 3000, and against the pigeon at 2000. A
  // pause uses the flinch clips but stays at 3000 without a sound, whoever attacks.
  const Case cases[] = {
      // Knocked out: the length times the factor argument (0 here: the whole clip).
      {kAnimKnockedOut, kRifle, 50, false, 0, 20, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimIdle, kRifle, 50, false, 0, 4, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kShotgun, 50, false, 0, 4, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kHMG, 50, false, 0, 4, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kHandgun, 50, false, 0, 7, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, 0, 50, false, 0, 7, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kClub, 50, false, 0, 7, 0.0f, kIdleSpeed, kQuiet, false},
      // Insane, or frenzied with sanity left: the insane idle whatever it carries.
      {kAnimIdle, kRifle, 0, false, 0, 11, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kHandgun, 30, true, 0, 11, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimCover, kRifle, 50, false, 0, 1, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimCover, kHandgun, 50, false, 0, 0, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimWalk, kRifle, 50, false, 0, 6, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimWalk, kHandgun, 50, false, 0, 9, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimAttack, kRifle, 50, false, 0, 5, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kShotgun, 50, false, 0, 5, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kHMG, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kHandgun, 50, false, 0, 8, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kBane, 50, false, 0, 18, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kPigeon, 50, false, 0, 2, 1.2f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kClub, 50, false, 0, 19, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kWeb, 50, false, 0, 19, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, 0, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimRevive, kRifle, 50, false, 0, 21, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimHit, kRifle, 50, false, kRifle, 15, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kRifle, 14, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kRifle, 0, false, kRifle, 12, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kPigeon, 14, 2.0f, kGameSpeed, kHitSound, false},
      // Only the pigeon lengthens a squad member's hit.
      {kAnimHit, kHandgun, 50, false, kBane, 14, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimFlinch, kRifle, 50, false, kRifle, 17, 3.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, kRifle, 16, 3.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kRifle, 0, false, kRifle, 13, 3.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, 0, 16, 3.0f, kGameSpeed, kQuiet, false},
      {kAnimFlinch, kHandgun, 50, false, kClub, 16, 3.0f, kGameSpeed, kQuiet, false},
      {kAnimFlinch, kHandgun, 50, false, kPigeon, 16, 2.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, kBane, 16, 2.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, kVenom, 16, 2.7f, kGameSpeed, kPainSound, false},
      {kAnimPause, kHandgun, 50, false, kRifle, 16, 3.0f, kGameSpeed, kQuiet, false},
      {kAnimPause, kRifle, 0, false, kPigeon, 13, 3.0f, kGameSpeed, kQuiet, false},
      {kAnimDeath, kRifle, 50, false, kRifle, 10, 0.0f, kGameSpeed, kHitSound, true},
      {6, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {11, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {12, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
  };
  for (const Case& c : cases) Check<CaptainHill>(*battle, c, CaptainHill::kAnimationCount);
}

// Covers what the table cannot: a length factor other than 0, and the node that a spell attack
// shows in the level.
TEST_F(Squad, KnockedOutPlaysItsClipTimesTheFactorAndSpellsStartTheirCastEffect) {
  CaptainHill unit;
  std::vector<GWAnimationSet*> sets = Animate(unit, CaptainHill::kAnimationCount);
  unit.PlayAnimation(0, kAnimKnockedOut, 1.0f, false, true, 10000.0f);
  EXPECT_EQ(unit.currentAnimationSet, sets[SquadClip::kKnockedOut]);
  // 1000 * 10000 = 10,000,000. A factor this large keeps a knocked-out unit in its clip for the
  // length of a battle, and the product still fits a 32-bit integer.
  EXPECT_EQ(Clip(sets[SquadClip::kKnockedOut])->end, 10000000);

  // The node must exist in the level's loader before the attack, and it is hidden first so that
  // the check below proves the attack itself made it visible.
  auto* cast = static_cast<GlimmerwickGfx::GWNode*>(
      battle->level->loader.CreateAsset("spell_bane", GlimmerwickGfx::GW_TYPE_DUMMY, false, nullptr));
  cast->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
  // Uneven, non-zero coordinates of different sign show that x and y are both taken from the tile
  // and not swapped or left at the origin.
  LevelTile* tile = &battle->level->tiles[3];
  tile->position[0] = 120.0f;
  tile->position[1] = -40.0f;
  unit.tile = tile;
  Arm(unit, kBane);
  // No force is needed, since the unit goes from knocked out to attack, which is a change of
  // state. The weapon alone picks the cast clip: with the same state a rifle would give clip 5.
  unit.PlayAnimation(0, kAnimAttack, 1.0f, false, false, 0.0f);
  EXPECT_EQ(unit.currentAnimationSet, sets[SquadClip::kCastSpell]);
  EXPECT_FALSE(cast->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  // The level keeps the node as its current effect, so other code can find the spell being cast.
  EXPECT_EQ(battle->level->currentEffectNode, cast);
  EXPECT_FLOAT_EQ(cast->GetLocalMatrix().GetTranslation().x, 120.0f);
  EXPECT_FLOAT_EQ(cast->GetLocalMatrix().GetTranslation().y, -40.0f);
  unit.tile = nullptr;
}

using HumanEnemies = SoundBattle;

// GermanSoldier speaks for the human enemies. Their cover and walk ignore WalkAnimSpeed, so the
// expected speed is 1.0 where a squad member has 1.5. Pigeon and spells lengthen their hits: 2000
// for the pigeon and kBane, 2500 for kVenom.
TEST_F(HumanEnemies, ClipSpeedLengthAndSoundOfEveryState) {
  // A pause differs from the squad's in that its length follows the attacker: the whole clip with
  // none, 4000 against the pigeon. That matches the flinch against the pigeon, but without its
  // sound.
  const Case cases[] = {
      {kAnimIdle, kRifle, 50, false, 0, 2, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kHMG, 50, false, 0, 2, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, kHandgun, 50, false, 0, 5, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimIdle, 0, 50, false, 0, 5, 0.0f, kIdleSpeed, kQuiet, false},
      // Sanity plays no part in an enemy's choice.
      {kAnimIdle, kRifle, 0, false, 0, 2, 0.0f, kIdleSpeed, kQuiet, false},
      // Cover and walk at the game speed alone.
      {kAnimCover, kShotgun, 50, false, 0, 1, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimCover, 0, 50, false, 0, 0, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimWalk, kRifle, 50, false, 0, 4, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimWalk, kClub, 50, false, 0, 8, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimAttack, kRifle, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kShotgun, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kHMG, 50, false, 0, 7, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kHandgun, 50, false, 0, 6, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kBane, 50, false, 0, 14, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kPigeon, 50, false, 0, 15, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kClub, 50, false, 0, 15, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, 0, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimHit, kRifle, 50, false, kRifle, 11, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kRifle, 10, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kPigeon, 10, 2.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kBane, 10, 2.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kHandgun, 50, false, kVenom, 10, 2.5f, kGameSpeed, kHitSound, false},
      {kAnimFlinch, kRifle, 50, false, kRifle, 13, 3.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, kClub, 12, 3.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kHandgun, 50, false, kPigeon, 12, 4.0f, kGameSpeed, kPainSound, false},
      {kAnimPause, kHandgun, 50, false, 0, 12, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimPause, kRifle, 50, false, kPigeon, 13, 4.0f, kGameSpeed, kQuiet, false},
      // The human enemies have no death cry of their own.
      {kAnimDeath, kRifle, 50, false, kRifle, 9, 0.0f, kGameSpeed, kHitSound, true},
      {kAnimKnockedOut, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimRevive, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {6, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {11, kRifle, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
  };
  for (const Case& c : cases) Check<GermanSoldier>(*battle, c, GermanSoldier::kAnimationCount);
}

using Creatures = SoundBattle;

// ZombieSoldierLv1 speaks for the creatures. They have one clip per action whatever they carry,
// apart from the spell attack with clip 8, and an attack with no weapon plays nothing. State 11
// has a clip here, unlike in the other two families.
TEST_F(Creatures, ClipSpeedLengthAndSoundOfEveryState) {
  const Case cases[] = {
      {kAnimIdle, kClub, 50, false, 0, 1, 0.0f, kIdleSpeed, kQuiet, false},
      {kAnimCover, kClub, 50, false, 0, 0, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimWalk, kClub, 50, false, 0, 2, 0.0f, kWalkSpeed, kQuiet, false},
      {kAnimRevive, kClub, 50, false, 0, 10, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimKnockedOut, kClub, 50, false, 0, 11, 0.0f, kGameSpeed, kQuiet, false},
      {11, kClub, 50, false, 0, 9, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimAttack, kRifle, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kWeb, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kClub, 50, false, 0, 3, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, kBane, 50, false, 0, 8, 0.0f, kGameSpeed, kWeaponSound, false},
      {kAnimAttack, 0, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimHit, kRifle, 50, false, kRifle, 6, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimHit, kRifle, 50, false, kPigeon, 6, 2.0f, kGameSpeed, kHitSound, false},
      // Only human enemies take longer over a spell.
      {kAnimHit, kRifle, 50, false, kBane, 6, 0.0f, kGameSpeed, kHitSound, false},
      {kAnimFlinch, kRifle, 50, false, kRifle, 7, 0.0f, kGameSpeed, kPainSound, false},
      {kAnimFlinch, kRifle, 50, false, kPigeon, 7, 2.0f, kGameSpeed, kPainSound, false},
      {kAnimPause, kRifle, 50, false, 0, 7, 0.0f, kGameSpeed, kQuiet, false},
      {kAnimPause, kRifle, 50, false, kPigeon, 7, 2.0f, kGameSpeed, kQuiet, false},
      {kAnimDeath, kClub, 50, false, kRifle, 4, 0.0f, kGameSpeed, kHitSound, true},
      {6, kClub, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
      {12, kClub, 50, false, 0, -1, 0.0f, kGameSpeed, kQuiet, false},
  };
  // The table is filled one entry short of NoneHuman's count, so its last index holds no set. The
  // rows use indices 0 to 11, which are filled.
  for (const Case& c : cases) Check<ZombieSoldierLv1>(*battle, c, NoneHuman::kAnimationCount - 1);
  // A creature of the player's side dies with the other death clip.
  Check<ZombieSoldierLv1>(*battle,
                          {kAnimDeath, kClub, 50, false, kRifle, 5, 0.0f, kGameSpeed, kHitSound, true},
                          NoneHuman::kAnimationCount - 1, 40);
}

// The reactions a squad member's or human enemy's attacker waits for are not cut short;
// a creature's are.
TEST_F(SoundBattle, AReactionBeingPlayedForAnAttackerRunsToItsEnd) {
  // Starts a reaction, then asks for the idle and returns true if the reaction was kept. The guard
  // is expected to hold only when the unit is being attacked and the reaction has not finished.
  auto guarded = [](Character& unit, int32_t reaction, bool attacked, bool finished) {
    // Each round begins from the same state, so the one left by the round before does not decide
    // how this reaction starts.
    unit.animState = 13;
    unit.PlayAnimation(0, reaction, 1.0f, false, true, 0.0f);
    // Set after the reaction has begun, so the idle request meets exactly this pair of values
    // whatever starting the clip did to them. The whole flag word is overwritten, so nothing
    // carries over from an earlier round.
    unit.flags = attacked ? Character::kFlagBeingAttacked : 0;
    unit.animationFinished = finished ? 1 : 0;
    // Forcing makes no difference.
    unit.PlayAnimation(0, kAnimIdle, 1.0f, true, true, 0.0f);
    return unit.animState == reaction;
  };
  CaptainHill squad;
  GermanSoldier soldier;
  ZombieSoldierLv1 zombie;
  Animate(squad, CaptainHill::kAnimationCount);
  Animate(soldier, GermanSoldier::kAnimationCount);
  Animate(zombie, CreatureClip::kUsed);
  // The list type is spelled out because the two addresses have different class types, and a bare
  // braced list could not deduce one common type.
  for (Character* unit : std::initializer_list<Character*>{&squad, &soldier}) {
    for (int32_t reaction : {kAnimHit, kAnimFlinch, kAnimDeath, kAnimKnockedOut}) {
      SCOPED_TRACE(reaction);
      // Of the three checks only the first keeps the reaction. The second ends it because the clip
      // is done, the third because no attacker is waiting for it.
      EXPECT_TRUE(guarded(*unit, reaction, true, false));
      EXPECT_FALSE(guarded(*unit, reaction, true, true));
      EXPECT_FALSE(guarded(*unit, reaction, false, false));
    }
    // A pause and a walk are no reactions.
    EXPECT_FALSE(guarded(*unit, kAnimPause, true, false));
    EXPECT_FALSE(guarded(*unit, kAnimWalk, true, false));
  }
  // The same conditions that hold a squad member or soldier in place do not hold a creature: the
  // idle takes over at once.
  for (int32_t reaction : {kAnimHit, kAnimFlinch, kAnimDeath, kAnimKnockedOut})
    EXPECT_FALSE(guarded(zombie, reaction, true, false)) << reaction;

  // The state playing again is only replayed when forced.
  zombie.PlayAnimation(0, kAnimWalk, 1.0f, true, false, 0.0f);
  // A mark in the middle of the clip. It survives the unforced call, which proves the clip was not
  // restarted, and the forced call sets it back to 0.
  Clip(zombie.currentAnimationSet)->position = 400;
  zombie.PlayAnimation(0, kAnimWalk, 1.0f, true, false, 0.0f);
  EXPECT_EQ(Clip(zombie.currentAnimationSet)->position, 400);
  zombie.PlayAnimation(0, kAnimWalk, 1.0f, true, true, 0.0f);
  EXPECT_EQ(Clip(zombie.currentAnimationSet)->position, 0);
  // A forced replay stores the state being left as the previous one, so both states are now the
  // walk. Code that returns to the previous state must expect them to be equal.
  EXPECT_EQ(zombie.previousAnimState, kAnimWalk);
}

// The enemies put out their muzzle fire at every change of clip and light it anew for an
// attack; the squad only lights it.
TEST_F(SoundBattle, MuzzleFireStoppedAtEveryChangeAndRestartedForAnAttack) {
  // The event codes the particle systems report to Reports.
  constexpr uint32_t kStopped = 3, kRestarted = 1;
  // Order matters in the attack list: the fire is put out first and lit second. The other way
  // round, the attack would end with no muzzle fire.
  const std::vector<uint32_t> none, stopped{kStopped}, attack{kStopped, kRestarted}, squadAttack{kRestarted};
  // Walks one unit through a series of states and compares what the muzzle reported after each.
  // Take empties the list, so each step sees only its own events.
  auto run = [&](Character& unit, int count, bool squad) {
    Animate(unit, count);
    Weapon* rifle = Arm(unit, kRifle);
    BoundMuzzle muzzle(rifle);
    // Idle, walk, attack, hit, attack, pause, a state of no clip, death.
    for (int32_t state : {0, 1, 2, 3, 2, 10, 6, 5}) {
      SCOPED_TRACE(state);
      unit.PlayAnimation(0, state, 1.0f, false, false, 0.0f);
      if (state == kAnimAttack)
        EXPECT_EQ(muzzle.Take(), squad ? squadAttack : attack);
      else
        EXPECT_EQ(muzzle.Take(), squad ? none : stopped);
    }
    // The weapon, and with it its holder, goes before the systems it is bound to.
    delete unit.weapons[0];
    // Cleared because the unit outlives this lambda and would otherwise keep a pointer to the
    // deleted weapon.
    unit.weapons[0] = nullptr;
  };
  {
    SCOPED_TRACE("squad");
    CaptainHill squad;
    run(squad, CaptainHill::kAnimationCount, true);
  }
  {
    SCOPED_TRACE("human enemy");
    GermanSoldier soldier;
    run(soldier, GermanSoldier::kAnimationCount, false);
  }
  {
    SCOPED_TRACE("creature");
    LengSpiderLv1 spider;
    run(spider, CreatureClip::kUsed, false);
  }
}

// A state whose clip the unit's data lacks plays nothing, and the clip it played before
// lets go of the model.
TEST_F(SoundBattle, AClipTheDataLacksUnbindsTheLastOne) {
  Tentacle tentacle;  // the tentacle's data has no cover and no walk
  std::vector<GWAnimationSet*> sets = Animate(tentacle, CreatureClip::kUsed);
  // Animate filled the walk entry too, so it is emptied again to match what the tentacle's data
  // lacks.
  tentacle.SetAnimation(nullptr, CreatureClip::kWalk);
  tentacle.PlayAnimation(0, kAnimIdle, 1.0f, true, false, 0.0f);
  // Confirms that the idle is really bound first. Without this the null check after the walk could
  // pass with nothing ever having been played.
  EXPECT_EQ(Bone(tentacle)->animationEntry, sets[CreatureClip::kIdle]->GetEntry(0));
  tentacle.PlayAnimation(0, kAnimWalk, 1.0f, true, false, 0.0f);
  EXPECT_EQ(tentacle.currentAnimationSet, nullptr);
  // The bone must not keep the idle's entry, or the model would go on moving in a clip the unit no
  // longer counts as its current one.
  EXPECT_EQ(Bone(tentacle)->animationEntry, nullptr);
  EXPECT_EQ(tentacle.animState, kAnimWalk);
  // Without models at all a unit still changes state.
  GermanSoldier bare;
  // With neither a root model nor a single set, the call may not depend on either.
  bare.PlayAnimation(0, kAnimIdle, 1.0f, true, false, 0.0f);
  EXPECT_EQ(bare.animState, kAnimIdle);
  EXPECT_EQ(bare.currentAnimationSet, nullptr);
}

// The speeds are whole hundredths from 25 to 125, which makes 101 possible values. A game speed of
// 2 would move the range to 0.5 to 2.5 if it were applied by mistake.
TEST(IdleSpeed, DrawnFromAQuarterToOneAndAQuarterWhateverTheGameSpeed) {
  // A fixed seed makes the draws the same on each run, so a test of random values cannot fail now
  // and then.
  GlimmerwickFramework::GWSeedRand(1234);
  GameSettings::gameSpeed = 2.0f;
  CaptainHill squad;
  GermanSoldier soldier;
  ZombieSoldierLv1 zombie;
  Animate(squad, CaptainHill::kAnimationCount);
  Animate(soldier, GermanSoldier::kAnimationCount);
  Animate(zombie, CreatureClip::kUsed);
  for (Character* unit : std::initializer_list<Character*>{&squad, &soldier, &zombie}) {
    std::set<int> hundredths;
    float low = 10.0f, high = 0.0f;
    // 3000 draws over 101 values come to about 30 for each, enough to meet both ends and each
    // value between them.
    for (int i = 0; i < 3000; ++i) {
      unit->PlayAnimation(0, kAnimIdle, 1.0f, true, true, 0.0f);
      const float speed = Clip(unit->currentAnimationSet)->speed;
      low = std::min(low, speed);
      high = std::max(high, speed);
      // Adding 0.5 rounds to the nearest hundredth. Plain truncation could turn a product of
      // 28.9999 into 28, merging two values and spoiling the count of 101.
      hundredths.insert(static_cast<int>(speed * 100.0f + 0.5f));
    }
    EXPECT_FLOAT_EQ(low, 0.25f);
    EXPECT_FLOAT_EQ(high, 1.25f);
    EXPECT_EQ(hundredths.size(), 101u);
  }
  // The game speed is shared by the whole process and this test has no SoundBattle to restore it,
  // so later tests would otherwise run at 2.
  GameSettings::gameSpeed = 1.0f;
}

// Copies of a prototype's table: the own clips are sets of the copy's own with copies of
// the clips, the others the prototype's very sets.
TEST(AnimationTables, OwnCopiesAndSharedSetsFromThePrototype) {
  GlimmerwickGfx::AssetLoaderClass loader;
  struct Family {
    std::unique_ptr<Character> prototype, copy;
    int size;
    // Bit i set means that the clip at index i is copied for each unit. With a bit clear, the copy
    // shares the prototype's set.
    uint32_t own;
    // The animation table is not a member of Character, so each family brings a function that
    // casts to its own class. The pointer returned leads into the unit and is good only while that
    // unit lives.
    GWAnimationSet* const* (*table)(Character&);
  };
  Family families[] = {
      {std::make_unique<CaptainHill>(), std::make_unique<CaptainHill>(), CaptainHill::kAnimationCount,
       CaptainHill::kOwnClips,
       [](Character& u) -> GWAnimationSet* const* { return static_cast<CaptainHill&>(u).animations; }},
      {std::make_unique<GermanOfficer>(), std::make_unique<GermanOfficer>(), GermanSoldier::kAnimationCount,
       GermanSoldier::kOwnClips,
       [](Character& u) -> GWAnimationSet* const* { return static_cast<GermanSoldier&>(u).animations; }},
      {std::make_unique<Polyp>(), std::make_unique<Polyp>(), CreatureClip::kUsed, NoneHuman::kOwnClips,
       [](Character& u) -> GWAnimationSet* const* { return static_cast<NoneHuman&>(u).animations; }},
  };
  // The own clips of the three families as the tables give them.
  EXPECT_EQ(CaptainHill::kOwnClips, (1u << 4) | (1u << 7) | (1u << 11) | (1u << 20));
  // By the tables above, these are the human enemies' two idles, the death and the hit and flinch
  // clips. Walks and attacks are shared.
  EXPECT_EQ(GermanSoldier::kOwnClips,
            (1u << 2) | (1u << 5) | (1u << 9) | (1u << 10) | (1u << 11) | (1u << 12) | (1u << 13));
  // The creatures own their idle, first death, hit and flinch clips: 2 + 16 + 64 + 128 = 210. The
  // second death clip, index 5, is shared.
  EXPECT_EQ(NoneHuman::kOwnClips, (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7));
  for (Family& f : families) {
    SCOPED_TRACE(f.prototype->GetName());
    std::vector<GWAnimationSet*> sets = Animate(*f.prototype, f.size);
    // Gives up the only reference to the first set, so sets[0] may not be used from here on. The
    // loops below start at 1 for that reason.
    f.prototype->SetAnimation(nullptr, 0);
    f.copy->CopyFrom(f.prototype.get(), &loader);
    GWAnimationSet* const* mine = f.table(*f.copy);
    EXPECT_EQ(mine[0], nullptr);
    for (int i = 1; i < f.size; ++i) {
      SCOPED_TRACE(i);
      // For the human enemies, i = 5 gives a set bit and expects a copy, while i = 4 gives 0 and
      // expects the prototype's own pointer.
      if ((f.own >> i) & 1u) {
        ASSERT_NE(mine[i], nullptr);
        EXPECT_NE(mine[i], sets[i]);
        EXPECT_EQ(std::string(mine[i]->GetName()), sets[i]->GetName());
        // A new set around the old clip would not be enough: position, speed and listener are kept
        // in the clip, so two units would disturb each other's playback.
        EXPECT_NE(Clip(mine[i]), Clip(sets[i]));
        EXPECT_EQ(Clip(mine[i])->GetLength(), kClipLength);
        EXPECT_EQ(mine[i]->referenceCount, 1u);
      } else {
        EXPECT_EQ(mine[i], sets[i]);
        // One reference is the prototype's and one the copy's; Animate gave up its own after
        // storing. A copy that took the pointer without a reference would leave 1 here, and the
        // set would be freed too early.
        EXPECT_EQ(sets[i]->referenceCount, 2u);
      }
    }
    // Released with the copy: the shared sets keep only the prototype's reference.
    f.copy.reset();
    // The copy is gone, so mine no longer points to anything and only the prototype's sets are
    // read. Owned clips are skipped because the copy never held a reference to those sets.
    for (int i = 1; i < f.size; ++i) {
      if ((f.own >> i) & 1u) continue;
      EXPECT_EQ(sets[i]->referenceCount, 1u) << i;
    }
  }
}

// Contrasts the two families' CopyFrom. The squad's skips empty entries of the prototype and does
// nothing to the table without a loader; the human enemies' writes an empty entry over whatever
// was there.
TEST(AnimationTables, ASquadCopyNeedsALoaderAndKeepsWhatThePrototypeLacks) {
  GlimmerwickGfx::AssetLoaderClass loader;
  CaptainHill prototype, survivor, spawned;
  std::vector<GWAnimationSet*> sets = Animate(prototype, CaptainHill::kAnimationCount);
  prototype.HP = 17;
  // Outside a battle: the Character's copy only.
  survivor.CopyFrom(&prototype, nullptr);
  // The base fields arrive even without a loader, which shows that the call did run and only the
  // table was left out.
  EXPECT_EQ(survivor.HP, 17);
  for (GWAnimationSet* set : survivor.animations) EXPECT_EQ(set, nullptr);
  // An entry the prototype lacks leaves the unit's own.
  GWAnimationSet* kept = MakeSet("kept");
  spawned.SetAnimation(kept, 3);
  // From here the unit alone keeps the set alive. If the copy wrongly replaced it, the pointer
  // could only be compared, not read.
  GWRef::Release(kept);
  prototype.SetAnimation(nullptr, 3);
  spawned.CopyFrom(&prototype, &loader);
  EXPECT_EQ(spawned.animations[3], kept);
  // Index 5 is a shared clip for the squad, so the very pointer of the prototype proves that the
  // copy ran and that index 3 was passed over on purpose.
  EXPECT_EQ(spawned.animations[5], sets[5]);
  // The enemies' copy stores an empty entry as empty.
  GermanSoldier from, to;
  Animate(from, GermanSoldier::kAnimationCount);
  GWAnimationSet* old = MakeSet("old");
  to.SetAnimation(old, 3);
  GWRef::Release(old);
  // Index 3 is a shared clip for the human enemies. The set stored before is not read again after
  // the copy, since nothing here keeps it alive.
  from.SetAnimation(nullptr, 3);
  to.CopyFrom(&from, &loader);
  EXPECT_EQ(to.animations[3], nullptr);
}

// Follows the reference count of a single set through two units and a soldier. The test keeps a
// reference of its own, so the set can be inspected after a unit lets go.
TEST(AnimationTables, StoringReleasingAndResetting) {
  CaptainHill unit;
  GWAnimationSet* set = MakeSet("walk");
  unit.SetAnimation(set, 9);
  // The set stored again is not let go on the way.
  unit.SetAnimation(set, 9);
  // One reference is the test's and one the table's. Storing the set again in the same slot must
  // not add a third.
  EXPECT_EQ(set->referenceCount, 2u);
  // Indices outside the table are refused.
  unit.SetAnimation(set, CaptainHill::kAnimationCount);
  unit.SetAnimation(set, -1);
  // A refused index must not take a reference either, as no slot would ever give it back.
  EXPECT_EQ(set->referenceCount, 2u);

  // A set shared with another unit that plays it keeps that unit's report.
  CaptainHill other;
  other.SetAnimation(set, 9);
  // A count of 0 adds only the root model and its bone; the table keeps the set stored before.
  Animate(unit, 0);
  unit.PlayAnimation(0, kAnimWalk, 1.0f, true, false, 0.0f);
  EXPECT_EQ(set->listener, &unit);
  unit.ReleaseAnimations();
  // Cleared because this unit was the listener. Left in place, a set still held by the other unit
  // would report to one that has let it go.
  EXPECT_EQ(set->listener, nullptr);
  EXPECT_EQ(unit.animations[9], nullptr);
  EXPECT_EQ(unit.currentAnimationSet, nullptr);
  // The count went to 3 when the other unit stored the set and is back to 2: the test's and the
  // other unit's.
  EXPECT_EQ(set->referenceCount, 2u);
  other.rootModel = new GlimmerwickGfx::GWDummy();
  other.PlayAnimation(0, kAnimWalk, 1.0f, true, false, 0.0f);
  unit.SetAnimation(set, 9);
  unit.ReleaseAnimations();
  // The release clears the listener only if it is the unit itself. Clearing it regardless would
  // cut the other unit off from the events of the clip it is playing.
  EXPECT_EQ(set->listener, &other);

  // A reset forgets the table without releasing it (the unit's copy was a plain copy).
  GermanSoldier soldier;
  soldier.SetAnimation(set, 4);
  soldier.Reset();
  EXPECT_EQ(soldier.animations[4], nullptr);
  // The references are the test's, the other unit's and the one the soldier took before its reset.
  // Had Reset released the set, the count would be 2 and the two releases below would take the
  // other unit's reference as well.
  EXPECT_EQ(set->referenceCount, 3u);
  // The test's reference and the one the reset left; the other unit's goes with it.
  GWRef::Release(set);
  GWRef::Release(set);
}

// Names and types as the constructors give them (the factory's copy sets the type of the
// table in battle); the blood and death dust each class bleeds and crumbles with.
TEST(UnitClasses, NamesTypesAndEffects) {
  // The rows stand in the order of UnitTypeRows and are matched by index. Several classes share a
  // constructor type, as the first seven all give 1, so the type alone does not identify a class.
  const struct {
    const char* className;
    int32_t type;
    const char* name;
    const char* blood;
    const char* dust;
  } classes[] = {
      {"CaptainHill", 1, "Captain Zuve", "blood_small", "dust_small"},
      {"ZidododGreen", 1, "Zidodod Dodov", "blood_small", "dust_small"},
      {"DedeGold", 1, "Dede Reri", "blood_small", "dust_small"},
      {"ProfessorDaruvezizo", 1, "Professor Daruvezizo", "blood_small", "dust_small"},
      {"BillRorud", 1, "Zozo Rorud", "blood_small", "dust_small"},
      {"BritishSoldier", 1, "British Soldier", "blood_small", "dust_small"},
      {"BritishSoldierEquip", 1, "British Soldier Equip", "blood_small", "dust_small"},
      {"FemaleAntiquarian", 8, "Female Antiquarian", "blood_small", "dust_small"},
      {"BritishSergeant", 9, "British Sergeant", "blood_small", "dust_small"},
      {"FemaleInvest", 10, "Female Investigator", "blood_small", "dust_small"},
      {"MaleDilettante", 11, "Male Dilettante", "blood_small", "dust_small"},
      {"MaleInvest", 12, "Male Investigator", "blood_small", "dust_small"},
      {"SapperBrown", 1, "Sapper Dezov", "blood_small", "dust_small"},
      {"GermanSoldier", 14, "German Soldier", "blood_small", "dust_small"},
      {"GermanOfficer", 15, "German Officer", "blood_small", "dust_small"},
      {"GermanDummy1", 16, "German Dummy 1", "blood_small", "dust_small"},
      {"GermanDummy2", 17, "German Dummy 2", "blood_small", "dust_small"},
      {"GermanDummy3", 18, "German Dummy 3", "blood_small", "dust_small"},
      {"GermanStormTrooper", 19, "German Storm Trooper", "blood_small", "dust_small"},
      {"CultistOfficer", 14, "Cultist Officer", "blood_small", "dust_small"},
      {"CultistSoldierType1", 21, "Cultist Soldier Type1", "blood_small", "dust_small"},
      {"CultistSoldierType2", 22, "Cultist Soldier Type2", "blood_small", "dust_small"},
      {"CultistShockTrooperType1", 23, "Cultist Shock Trooper Type1", "blood_small", "dust_small"},
      {"CultistShockTrooperType2", 24, "Cultist Shock Trooper Type2", "blood_small", "dust_small"},
      {"DocktorZedod", 25, "Docktor Zedod", "blood_small", "dust_small"},
      {"ZombieSoldierLv1", 26, "Zombie Soldier Lv1", "blood_small", "dust_small"},
      {"ZombieSoldierLv2", 26, "Zombie Soldier Lv2", "blood_small", "dust_small"},
      {"ZombieSoldierLv3", 26, "Zombie Soldier Lv3", "blood_small", "dust_small"},
      {"ZombieSoldierLv4", 26, "Zombie Soldier Lv4", "blood_small", "dust_small"},
      {"VulmothIdZom", 30, "VulmothidZom", "blood_small", "dust_vulmothid"},
      {"LengSpiderLv1", 31, "Leng Spider Lv 1", "blood_small", "dust_spider"},
      {"LengSpiderLv2", 32, "Leng Spider Lv 2", "blood_small", "dust_spider"},
      {"LengSpiderMage", 33, "Leng Spider Mage", "blood_small", "dust_spider"},
      {"StarSpawn", 34, "Star Spawn Of Vulmoth", "blood_small", "dust_boss"},
      {"VulmothId", 35, "Vulmothid", "blood_small", "dust_vulmothid"},
      {"Polyp", 36, "Flying Polyp", "blood_small", "dust_polyp"},
      {"Tentacle", 37, "Tentacle", "blood_small", "dust_small"},
      {"DarkYoung2", 38, "Dark Young 2", "blood_big", "dust_dark_young"},
      {"DarkYoung", 39, "Dark Young", "blood_big", "dust_dark_young"},
  };
  const UnitTypeRow* rows = UnitTypeRows();
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    const auto& c = classes[i];
    SCOPED_TRACE(c.className);
    // Stops the test at the first row out of order, since later rows would then be compared with
    // the wrong class.
    ASSERT_STREQ(rows[i].className, c.className);
    std::unique_ptr<Character> unit(MakeUnitOfClass(rows[i]));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->unitTypeId, c.type);
    EXPECT_STREQ(unit->GetName(), c.name);
    EXPECT_STREQ(unit->GetBloodEffectName(), c.blood);
    EXPECT_STREQ(unit->GetDeathDustName(), c.dust);
    // A class with an effect of its own never starts the Character's.
    const bool ownBlood = std::string(c.blood) != "blood_small";
    const bool ownDust = std::string(c.dust) != "dust_small";
    EXPECT_EQ(unit->GetBloodEffect() != &unit->bloodEffect, ownBlood);
    EXPECT_EQ(unit->GetDeathDust() != &unit->deathDust, ownDust);
    // Each effect operation keeps the node of its own effect.
    auto* node = reinterpret_cast<GlimmerwickGfx::GWNode*>(0x40);
    unit->SetDeathDustSystem(node);
    EXPECT_EQ(unit->GetDeathDustSystem(), node);
    // A class with its own dust keeps the node in a field of its own, so the base field stays
    // untouched. Code that reads deathDustNode directly would miss it and should go through
    // GetDeathDustSystem.
    EXPECT_EQ(unit->deathDustNode == node, !ownDust);
    unit->SetDeathDustSystem(nullptr);
    unit->SetBloodEffectSystem(node);
    EXPECT_EQ(unit->GetBloodEffectSystem(), node);
    EXPECT_EQ(unit->bloodEffectNode == node, !ownBlood);
    unit->SetBloodEffectSystem(nullptr);
    // Squad members are the squad's, the others the enemy's.
    EXPECT_EQ(dynamic_cast<CaptainHill*>(unit.get()) != nullptr, i < 13);
    EXPECT_EQ(dynamic_cast<NPC*>(unit.get()) != nullptr, i >= 13);
    // Rows 13 to 24 are the human enemies, cultists and doctor included. From row 25 on the units
    // are still NPCs but creatures. Inserting a class in the table moves these limits.
    EXPECT_EQ(dynamic_cast<GermanSoldier*>(unit.get()) != nullptr, i >= 13 && i < 25);
  }
  // The three that glow from their spawn on; the Vulmothid's zombie kind does not.
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    std::unique_ptr<Character> unit(MakeUnitOfClass(rows[i]));
    // The result points into the unit itself, so it is good only until the unit goes at the end of
    // this pass.
    GlimmerwickGfx::GWParticleSystemPlugin::GWPluginHolder* glow = UnitSpawnEffect(rows[i], unit.get());
    const std::string name = rows[i].className;
    if (name == "VulmothId") {
      EXPECT_EQ(glow, &static_cast<VulmothId*>(unit.get())->glow);
    } else if (name == "DarkYoung2") {
      EXPECT_EQ(glow, &static_cast<DarkYoung2*>(unit.get())->glow);
    } else if (name == "Polyp") {
      EXPECT_EQ(glow, &static_cast<Polyp*>(unit.get())->perpetual);
    } else {
      EXPECT_EQ(glow, nullptr) << name;
    }
  }
}

// The spiders and their kin, and the doctor, never show a weapon model; the others show
// the current one.
TEST(UnitClasses, WeaponModelsShownOnlyForTheirCarriers) {
  // Gives the unit two rifles with models, selects a slot and returns which models can be seen, in
  // slot order. Weapons left from an earlier call are deleted first.
  auto shown = [](Character& unit, uint8_t slot) {
    for (int i = 0; i < 2; ++i) {
      delete unit.weapons[i];
      unit.weapons[i] = UnitsTest::MakeWeapon(kWeaponLeeEnfield);
      unit.weapons[i]->model = new GlimmerwickGfx::GWDummy();
    }
    unit.SelectWeaponSlot(slot, false);
    std::vector<bool> out;
    for (Weapon* w : unit.weapons) out.push_back(!(w->model->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN));
    // The slot is taken even by units that show no model, so hiding the model does not stop them
    // from using the weapon.
    EXPECT_EQ(unit.currentWeapon, slot);
    return out;
  };
  LengSpiderLv1 spider;
  DarkYoung darkYoung;
  DocktorZedod doctor;
  GermanOfficer officer;
  CaptainHill captain;
  // For slot 1, a carrier must show the second model and hide the first, which makes the expected
  // list false, true.
  const std::vector<bool> neither{false, false}, second{false, true};
  EXPECT_EQ(shown(spider, 1), neither);
  EXPECT_EQ(shown(darkYoung, 0), neither);
  EXPECT_EQ(shown(doctor, 1), neither);
  EXPECT_EQ(shown(officer, 1), second);
  EXPECT_EQ(shown(captain, 1), second);
}

// A unit's own effects go with it: a polyp whose perpetual glow and death dust play is
// taken out of the particle manager when it is deleted.
TEST(UnitClasses, ACreatureTakesItsPlayingEffectsWithIt) {
  using namespace GlimmerwickGfx;
  // Held by pointer so that the test can destroy it halfway through and then look at the systems
  // it leaves behind.
  auto polyp = std::make_unique<Polyp>();
  std::vector<GWParticleSystem*> systems;
  auto* dummy = new GWDummy();
  for (GWParticleSystemPlugin::GWPluginHolder* holder :
       {static_cast<GWParticleSystemPlugin::GWPluginHolder*>(&polyp->perpetual), polyp->GetDeathDust()}) {
    // The table has no count; an entry with a null systemName ends it.
    for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e) {
      auto* system = new GWParticleSystem();
      system->name = e->systemName;
      GWRef::AddChild(dummy, system);
      systems.push_back(system);
    }
    // The first call binds the entries to the systems under the dummy by name, and the second sets
    // them playing. The restart needs the binding, so the order is fixed.
    GWParticleManager::Instance()->StartEffectTable(dummy, holder->GetTable(), nullptr);
    GWParticleManager::Instance()->RestartEffectTable(holder->GetTable());
  }
  // Both tables together name three systems. Without this check an empty table would let the loops
  // below pass without testing anything.
  ASSERT_EQ(systems.size(), 3u);
  for (GWParticleSystem* s : systems) EXPECT_TRUE(GWParticleManager::Instance()->IsListed(s));
  polyp.reset();
  for (GWParticleSystem* s : systems) {
    EXPECT_FALSE(GWParticleManager::Instance()->IsListed(s));
    // The entry tables lie inside the deleted polyp, so a system that kept its plugin pointer
    // would lead to freed memory at its next step.
    EXPECT_EQ(s->plugin, nullptr);
    GWRef::Release(s);
  }
  // The dummy goes last, after the systems attached to it have been released one by one.
  GWRef::Release(dummy);
}

// The numbers of battle: the skill an attack uses, the to-hit roll, damage with criticals
// and armour, attack costs, action points, hit points with knock-outs and deaths, sanity
// with panic and frenzy, sanity lost at the sight of creatures, gas, the dressing
// station, item use and skill gain. Random draws are GWRand() % n in the order written
// here; a float becomes an integer by truncation toward zero.
#include <algorithm>
#include <cmath>

#include "engine/framework/GWRand.h"
#include "game/battle/LevelGrid.h"
#include "game/units/Armour.h"
#include "game/units/BattleContext.h"
#include "game/units/Character.h"
#include "game/units/DataText.h"
#include "game/units/Equipment.h"
#include "game/units/GameRules.h"
#include "game/units/LabelDisplay.h"
#include "game/units/StatTables.h"
#include "game/units/Weapon.h"

namespace Vulmoth {
using GlimmerwickFramework::GWRand;

namespace {

constexpr uint32_t kTutorialLevel = 1;
// Both the top of the last skill band in BandAmount and the value at which TryImproveSkill stops
// raising a skill.
constexpr uint8_t kSkillCap = 99;
// Interface sound of a refused item; the battle's sounds of an item used and of a mind
// breaking.
constexpr int kRefusedSound = 4;
constexpr int kItemUsedSound = 26;
constexpr int kMindBreaksSound = 1;
// Texts of the panic and frenzy messages: five of each, one drawn.
constexpr uint32_t kPanicTexts = 0x10020;
// Follows directly on the panic texts, 0x10020 to 0x10024, so a wider draw for panic would run
// into the frenzy messages.
constexpr uint32_t kFrenzyTexts = 0x10025;

// Float results become integers by truncation toward zero; values beyond any integer
// the rules could mean stay within range instead of being undefined.
int32_t Trunc(double v) {
  // Written as a negated comparison so that NaN, which fails every ordering test, lands here too;
  // v != v then tells it apart and gives 0.
  if (!(v > -2147483648.0)) return v != v ? 0 : INT32_MIN;
  if (v >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(v);
}
// Keeps the low eight bits rather than clamping: 300 becomes 44 and -1 becomes 255. A caller that
// needs saturation must limit the value first.
uint8_t Byte(int32_t v) { return static_cast<uint8_t>(v & 0xFF); }

bool InTutorial() { return CurrentLevelId() == kTutorialLevel; }

// The skill an attack with a weapon of the group raises, and the bit that says it rose
// this turn.
struct SkillGain {
  // Index into the unit's skills array.
  int skill;
  uint32_t flag;
  // Text id of the skill's name, handed to the label when a gain is shown.
  uint32_t nameText;
};
// Returns false for a weapon without a group and leaves `out` as it was, so the caller starts with
// a zeroed struct.
bool SkillGainFor(WeaponGroup group, SkillGain& out) {
  switch (group) {
    case WeaponGroup::kRifle: out = {Character::kFirearmRifleSkill, Character::kFlagRifleSkillRaised, 0x1000D}; return true;
    case WeaponGroup::kSpell: out = {Character::kVulmothMythosSkill, Character::kFlagSpellSkillRaised, 0x10012}; return true;
    case WeaponGroup::kMelee: out = {Character::kMartialArtsSkill, Character::kFlagMeleeSkillRaised, 0x1000A}; return true;
    case WeaponGroup::kHeavyMachineGun: out = {Character::kFirearmHMGSkill, Character::kFlagHMGSkillRaised, 0x1000E}; return true;
    case WeaponGroup::kShotgun: out = {Character::kFirearmShotgunSkill, Character::kFlagShotgunSkillRaised, 0x1000C}; return true;
    case WeaponGroup::kHandgun: out = {Character::kFirearmHandgunSkill, Character::kFlagHandgunSkillRaised, 0x1000F}; return true;
    case WeaponGroup::kPigeon: out = {Character::kArtilleryStrikeSkill, Character::kFlagPigeonSkillRaised, 0x10014}; return true;
    case WeaponGroup::kNone: break;
  }
  return false;
}

// The amount of an item for the band its user's skill falls into; 0 above 99, or every
// band's last amount above 66 when `lastBandOpen`.
uint8_t BandAmount(const Equipment& item, uint8_t skill, bool lastBandOpen) {
  // The bands are 0 to 33, 34 to 66 and 67 to 99. A skill of 66 still gives Amount1, and 67 gives
  // Amount2.
  if (skill < 34) return item.Amount0;
  if (skill < 67) return item.Amount1;
  if (skill <= kSkillCap || lastBandOpen) return item.Amount2;
  return 0;
}

void Play(Character* unit, int32_t state, bool loop, bool force) {
  unit->PlayAnimation(BattleNow(), state, 1.0f, loop, force, 0.0f);
}

// The frenzy multiplies action points, up to the cap.
uint8_t FrenziedAP(uint8_t ap) {
  // The cap is applied while the value is still a double, before it is cut to a byte. With a
  // factor of 1.5 and a high enough cap, 7 points become 10.
  return Byte(Trunc(std::min(static_cast<double>(ap) * GameRules::TempInsanityAP, static_cast<double>(GameRules::APMax))));
}

// Takes action points off (never below 0).
void Spend(Character* unit, uint8_t cost, bool show) {
  // Reads through GetAP, not the field, so a panicking unit counts as having no points of its own
  // to spend.
  const uint8_t ap = Character::GetAP(unit);
  Character::SetAP(unit, ap > cost ? static_cast<uint8_t>(ap - cost) : 0, show);
}

// The sum is formed as an int and then limited, so 250 + 10 gives 255 instead of wrapping to 4.
uint8_t AddCapped(uint8_t a, int32_t b) { return static_cast<uint8_t>(std::min(255, std::max(0, a + b))); }

// A squad member down gets up: no longer incapacitated, no count-down, the revive
// animation, and its action points.
void Revive(Character* unit) {
  // The flag must go before RefillAP, which gives an incapacitated unit 0 points. Hit points are
  // not touched here; the caller raises them afterwards.
  unit->flags &= ~Character::kFlagIncapacitated;
  unit->RevivalTime = 0;
  Play(unit, kAnimRevive, false, true);
  Character::RefillAP(unit);
}

// The user's equipment slot that holds the item, or -1.
int SlotOf(const Character* user, const Equipment* item) {
  for (int i = 0; i < 2; ++i)
    if (user->equipment[i] == item) return i;
  return -1;
}

}  // namespace

// Both ends are included: 3 and 6 give a divisor of 4 and results from 3 to 6. The 64-bit divisor
// keeps b - a from overflowing. When b is a - 1 the divisor is 0, so a is returned without using
// up a random number.
int32_t Character::DrawRange(int32_t a, int32_t b) {
  const int64_t divisor = static_cast<int64_t>(b) - a + 1;
  if (divisor == 0) return a;
  return static_cast<int32_t>(a + GWRand() % divisor);
}

// Frenzy is read from zero sanity without the panic flag; kFlagFrenzy is not consulted. Only units
// of the player's side can be frenzied.
bool Character::IsFrenzied(const Character* unit) {
  return unit && IsPlayerSide(unit) && unit->SAN == 0 && !(unit->flags & kFlagPanic);
}

// Unlike frenzy, panic does not count while the unit is incapacitated, so GetAP then returns the
// stored points.
bool Character::IsPanicking(const Character* unit) {
  return unit && IsPlayerSide(unit) && unit->SAN == 0 && (unit->flags & kFlagPanic) &&
         !(unit->flags & kFlagIncapacitated);
}

// Types 1 to 25 use the skill of the weapon's group, and types 26 to 39 their close or ranged
// combat skill, apart from a run of spell ids. Any other type, or a missing unit or weapon, gives
// 0.
uint8_t Character::GetSkillForWeapon(const Character* unit, const Weapon* weapon) {
  if (!unit || !weapon) return 0;
  const int32_t type = unit->unitTypeId;
  const uint8_t* s = unit->skills;
  if (type >= 1 && type <= 25) {
    float factor = 1.0f;
    if (IsFrenzied(unit))
      factor = weapon->IsMelee() ? GameRules::TempInsanityMartialArtsSkill : GameRules::TempInsanitySkillPenalty;
    int skill = -1;
    switch (Weapon::GroupOf(weapon->typeId)) {
      case WeaponGroup::kMelee: skill = kMartialArtsSkill; break;
      case WeaponGroup::kHeavyMachineGun: skill = kFirearmHMGSkill; break;
      case WeaponGroup::kRifle: skill = kFirearmRifleSkill; break;
      case WeaponGroup::kShotgun: skill = kFirearmShotgunSkill; break;
      case WeaponGroup::kHandgun: skill = kFirearmHandgunSkill; break;
      case WeaponGroup::kPigeon: skill = kArtilleryStrikeSkill; break;
      case WeaponGroup::kSpell: skill = kVulmothMythosSkill; break;
      case WeaponGroup::kNone: break;
    }
    // The frenzy factor applies only here, to weapons with a group: a skill of 60 with a factor of
    // 0.5 counts as 30. Without a group, the player's side gets 0 and others use their enemy
    // combat skills.
    if (skill >= 0) return Byte(Trunc(s[skill] * static_cast<double>(factor)));
    if (IsPlayerSide(unit)) return 0;
    return weapon->IsMelee() ? s[kEnemyCloseCombatSkill] : s[kEnemyRangedCombatSkill];
  }
  if (type >= 26 && type <= 39) {
    if (weapon->typeId >= kWeaponBaneOfNyogth && weapon->typeId <= kWeaponWrackOfHate) return s[kVulmothMythosSkill];
    return weapon->IsMelee() ? s[kEnemyCloseCombatSkill] : s[kEnemyRangedCombatSkill];
  }
  return 0;
}

uint8_t Character::GetCurrentWeaponSkill(const Character* unit) {
  return unit ? GetSkillForWeapon(unit, unit->CurrentWeapon()) : 0;
}

int32_t Character::HitChanceBeforeAim(const Character* attacker, const Weapon* weapon, const Character* target,
                                      int32_t distance) {
  if (!weapon) return 0;
  // The first tile costs nothing. Skill 60 with a range modifier of 5 at distance 4 gives 60 - 3 x
  // 5 = 45. The result may be negative and is not limited here.
  int32_t chance = GetSkillForWeapon(attacker, weapon) - (distance - 1) * weapon->RangeModifier;
  // Cover takes a share of the remaining chance, not fixed points: 45 with a bonus of 20 loses 9
  // and leaves 36. Indirect weapons ignore the trench.
  if (target && target->tile && target->tile->terrain == kTerrainTrench && weapon->IndirectAttack == 0)
    chance -= Trunc(GameRules::CoverBonus / 100.0 * chance);
  return chance;
}

// A hit returns the roll itself and a miss returns 0, so one byte carries both the outcome and the
// number that IsCriticalHit compares with its threshold.
uint8_t Character::RollToHit(const Character* attacker, const Character* target, float distance) {
  const Weapon* weapon = attacker ? attacker->CurrentWeapon() : nullptr;
  if (!weapon) return 0;
  int32_t chance = HitChanceBeforeAim(attacker, weapon, target, Trunc(distance));
  // The roll runs from -4 to 95 and is raised to HitMin below. With a HitMin of 1, draws 0 to 5
  // all end as 1, which makes the lowest roll the likeliest.
  int32_t roll = GWRand() % 100 - 4;
  // The tutorial's shots hit whenever they can.
  if (InTutorial()) roll = GameRules::HitMin;
  chance += attacker->aimBonus;
  // The chance is limited only from above. One that falls below HitMin misses on every roll, even
  // in the tutorial.
  chance = std::min<int32_t>(chance, GameRules::HitMax);
  roll = std::max<int32_t>(roll, GameRules::HitMin);
  roll = std::min<int32_t>(roll, GameRules::HitMax);
  return roll <= chance ? Byte(roll) : 0;
}

bool Character::IsCriticalHit(const Character* unit, uint8_t hitRoll) {
  if (!unit || !IsPlayerSide(unit)) return false;
  int32_t threshold = 0;
  // The threshold is looked up by POW + DEX, and a sum the table does not cover means no critical.
  // Low rolls are the good ones: with a threshold of 5, a roll of 5 is critical and 6 is not.
  if (!StatTables::CriticalHitThreshold(unit->POW + unit->DEX, threshold)) return false;
  return hitRoll <= threshold;
}

uint8_t Character::RollDamage(const Character* target, uint8_t hitRoll, float distance) {
  const Weapon* weapon = CurrentWeapon();
  // A weapon with no maximum damage returns 0 here; past this point the result is at least 1.
  if (!target || !weapon || weapon->DAMAGEmax == 0) return 0;
  const int32_t damageMin = GameRules::DamageMin;
  const int32_t falloff = Trunc(weapon->DamageRangeModifier * static_cast<double>(distance));
  const uint8_t skill = GetSkillForWeapon(this, weapon);
  // Range falloff comes off before the skill scales the damage. For damage 10 to 20, a falloff of
  // 2 and skill 50, lo is half of 8, or 4, and hi is half of 18, or 9.
  int32_t lo = Trunc(skill / 100.0 * (weapon->DAMAGEmin - falloff));
  int32_t hi = Trunc(skill / 100.0 * (weapon->DAMAGEmax - falloff));
  if (lo < damageMin) lo = damageMin;
  if (hi <= 0) hi = damageMin;
  int32_t d = DrawRange(lo, hi);
  if (d < damageMin) d = damageMin;
  // Multiplied before the bonuses are added, so those are not multiplied: a draw of 9, a
  // multiplier of 2 and a bonus of 3 make 21.
  if (IsCriticalHit(this, hitRoll)) d *= GameRules::CriticalMultiplier;
  if (IsPlayerSide(this)) {
    int32_t bonusMin = 0, bonusMax = 0;
    if (weapon->IsMelee())
      GetMeleeDamageBonus(this, bonusMin, bonusMax);
    else if (weapon->IsSpell())
      GetSpellPowerBonus(this, bonusMin, bonusMax);
    // A top bonus of 0 skips the draw, and the frenzy's extra damage with it.
    if (bonusMax != 0) {
      d += DrawRange(bonusMin, bonusMax);
      if (IsFrenzied(this)) {
        const double lowest = GameRules::TempInsanityMeleeBonusDamageMin;
        // The + 1 includes the upper end: limits of 2 and 5 give a span of 4 and an extra of 2 to
        // 5. A span of 0 is kept away from the remainder, which would divide by zero.
        const int32_t span = Trunc(GameRules::TempInsanityMeleeBonusDamageMax - lowest + 1.0);
        d += Trunc(lowest + (span != 0 ? GWRand() % span : 0));
      }
    }
  }
  // The limit of 255 comes before armour, so 300 damage against armour 10 ends as 245, not 255.
  d = std::max(damageMin, std::min(d, 255));
  if (!weapon->ArmourImmune) d -= GetArmour(target);
  // Armour cannot stop a hit entirely; at least 1 point gets through.
  if (d <= 0) d = 1;
  // The tutorial's fixed damage is applied after the draws above, so those still use up their
  // random numbers.
  return InTutorial() ? 255 : Byte(d);
}

uint8_t Character::GetArmour(const Character* unit) {
  if (!unit) return 0;
  int32_t sum = 0;
  for (const Armour* piece : unit->armour)
    if (piece) sum += piece->AV;
  if (IsFrenzied(unit) && !(unit->flags & kFlagIncapacitated)) sum += Trunc(GameRules::TempInsanityArmour);
  return Byte(sum);
}

uint8_t Character::GetAttackCost(const Character* target, uint32_t distance) {
  const Weapon* weapon = CurrentWeapon();
  if (!target || !weapon) return 0;
  // A blow needs its reach; a shot out of range still tells its price.
  if (weapon->IsMelee() && distance > weapon->Range) return 0;
  return weapon->APcost;
}

uint8_t Character::GetAP(const Character* unit) {
  if (!unit) return 0;
  // A panicking unit reads as having 0 points whatever the field holds, except during an attack,
  // when the points reserved for it count instead.
  if (IsPanicking(unit))
    return unit->currentAction && unit->currentAction->kind == CharacterAction::kAttack ? unit->reservedAP : 0;
  return unit->AP;
}

void Character::SetAP(Character* unit, uint8_t ap, bool showChange) {
  if (!unit) return;
  // The difference needs the old value, so it is shown before the field is overwritten.
  if (showChange) LabelDisplay::ShowChange(unit, ap - unit->AP, LabelDisplay::APColour());
  unit->AP = ap;
  LabelDisplay::RefreshAP(unit);
}

// Sets the points for a new turn: from the DEX + INT table for the player's side, from the
// prototype for others. Each armour piece is deducted only if the points left cover its cost, so
// the byte cannot wrap: with 5 left, a piece costing 6 takes nothing.
void Character::RefillAP(Character* unit) {
  if (!unit) return;
  // These units get nothing and return early, which also skips clearing their spell effects.
  if ((InTutorial() && unit->unitTypeId == 1) || IsPanicking(unit) || (unit->flags & kFlagIncapacitated)) {
    unit->AP = 0;
    return;
  }
  if (IsPlayerSide(unit)) {
    int32_t ap = 0;
    if (StatTables::ActionPoints(unit->DEX + unit->INT, ap)) unit->AP = Byte(ap);
    if (IsFrenzied(unit)) unit->AP = FrenziedAP(unit->AP);
  } else if (unit->prototype) {
    unit->AP = unit->prototype->AP;
  }
  // Heavy armour weighs on every turn.
  for (const Armour* piece : unit->armour)
    if (piece && GetAP(unit) >= piece->APcost) unit->AP = static_cast<uint8_t>(unit->AP - piece->APcost);
  if (Level* level = CurrentLevel()) level->ClearSpellEffects(unit);
}

// The base figure, without frenzy, panic or armour, so RefillAP can leave a unit with more or
// fewer points than this.
uint8_t Character::GetMaxAP(const Character* unit) {
  if (!unit) return 0;
  if (IsPlayerSide(unit)) {
    int32_t ap = 0;
    return StatTables::ActionPoints(unit->DEX + unit->INT, ap) ? Byte(ap) : 0;
  }
  return unit->prototype ? unit->prototype->AP : 0;
}

// For a unit with a label, a value at or below MinHP knocks out a member of the player's side but
// kills any other unit; higher values only show the change. The stored value is limited to MinHP
// through MaxHP at the end in every case.
void Character::SetHP(Character* unit, int32_t value, bool critical, bool gas, bool spell, bool noHitAnimation,
                      bool showText) {
  if (!unit) return;
  const int32_t oldHP = unit->HP;
  // Prototypes and roster units have no label: they only store the value.
  if (unit->labelNode) {
    if (value <= unit->MinHP) {
      if (IsPlayerSide(unit)) {
        // A unit already down skips this block, so further damage does not count its points as
        // lost again or restart the animation.
        if (!(unit->flags & kFlagIncapacitated)) {
          if (showText) LabelDisplay::ShowLoss(unit, oldHP - value, LabelDisplay::HealthColour());
          UpdateRevivalTime(unit);
          value = unit->MinHP;
          Play(unit, kAnimKnockedOut, false, false);
          unit->flags |= kFlagIncapacitated;
          SetAP(unit, 0, false);
          if (App()) App()->counters.pointsLost += unit->PointsValue;
          if (Level* level = CurrentLevel()) level->ClearSpellEffects(unit);
        }
      } else {
        if (showText) {
          if (critical)
            ShowHPText(unit, FormatTextId(0x1003B, {}).c_str(), LabelDisplay::WarningColour());
          else
            LabelDisplay::ShowLoss(unit, oldHP - value, LabelDisplay::HealthColour());
        }
        // Stored early so that the calls below already see the fallen value; the limit at the end
        // of the method may raise it to MinHP again.
        unit->HP = Byte(std::max(value, 0));
        SetAP(unit, 0, false);
        // A further hit on a dying unit does not restart its death animation.
        if (unit->animState != kAnimDeath) Play(unit, kAnimDeath, false, false);
        if (gas && unit->currentAction) unit->flags |= kFlagDiesAfterAction;
      }
    } else if (showText) {
      LabelDisplay::ShowHPChange(unit, oldHP, value, critical, gas, spell, noHitAnimation);
    }
  }
  // Also serves units without a label. Healing stops at the maximum: 18 + 6 with a MaxHP of 20
  // stores 20.
  unit->HP = Byte(std::min<int32_t>(std::max<int32_t>(value, unit->MinHP), unit->MaxHP));
  LabelDisplay::RefreshBar(unit);
}

void Character::SetSanity(Character* unit, uint8_t sanity, bool showChange) {
  if (!unit || !IsPlayerSide(unit)) return;
  // 5 x POW in a byte, as the sanity field holds it.
  const uint8_t cap = static_cast<uint8_t>(5 * unit->POW);
  // A request above the cap is cut, not refused: with POW 12, asking for 80 stores 60.
  const uint8_t value = std::min(sanity, cap);
  if (value > unit->SAN) unit->flags &= ~kFlagPanic;
  if (showChange) LabelDisplay::ShowChange(unit, value - unit->SAN, LabelDisplay::SanityColour());
  unit->SAN = value;
  if (value == 0) {
    // The mind breaks once: while the flag stands, another call with 0 draws no new panic or
    // frenzy and shows no second message.
    if (unit->flags & kFlagInsane) return;
    const int32_t r = GWRand() % 101;
    // The draw is 0 to 100, so a SANselection of 50 gives panic for 50 of the 101 values and
    // frenzy for the rest.
    const bool panic = r < GameRules::SANselection;
    unit->flags |= panic ? (kFlagPanic | kFlagInsane | kFlagTurnDone) : (kFlagFrenzy | kFlagInsane);
    // UpdateTemporaryInsanity uses its first call to count this down to 0, and its second to
    // restore the mind.
    unit->insanityTurns = 1;
    const uint32_t text = (panic ? kPanicTexts : kFrenzyTexts) + static_cast<uint32_t>(GWRand() % 5);
    if (LevelCharacterHUD* hud = CurrentHUD())
      hud->SetMode(LevelCharacterHUD::kModeMessage, FormatTextId(text, {unit->displayName}).c_str(), unit);
    if (Level* level = CurrentLevel()) level->PlaySoundIfIdle(kMindBreaksSound, false);
    // Relies on sanity and flags being set already: GetAP then sees the panic and gives 0 or the
    // reserved points, while a frenzy multiplies the stored ones.
    SetAP(unit, panic ? GetAP(unit) : FrenziedAP(unit->AP), false);
    if (!unit->currentAction) Play(unit, kAnimIdle, true, true);
    return;
  }
  // Any sanity above 0 ends panic and frenzy alike and lets the mind break again later.
  unit->flags &= ~(kFlagPanic | kFlagFrenzy | kFlagInsane);
  if (!unit->currentAction && CurrentLevel() && unit->HP > unit->MinHP) Play(unit, kAnimIdle, true, true);
}

// StartTurn calls this between two refills of action points, so a unit that recovers from panic
// gets its normal points in the same turn.
void Character::UpdateTemporaryInsanity(Character* unit) {
  if (!unit || !IsPlayerSide(unit) || unit->SAN != 0) return;
  if (unit->insanityTurns > 0) {
    --unit->insanityTurns;
    return;
  }
  // Must be read before SetSanity, which clears the panic flag when sanity returns.
  const bool wasFrenzied = !(unit->flags & kFlagPanic);
  const bool down = (unit->flags & kFlagIncapacitated) != 0;
  SetSanity(unit, static_cast<uint8_t>(5 * unit->POW), false);
  if (wasFrenzied) {
    // The frenzy's price: the unit collapses.
    unit->AP = 0;
    // Passing MinHP takes SetHP's knock-out path, with its flag, animation and lost points.
    if (!down) SetHP(unit, unit->MinHP, false);
  } else {
    unit->flags &= ~kFlagPanic;
    if (!down) Play(unit, kAnimIdle, true, true);
  }
}

void Character::LoseSanityOnSight(Character* viewer, const Character* seen) {
  if (!viewer || !seen || !IsPlayerSide(viewer) || seen->SanityLossMax == 0) return;
  const int32_t loss = DrawRange(seen->SanityLossMin, seen->SanityLossMax);
  // Limited to 0 before the cut to a byte: 3 sanity less a loss of 5 gives 0, not 254.
  SetSanity(viewer, Byte(std::max(viewer->SAN - loss, 0)), true);
}

void Character::ApplyGasDamage(Character* unit) {
  if (!unit || !unit->tile || !(unit->tile->flags & kTileGas) || !unit->GasEffect) return;
  if (unit->HP <= unit->MinHP && (unit->flags & kFlagIncapacitated)) return;
  int32_t reduction = 0;
  const Equipment* item = unit->CurrentEquipment();
  // Only the equipment in use protects, not one carried in the other slot. With a gas damage of
  // 10, a band amount of 6 leaves 4.
  if (item && item->kind == 4) reduction = BandAmount(*item, unit->skills[kChemicalProtectionSkill], false);
  const int32_t damage = std::max(GameRules::GasDamage - reduction, 0);
  SetHP(unit, unit->HP - damage, false, true, false, false, true);
}

void Character::ApplyDressingStation(Character* unit) {
  if (!unit || !IsPlayerSide(unit) || !unit->tile || !(unit->tile->flags & kTileDressingStation)) return;
  if (unit->flags & kFlagIncapacitated) return;
  // SetHP keeps the result within MaxHP. A unit that is down was turned away above, so the station
  // does not revive.
  SetHP(unit, unit->HP + GameRules::DressingStationHP, true);
}

// Works in three steps: refuse or ignore, apply the effect for the item's kind, then count the
// use. Points and a use are spent even if the user's skill band yields an amount of 0. The item
// may be deleted on return, so a caller must not rely on its pointer afterwards.
void Character::UseEquipment(Character* user, Equipment* item, Character* target) {
  if (!user || !item || !target) return;
  const uint32_t kind = item->kind;
  const bool down = target->HP <= target->MinHP;
  bool refused = false;
  // A target that is down is accepted for these kinds, because they can revive it; kinds 5 to 8
  // refuse one.
  if (kind >= 1 && kind <= 3) refused = item->UsageCount == 0;
  else if (kind == 5 || kind == 6) refused = item->UsageCount == 0 || down;
  else if (kind == 7 || kind == 8) refused = user->SAN == 0 || item->UsageCount == 0 || down;
  else if (kind != 9) return;  // a gas mask works while it is held; anything else does nothing
  if (refused) {
    if (App()) App()->PlaySound(kRefusedSound);
    return;
  }
  if (Level* level = CurrentLevel()) level->PlaySoundSlot(kItemUsedSound, false);

  if (kind >= 1 && kind <= 3) {
    Spend(user, item->APCost, true);
    const uint8_t amount = BandAmount(*item, user->skills[kFirstAidSkill], false);
    if (amount != 0) {
      // Sanity is restored before the revival. Otherwise a panicking target would count as
      // panicking again once it is up, and Revive's refill would give it 0 points.
      if (target->SAN == 0) SetSanity(target, static_cast<uint8_t>(5 * target->POW), false);
      if (!(target->flags & kFlagIncapacitated)) {
        SetHP(target, target->HP + amount, true);
        target->flags |= kFlagItemUsed;
      } else {
        Revive(target);
        SetHP(target, target->HP + amount, true);
      }
    }
  } else if (kind == 5 || kind == 6) {
    Spend(user, item->APCost, true);
    const uint8_t amount = BandAmount(*item, user->skills[kFirstAidSkill], false);
    if (amount != 0) {
      // The target gets points to act with, so its finished turn is opened again.
      target->flags &= ~kFlagTurnDone;
      // The sum may exceed the unit's normal maximum; only the byte's 255 limits it.
      SetAP(target, AddCapped(GetAP(target), amount), true);
    }
  } else if (kind == 7 || kind == 8) {
    Spend(user, item->APCost, false);
    const uint8_t amount = BandAmount(*item, user->skills[kPsychoanalysisSkill], false);
    if (amount != 0) SetSanity(target, AddCapped(target->SAN, amount), true);
  } else {
    // The "Health of Rlyeh" heals at the price of its user's sanity and is never used up.
    Spend(user, item->APCost, false);
    const uint8_t amount = BandAmount(*item, user->skills[kVulmothMythosSkill], true);
    if (amount != 0) {
      const int32_t cost = DrawRange(item->SanityCostMin, item->SanityCostMax);
      // Worked out here but stored last, so that if the price breaks the user's mind, this happens
      // after the healing, also when user and target are the same unit.
      const uint8_t sanity = Byte(std::max(user->SAN - cost, 0));
      if (Level* level = CurrentLevel()) {
        // A type without a cast of its own shows the grasp.
        if (user->tile) level->StartSpellCastEffect(0, user->tile->position);
        if (target->tile) level->StartSpellHitEffect(nullptr, amount, target, target->tile->position);
      }
      if (target->flags & kFlagIncapacitated) {
        Revive(target);
        SetHP(target, target->HP + amount, true);
      } else {
        SetHP(target, target->HP + amount, true);
        target->flags |= kFlagItemUsed;
      }
      SetSanity(user, sanity, true);
    }
    return;
  }
  if (item->UsageCount > 0) --item->UsageCount;
  if (item->UsageCount == 0) {
    const int slot = SlotOf(user, item);
    // The item is deleted only if the user holds it, and the slot is emptied first so that it does
    // not keep a dangling pointer. An item held elsewhere stays, with no uses left.
    if (slot >= 0) {
      user->equipment[slot] = nullptr;
      delete item;
    }
  }
}

void Character::TryImproveSkill(Character* unit) {
  const Weapon* weapon = unit ? unit->CurrentWeapon() : nullptr;
  if (!weapon || !IsPlayerSide(unit)) return;
  // The higher the skill and aim, the rarer a gain: against 70, only draws of 71 to 100 succeed.
  // The draw comes before the other conditions, so it is used up even when no gain is possible.
  const int32_t r = GWRand() % 101;
  const uint8_t against = Byte(unit->aimBonus + GetSkillForWeapon(unit, weapon));
  SkillGain gain{};
  const bool hasClass = SkillGainFor(Weapon::GroupOf(weapon->typeId), gain);
  // The flag allows each skill one gain until it is cleared, and the cap check keeps the increment
  // from passing 99.
  const bool raised = hasClass && r > against && unit->skills[gain.skill] < kSkillCap && !(unit->flags & gain.flag);
  if (raised) {
    SetSkill(unit, gain.skill, static_cast<uint8_t>(unit->skills[gain.skill] + 1));
    unit->flags |= gain.flag;
  }
  // Called for a failed attempt too; a weapon without a group passes text id 0.
  LabelDisplay::ShowSkillGain(unit, raised, hasClass ? gain.nameText : 0);
}

}  // namespace Vulmoth

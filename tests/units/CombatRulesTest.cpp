// The combat rules between units with no battle on screen: the worked examples of
// to-hit with its clamps and cover, damage with criticals, bonuses and armour, action
// points, hit points with knock-outs and deaths, sanity with panic and frenzy and their
// end, gas and its mask, healing and the other items, and skill gain. The generator is
// seeded with 1234 as the game seeds it; where a result depends on a draw the test takes
// the same draw from a second run of the generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/framework/GWRand.h"
#include "game/battle/LevelGrid.h"
#include "game/shell/VulmothApp.h"
#include "tests/units/CharacterFixtures.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWRand;
using GlimmerwickFramework::GWSeedRand;
using UnitsTest::MakeArmour;
using UnitsTest::MakeItem;
using UnitsTest::MakeUnit;
using UnitsTest::MakeWeapon;
using UnitsTest::OnlyRow;

namespace {

constexpr uint32_t kSeed = 1234;

class Rules : public testing::Test {
 protected:
  void SetUp() override {
    app = new VulmothApp();
    app->levelId = 2;
  }
  void TearDown() override { delete app; }
  UnitsTest::TablesScope tables;
  VulmothApp* app = nullptr;
};

// The next draw of a generator seeded as the rules' one will be.
class Draws {
 public:
  explicit Draws(uint32_t seed) { GWSeedRand(seed); }
  int Next() { return GWRand(); }
};

}  // namespace

TEST_F(Rules, ToHitChanceWithRangeCoverAimAndClamps) {
  const struct {
    const char* what;
    uint8_t skill;
    float distance;
    uint8_t rangeModifier;
    bool cover, indirect;
    uint8_t aim;
    uint32_t level;
    int chance;  // the hit chance the rule comes to
  } cases[] = {
      {"the Part's example: 50 - 5 x 2, cover takes 6", 50, 6.0f, 2, true, false, 0, 2, 34},
      {"in the open", 50, 6.0f, 2, false, false, 0, 2, 40},
      {"indirect fire ignores cover", 50, 6.0f, 2, true, true, 0, 2, 40},
      {"aim is added after cover", 50, 6.0f, 2, true, false, 10, 2, 44},
      {"below one tile the range adds", 50, 0.5f, 3, false, false, 0, 2, 53},
      {"capped at HitMax", 99, 1.0f, 0, false, false, 30, 2, 99},
      {"hopeless", 0, 10.0f, 5, false, false, 0, 2, -45},
      {"tutorial: the roll is HitMin", 1, 1.0f, 0, false, false, 0, 1, 1},
      {"tutorial: no chance, no hit", 0, 1.0f, 0, false, false, 0, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app->levelId = c.level;
    auto attacker = MakeUnit(6);
    auto target = MakeUnit(14);
    attacker->weapons[0] = MakeWeapon(kWeaponLeeEnfield);
    attacker->weapons[0]->RangeModifier = c.rangeModifier;
    attacker->weapons[0]->IndirectAttack = c.indirect;
    attacker->skills[Character::kFirearmRifleSkill] = c.skill;
    attacker->aimBonus = c.aim;
    LevelTile tile;
    tile.terrain = c.cover ? 4 : 0;
    target->tile = &tile;
    int hits = 0;
    for (int i = 0; i < 300; ++i) {
      Draws replay(kSeed + i);
      int roll = replay.Next() % 100 - 4;
      if (c.level == 1) roll = GameRules::HitMin;
      roll = std::min<int>(std::max<int>(roll, GameRules::HitMin), GameRules::HitMax);
      GWSeedRand(kSeed + i);
      const uint8_t got = Character::RollToHit(attacker.get(), target.get(), c.distance);
      EXPECT_EQ(got, roll <= c.chance ? roll : 0) << "roll " << roll;
      hits += got != 0;
    }
    if (c.chance >= 95) {
      EXPECT_EQ(hits, 300);
    }
    if (c.chance < 1) {
      EXPECT_EQ(hits, 0);
    }
    target->tile = nullptr;
  }
  // No weapon, no hit.
  auto unarmed = MakeUnit(6);
  EXPECT_EQ(Character::RollToHit(unarmed.get(), unarmed.get(), 1.0f), 0);
}

TEST_F(Rules, SkillForWeaponByClassSideAndFrenzy) {
  auto squad = MakeUnit(6);
  squad->skills[Character::kMartialArtsSkill] = 60;
  squad->skills[Character::kFirearmRifleSkill] = 60;
  squad->skills[Character::kEnemyRangedCombatSkill] = 33;
  std::unique_ptr<Weapon> bayonet(MakeWeapon(kWeaponBayonet));
  std::unique_ptr<Weapon> rifle(MakeWeapon(kWeaponLeeEnfield));
  std::unique_ptr<Weapon> web(MakeWeapon(kWeaponLengSpiderWeb));
  std::unique_ptr<Weapon> spell(MakeWeapon(kWeaponBaneOfNyogth));
  EXPECT_EQ(Character::GetSkillForWeapon(squad.get(), bayonet.get()), 60);
  EXPECT_EQ(Character::GetSkillForWeapon(squad.get(), web.get()), 0);
  // Frenzied: melee 1.25 x 60, anything else 0.75 x 60.
  squad->SAN = 0;
  EXPECT_EQ(Character::GetSkillForWeapon(squad.get(), bayonet.get()), 75);
  EXPECT_EQ(Character::GetSkillForWeapon(squad.get(), rifle.get()), 45);
  // Panic is no frenzy.
  squad->flags |= Character::kFlagPanic;
  EXPECT_EQ(Character::GetSkillForWeapon(squad.get(), rifle.get()), 60);

  auto cultist = MakeUnit(21);  // an enemy human: weapons of no class use its enemy skill
  cultist->skills[Character::kEnemyRangedCombatSkill] = 44;
  EXPECT_EQ(Character::GetSkillForWeapon(cultist.get(), web.get()), 44);
  auto spider = MakeUnit(33);  // a creature: spells, then melee and the rest
  spider->skills[Character::kVulmothMythosSkill] = 70;
  spider->skills[Character::kEnemyCloseCombatSkill] = 50;
  spider->skills[Character::kEnemyRangedCombatSkill] = 40;
  spider->SAN = 0;  // no frenzy for enemies
  EXPECT_EQ(Character::GetSkillForWeapon(spider.get(), spell.get()), 70);
  EXPECT_EQ(Character::GetSkillForWeapon(spider.get(), bayonet.get()), 50);
  EXPECT_EQ(Character::GetSkillForWeapon(spider.get(), rifle.get()), 40);
  auto odd = MakeUnit(41);
  EXPECT_EQ(Character::GetSkillForWeapon(odd.get(), rifle.get()), 0);
}

TEST_F(Rules, DamageFloorsCriticalsBonusesAndArmour) {
  OnlyRow(StatTables::criticalHitThreshold, StatTables::kCriticalHitThresholdRows, 0, 510, 8);
  OnlyRow(StatTables::meleeDamageBonus, StatTables::kMeleeDamageBonusRows, 0, 255, 2, 2);
  OnlyRow(StatTables::spellPowerBonus, StatTables::kSpellPowerBonusRows, 0, 255, 3, 3);
  // Fixed ranges (min = max) keep every draw out of the expected figures.
  const struct {
    const char* what;
    int32_t type;
    WeaponTypeId weapon;
    uint8_t damage;     // DAMAGEmin = DAMAGEmax
    uint8_t skill;
    uint8_t falloff;    // DamageRangeModifier
    float distance;
    uint8_t hitRoll;
    uint8_t armour;
    bool armourImmune;
    uint32_t level;
    int expected;
  } cases[] = {
      {"skill scales the range", 14, kWeaponGewehr, 12, 50, 0, 1.5f, 50, 2, false, 2, 4},
      {"falloff per distance", 14, kWeaponGewehr, 12, 100, 2, 2.5f, 50, 0, false, 2, 7},
      {"armour above the damage leaves 1", 14, kWeaponGewehr, 4, 100, 0, 1.5f, 50, 9, false, 2, 1},
      {"armour-immune weapons ignore it", 14, kWeaponGewehr, 4, 100, 0, 1.5f, 50, 9, true, 2, 4},
      {"a range below the floor gives DamageMin", 14, kWeaponGewehr, 1, 10, 0, 1.5f, 50, 0, false, 2, 1},
      {"critical for the squad: roll within the threshold", 6, kWeaponLeeEnfield, 6, 100, 0, 1.5f, 8, 0, false, 2, 12},
      {"no critical above the threshold", 6, kWeaponLeeEnfield, 6, 100, 0, 1.5f, 9, 0, false, 2, 6},
      {"enemies never critical", 14, kWeaponGewehr, 6, 100, 0, 1.5f, 1, 0, false, 2, 6},
      {"melee bonus by STR for the squad", 6, kWeaponBayonet, 6, 100, 0, 1.5f, 50, 0, false, 2, 8},
      {"spell power by POW", 6, kWeaponBaneOfNyogth, 6, 100, 0, 1.5f, 50, 0, false, 2, 9},
      {"enemies have no bonus", 21, kWeaponBayonet, 6, 100, 0, 1.5f, 50, 0, false, 2, 6},
      {"the tutorial's hits kill", 14, kWeaponGewehr, 4, 100, 0, 1.5f, 50, 9, false, 1, 255},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    app->levelId = c.level;
    auto attacker = MakeUnit(c.type);
    auto target = MakeUnit(14);
    Weapon* w = MakeWeapon(c.weapon, c.damage, c.damage);
    w->DamageRangeModifier = c.falloff;
    w->ArmourImmune = c.armourImmune;
    attacker->weapons[0] = w;
    for (uint8_t& s : attacker->skills) s = c.skill;
    target->armour[1] = MakeArmour(c.armour);
    GWSeedRand(kSeed);
    EXPECT_EQ(attacker->RollDamage(target.get(), c.hitRoll, c.distance), c.expected);
  }
  // No target, no weapon or a weapon without damage: nothing.
  auto attacker = MakeUnit(6);
  EXPECT_EQ(attacker->RollDamage(attacker.get(), 50, 1.0f), 0);
  attacker->weapons[0] = MakeWeapon(kWeaponLeeEnfield, 5, 0);
  EXPECT_EQ(attacker->RollDamage(attacker.get(), 50, 1.0f), 0);
  EXPECT_EQ(attacker->RollDamage(nullptr, 50, 1.0f), 0);
}

TEST_F(Rules, DamageDrawsCoverTheirRangesAlsoReversed) {
  OnlyRow(StatTables::meleeDamageBonus, StatTables::kMeleeDamageBonusRows, 0, 255, 1, 3);
  struct Span {
    int lo = 1 << 30, hi = -1;
    void Add(int v) {
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
  };
  auto span = [](Character& attacker, Character& target) {
    Span s;
    GWSeedRand(kSeed);
    for (int i = 0; i < 2000; ++i) s.Add(attacker.RollDamage(&target, 50, 1.0f));
    return s;
  };
  auto target = MakeUnit(14);
  auto enemy = MakeUnit(14);
  enemy->skills[Character::kFirearmRifleSkill] = 100;
  enemy->weapons[0] = MakeWeapon(kWeaponGewehr, 6, 12);
  Span s = span(*enemy, *target);
  EXPECT_EQ(s.lo, 6);
  EXPECT_EQ(s.hi, 12);
  // DAMAGEmin above DAMAGEmax: the remainder of a negative divisor keeps the draw at or
  // above the minimum (10 + rand() % -2 gives 10 or 11).
  enemy->weapons[0]->DAMAGEmin = 10;
  enemy->weapons[0]->DAMAGEmax = 7;
  s = span(*enemy, *target);
  EXPECT_EQ(s.lo, 10);
  EXPECT_EQ(s.hi, 11);
  // A squad member's melee: weapon 5 plus the STR bonus 1 to 3, and frenzied 4 to 8 more.
  auto squad = MakeUnit(6);
  squad->skills[Character::kMartialArtsSkill] = 100;
  squad->weapons[0] = MakeWeapon(kWeaponBayonet, 5, 5);
  s = span(*squad, *target);
  EXPECT_EQ(s.lo, 6);
  EXPECT_EQ(s.hi, 8);
  squad->SAN = 0;
  squad->skills[Character::kMartialArtsSkill] = 80;  // x 1.25 = 100
  s = span(*squad, *target);
  EXPECT_EQ(s.lo, 10);
  EXPECT_EQ(s.hi, 16);

  EXPECT_EQ(Character::DrawRange(7, 6), 7);  // a divisor of 0 gives the minimum
}

TEST_F(Rules, ArmourAttackCostAndActionPoints) {
  OnlyRow(StatTables::actionPoints, StatTables::kActionPointsRows, 0, 510, 8);
  auto squad = MakeUnit(6);
  squad->armour[0] = MakeArmour(2, 1);
  squad->armour[1] = MakeArmour(6, 2);
  EXPECT_EQ(Character::GetArmour(squad.get()), 8);
  squad->SAN = 0;  // frenzied: + TempInsanityArmour
  EXPECT_EQ(Character::GetArmour(squad.get()), 13);
  // Frenzy doubles the table's 8, then both pieces' costs come off.
  Character::RefillAP(squad.get());
  EXPECT_EQ(squad->AP, 13);
  GameRules::APMax = 10;
  Character::RefillAP(squad.get());
  EXPECT_EQ(squad->AP, 7);
  GameRules::APMax = 255;
  squad->flags |= Character::kFlagIncapacitated;
  squad->SAN = 50;
  EXPECT_EQ(Character::GetArmour(squad.get()), 8);
  Character::RefillAP(squad.get());
  EXPECT_EQ(squad->AP, 0);
  squad->flags = Character::kFlagPanic;
  squad->SAN = 0;
  squad->AP = 9;
  EXPECT_EQ(Character::GetAP(squad.get()), 0);  // panic leaves nothing to spend
  squad->actions.push_back(CharacterAction{});
  squad->actions.back().kind = CharacterAction::kAttack;
  squad->currentAction = &squad->actions.back();
  squad->reservedAP = 4;
  EXPECT_EQ(Character::GetAP(squad.get()), 4);  // except for the attack it is making
  Character::RefillAP(squad.get());
  EXPECT_EQ(squad->AP, 0);

  // The captain in the tutorial waits; enemies take their prototype's points.
  app->levelId = 1;
  auto captain = MakeUnit(1);
  Character::RefillAP(captain.get());
  EXPECT_EQ(captain->AP, 0);
  app->levelId = 2;
  Character::RefillAP(captain.get());
  EXPECT_EQ(captain->AP, 8);
  EXPECT_EQ(Character::GetMaxAP(captain.get()), 8);
  auto prototype = MakeUnit(14);
  prototype->AP = 6;
  auto soldier = MakeUnit(14);
  soldier->AP = 2;
  Character::RefillAP(soldier.get());
  EXPECT_EQ(soldier->AP, 2);  // no prototype: unchanged
  EXPECT_EQ(Character::GetMaxAP(soldier.get()), 0);
  soldier->prototype = prototype.get();
  Character::RefillAP(soldier.get());
  EXPECT_EQ(soldier->AP, 6);
  EXPECT_EQ(Character::GetMaxAP(soldier.get()), 6);

  // Melee needs its reach; a shot out of range still tells its price.
  soldier->weapons[0] = MakeWeapon(kWeaponBayonet);
  soldier->weapons[0]->APcost = 3;
  soldier->weapons[0]->Range = 1;
  EXPECT_EQ(soldier->GetAttackCost(captain.get(), 1), 3);
  EXPECT_EQ(soldier->GetAttackCost(captain.get(), 2), 0);
  soldier->weapons[1] = MakeWeapon(kWeaponGewehr);
  soldier->weapons[1]->APcost = 4;
  soldier->weapons[1]->Range = 5;
  soldier->currentWeapon = 1;
  EXPECT_EQ(soldier->GetAttackCost(captain.get(), 20), 4);
  EXPECT_EQ(soldier->GetAttackCost(nullptr, 1), 0);
}

TEST_F(Rules, HitPointsKnockOutAndDeath) {
  OnlyRow(StatTables::revivalTime, StatTables::kRevivalTimeRows, 0, 510, 3);
  auto squad = MakeUnit(6, 20);
  squad->PointsValue = 7;
  // A unit with no label (a prototype, a roster unit) only stores the value.
  Character::SetHP(squad.get(), -5, true);
  EXPECT_EQ(squad->HP, 0);
  EXPECT_FALSE(squad->flags & Character::kFlagIncapacitated);
  squad->HP = 20;
  squad->MinHP = 2;
  squad->AP = 6;
  squad->labelNode = new GlimmerwickGfx::GWSprite2D();
  Character::SetHP(squad.get(), -5, true);
  EXPECT_EQ(squad->HP, 2);
  EXPECT_TRUE(squad->flags & Character::kFlagIncapacitated);
  EXPECT_EQ(squad->AP, 0);
  EXPECT_EQ(squad->RevivalTime, 3);
  EXPECT_EQ(app->counters.pointsLost, 7u);
  // Down already: the value only, no second count.
  squad->RevivalTime = 1;
  Character::SetHP(squad.get(), 1, true);
  EXPECT_EQ(squad->RevivalTime, 1);
  EXPECT_EQ(app->counters.pointsLost, 7u);
  // Healing is capped at MaxHP.
  auto healthy = MakeUnit(6, 20);
  Character::SetHP(healthy.get(), 35, true);
  EXPECT_EQ(healthy->HP, 20);

  auto enemy = MakeUnit(14, 20);
  enemy->labelNode = new GlimmerwickGfx::GWSprite2D();
  enemy->AP = 5;
  Character::SetHP(enemy.get(), -3, false, true, false, false, true);
  EXPECT_EQ(enemy->HP, 0);
  EXPECT_EQ(enemy->AP, 0);
  EXPECT_FALSE(enemy->flags & Character::kFlagDiesAfterAction);
  // Gassed on the move: it dies when its action ends.
  auto walker = MakeUnit(14, 20);
  walker->labelNode = new GlimmerwickGfx::GWSprite2D();
  walker->actions.push_back(CharacterAction{});
  walker->currentAction = &walker->actions.back();
  Character::SetHP(walker.get(), 0, false, true, false, false, true);
  EXPECT_TRUE(walker->flags & Character::kFlagDiesAfterAction);
}

TEST_F(Rules, SanityPanicOrFrenzyAndTheirEnd) {
  GameRules::SANselection = 40;
  int panics = 0, frenzies = 0;
  for (uint32_t i = 0; i < 60; ++i) {
    auto unit = MakeUnit(6, 20, 30);
    unit->AP = 5;
    Draws replay(kSeed + i);
    const bool panic = replay.Next() % 101 < 40;
    GWSeedRand(kSeed + i);
    Character::SetSanity(unit.get(), 0, true);
    EXPECT_EQ(unit->SAN, 0);
    EXPECT_EQ(unit->insanityTurns, 1);
    if (panic) {
      ++panics;
      EXPECT_EQ(unit->flags, 0x4000042u);
      EXPECT_EQ(unit->AP, 0);
    } else {
      ++frenzies;
      EXPECT_EQ(unit->flags, 0x20000040u);
      EXPECT_EQ(unit->AP, 10);  // TempInsanityAP 2.0
    }
    // Already insane: only SAN changes.
    const uint32_t flags = unit->flags;
    Character::SetSanity(unit.get(), 0, true);
    EXPECT_EQ(unit->flags, flags);
    EXPECT_EQ(unit->insanityTurns, 1);
  }
  EXPECT_GT(panics, 5);
  EXPECT_GT(frenzies, 5);

  // The cap is 5 x POW; enemies have no sanity to lose.
  auto squad = MakeUnit(6);
  Character::SetSanity(squad.get(), 200, false);
  EXPECT_EQ(squad->SAN, 50);
  auto enemy = MakeUnit(14, 20, 30);
  Character::SetSanity(enemy.get(), 0, true);
  EXPECT_EQ(enemy->SAN, 30);
  EXPECT_EQ(enemy->flags, 0u);
}

TEST_F(Rules, TemporaryInsanityLastsTillTheSecondTurnStart) {
  GameRules::SANselection = 101;  // every breakdown a panic
  auto panicking = MakeUnit(6, 20, 10);
  Character::SetSanity(panicking.get(), 0, false);
  ASSERT_TRUE(panicking->flags & Character::kFlagPanic);
  Character::UpdateTemporaryInsanity(panicking.get());  // the next turn: still insane
  EXPECT_EQ(panicking->SAN, 0);
  EXPECT_EQ(panicking->insanityTurns, 0);
  Character::UpdateTemporaryInsanity(panicking.get());  // the one after: recovered
  EXPECT_EQ(panicking->SAN, 50);
  EXPECT_EQ(panicking->flags & (Character::kFlagPanic | Character::kFlagInsane), 0u);
  EXPECT_EQ(panicking->HP, 20);

  GameRules::SANselection = 0;  // every breakdown a frenzy
  auto frenzied = MakeUnit(6, 20, 10);
  frenzied->MinHP = 1;
  frenzied->labelNode = new GlimmerwickGfx::GWSprite2D();
  Character::SetSanity(frenzied.get(), 0, false);
  ASSERT_TRUE(frenzied->flags & Character::kFlagFrenzy);
  Character::UpdateTemporaryInsanity(frenzied.get());
  Character::UpdateTemporaryInsanity(frenzied.get());
  // The frenzy ends in collapse.
  EXPECT_EQ(frenzied->SAN, 50);
  EXPECT_EQ(frenzied->AP, 0);
  EXPECT_EQ(frenzied->HP, 1);
  EXPECT_TRUE(frenzied->flags & Character::kFlagIncapacitated);
}

TEST_F(Rules, SanityLostOnSightOfCreatures) {
  auto viewer = MakeUnit(6, 20, 40);
  auto zombie = MakeUnit(26);
  zombie->SanityLossMin = 3;
  zombie->SanityLossMax = 5;
  Draws replay(kSeed);
  const int loss = 3 + replay.Next() % 3;
  GWSeedRand(kSeed);
  Character::LoseSanityOnSight(viewer.get(), zombie.get());
  EXPECT_EQ(viewer->SAN, 40 - loss);
  // Squad members frighten nobody; enemies are not frightened.
  auto soldier = MakeUnit(6);
  Character::LoseSanityOnSight(viewer.get(), soldier.get());
  EXPECT_EQ(viewer->SAN, 40 - loss);
  auto enemy = MakeUnit(14, 20, 40);
  Character::LoseSanityOnSight(enemy.get(), zombie.get());
  EXPECT_EQ(enemy->SAN, 40);
  // Never below 0.
  zombie->SanityLossMin = zombie->SanityLossMax = 200;
  Character::LoseSanityOnSight(viewer.get(), zombie.get());
  EXPECT_EQ(viewer->SAN, 0);
}

TEST_F(Rules, GasAndItsMaskAndTheDressingStation) {
  GameRules::GasDamage = 3;
  LevelTile gas;
  gas.flags = 0x8;
  const struct {
    const char* what;
    bool mask;
    uint8_t protection;  // ChemicalProtectionSkill
    uint8_t gasEffect;
    int hpAfter;
  } cases[] = {
      {"bare face", false, 90, 1, 17},   {"mask, low band", true, 10, 1, 18},
      {"mask, middle band", true, 50, 1, 19}, {"mask above the damage", true, 90, 1, 20},
      {"skill above 99: no band", true, 120, 1, 17}, {"immune", false, 0, 0, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto unit = MakeUnit(6, 20);
    unit->tile = &gas;
    unit->GasEffect = c.gasEffect;
    unit->skills[Character::kChemicalProtectionSkill] = c.protection;
    if (c.mask) unit->equipment[0] = MakeItem(4, 1, 1, 2, 5);
    Character::ApplyGasDamage(unit.get());
    EXPECT_EQ(unit->HP, c.hpAfter);
    unit->tile = nullptr;
  }
  // A squad member down on the gas is spared.
  auto down = MakeUnit(6, 20);
  down->tile = &gas;
  down->HP = 0;
  down->flags = Character::kFlagIncapacitated;
  Character::ApplyGasDamage(down.get());
  EXPECT_EQ(down->HP, 0);
  down->tile = nullptr;

  LevelTile station;
  station.flags = 0x40;
  auto hurt = MakeUnit(6, 20);
  hurt->HP = 10;
  hurt->tile = &station;
  Character::ApplyDressingStation(hurt.get());
  EXPECT_EQ(hurt->HP, 16);
  hurt->tile = nullptr;
}

TEST_F(Rules, ItemUse) {
  auto medic = MakeUnit(6);
  medic->skills[Character::kFirstAidSkill] = 50;    // middle band
  medic->skills[Character::kPsychoanalysisSkill] = 20;
  medic->skills[Character::kVulmothMythosSkill] = 120;  // the "Health of Rlyeh" has no ceiling
  medic->AP = 20;

  // First aid on a target with SAN 0 at full health: its sanity comes back all the same.
  auto shaken = MakeUnit(6, 20, 0);
  shaken->POW = 8;
  Equipment* kit = MakeItem(2, 2, 3, 5, 9, 4);
  medic->equipment[0] = kit;
  Character::UseEquipment(medic.get(), kit, shaken.get());
  EXPECT_EQ(shaken->SAN, 40);
  EXPECT_EQ(shaken->HP, 20);
  EXPECT_TRUE(shaken->flags & Character::kFlagItemUsed);
  EXPECT_EQ(medic->AP, 16);
  EXPECT_EQ(kit->UsageCount, 1);

  // The last use revives a squad member who is down, and the kit is gone.
  OnlyRow(StatTables::actionPoints, StatTables::kActionPointsRows, 0, 510, 6);
  auto down = MakeUnit(6, 20);
  down->HP = 0;
  down->flags = Character::kFlagIncapacitated;
  down->RevivalTime = 2;
  Character::UseEquipment(medic.get(), kit, down.get());
  EXPECT_EQ(down->HP, 5);
  EXPECT_FALSE(down->flags & Character::kFlagIncapacitated);
  EXPECT_EQ(down->RevivalTime, 0);
  EXPECT_EQ(down->AP, 6);
  EXPECT_EQ(medic->equipment[0], nullptr);

  // Refused uses change nothing: an empty kit, a jab on a fallen unit, a book read by an
  // insane reader.
  Equipment* empty = MakeItem(1, 0, 5, 5, 5, 4);
  medic->equipment[1] = empty;
  Character::UseEquipment(medic.get(), empty, down.get());
  EXPECT_EQ(medic->AP, 12);
  Equipment* jab = MakeItem(5, 1, 2, 3, 4, 3);
  medic->equipment[0] = jab;
  auto fallen = MakeUnit(6, 20);
  fallen->HP = 0;
  Character::UseEquipment(medic.get(), jab, fallen.get());
  EXPECT_EQ(medic->AP, 12);
  // A jab gives its band's points and the turn back.
  auto tired = MakeUnit(6);
  tired->AP = 1;
  tired->flags = Character::kFlagTurnDone;
  Character::UseEquipment(medic.get(), jab, tired.get());
  EXPECT_EQ(tired->AP, 4);
  EXPECT_FALSE(tired->flags & Character::kFlagTurnDone);
  EXPECT_EQ(medic->AP, 9);
  EXPECT_EQ(medic->equipment[0], nullptr);

  Equipment* book = MakeItem(7, 3, 6, 8, 10, 2);
  medic->equipment[0] = book;
  auto reader = MakeUnit(6, 20, 10);
  Character::UseEquipment(medic.get(), book, reader.get());
  EXPECT_EQ(reader->SAN, 16);
  EXPECT_EQ(medic->AP, 7);
  medic->SAN = 0;
  Character::UseEquipment(medic.get(), book, reader.get());
  EXPECT_EQ(reader->SAN, 16);
  EXPECT_EQ(book->UsageCount, 2);
  medic->SAN = 30;

  // The "Health of Rlyeh": the user pays in sanity; never used up.
  Equipment* rlyeh = MakeItem(9, 1, 2, 4, 7, 3);
  rlyeh->SanityCostMin = rlyeh->SanityCostMax = 5;
  auto patient = MakeUnit(6, 20);
  patient->HP = 10;
  Character::UseEquipment(medic.get(), rlyeh, patient.get());
  EXPECT_EQ(patient->HP, 17);
  EXPECT_EQ(medic->SAN, 25);
  EXPECT_EQ(rlyeh->UsageCount, 1);
  delete rlyeh;

  // A gas mask is never "used"; nothing happens without a target.
  std::unique_ptr<Equipment> mask(MakeItem(4, 1, 9, 9, 9, 1));
  Character::UseEquipment(medic.get(), mask.get(), patient.get());
  Character::UseEquipment(medic.get(), mask.get(), nullptr);
  EXPECT_EQ(medic->AP, 4);
}

TEST_F(Rules, SkillGainOncePerTurnPerClassAndNeverPast99) {
  OnlyRow(StatTables::apCostBonus, StatTables::kAPCostBonusRows, 0, 255, 0);
  auto rifleman = MakeUnit(6);
  rifleman->weapons[0] = MakeWeapon(kWeaponLeeEnfield);
  rifleman->skills[Character::kFirearmRifleSkill] = 0;
  // r = rand() % 101 above aim + skill raises it: with skill 0 and no aim every r but 0.
  uint32_t seed = kSeed;
  while (Draws(seed).Next() % 101 == 0) ++seed;
  GWSeedRand(seed);
  Character::TryImproveSkill(rifleman.get());
  EXPECT_EQ(rifleman->skills[Character::kFirearmRifleSkill], 1);
  EXPECT_TRUE(rifleman->flags & Character::kFlagRifleSkillRaised);
  GWSeedRand(seed);
  Character::TryImproveSkill(rifleman.get());
  EXPECT_EQ(rifleman->skills[Character::kFirearmRifleSkill], 1);
  // Another class the same turn rises on its own.
  rifleman->weapons[1] = MakeWeapon(kWeaponBayonet);
  rifleman->currentWeapon = 1;
  GWSeedRand(seed);
  Character::TryImproveSkill(rifleman.get());
  EXPECT_EQ(rifleman->skills[Character::kMartialArtsSkill], 1);

  // 99 stays, whatever the roll; a skill of 100 never wins a roll.
  auto master = MakeUnit(6);
  master->weapons[0] = MakeWeapon(kWeaponLeeEnfield);
  for (uint8_t start : {uint8_t(99), uint8_t(100)}) {
    master->skills[Character::kFirearmRifleSkill] = start;
    master->flags = 0;
    for (int i = 0; i < 50; ++i) {
      GWSeedRand(kSeed + i);
      Character::TryImproveSkill(master.get());
    }
    EXPECT_EQ(master->skills[Character::kFirearmRifleSkill], start);
  }
  // The web raises nothing, and enemies learn nothing.
  auto spider = MakeUnit(6);
  spider->weapons[0] = MakeWeapon(kWeaponLengSpiderWeb);
  auto enemy = MakeUnit(14);
  enemy->weapons[0] = MakeWeapon(kWeaponGewehr);
  GWSeedRand(seed);
  Character::TryImproveSkill(spider.get());
  Character::TryImproveSkill(enemy.get());
  EXPECT_EQ(spider->flags, 0u);
  EXPECT_EQ(enemy->skills[Character::kFirearmRifleSkill], 0);
}

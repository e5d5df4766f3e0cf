// The battle's spell, artillery and pigeon effects on a small field with the game's effect
// dummies loaded: which dummy each spell plays where, the damage and slowing an area spell
// or a strike spreads by distance, the records of lingering effects bound to units and
// reused, and where the carrier pigeon flies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/shell/DataMounts.h"
#include "game/units/GameRules.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using GlimmerwickGfx::GWAnimationSet;
using GlimmerwickGfx::GWNode;
using GlimmerwickGfx::GWVector3;
using TurnsTest::Actor;

namespace {

// Tests the node's own flag alone, so a node under a hidden parent still counts as shown here.
bool Hidden(const GWNode* node) { return node->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN; }

// A row of ground with the effect scene every battle loads.
class EffectsField : public TurnsTest::Field {
 public:
  // Builds two equal rows of plain ground, `width` tiles long. The temporary strings last until
  // the base constructor returns, so the row pointers it is given are good just while it runs.
  explicit EffectsField(int width = 12)
      : Field({std::string(static_cast<size_t>(width), '.').c_str(), std::string(static_cast<size_t>(width), '.').c_str()}) {
    // The root is set before the folders are mounted and the effect scene is loaded, because the
    // scene is found by its bare file name.
    GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
    MountDataFolders();
    // The result is kept because gtest's ASSERT macros cannot be used in a constructor; a test
    // using this field asserts `loaded` before it looks for dummies.
    loaded = GlimmerwickGfx::AssetFileChunkFile::LoadAsset(nullptr, "Effects.gfxMob", &level->loader);
    GameRules::Reset();
  }
  // The file system is one instance shared by the whole test program, so it is dropped here to
  // keep this field's root and mounts out of the next test.
  ~EffectsField() { GlimmerwickFramework::GWFileSystem::DeleteInstance(); }

  // Gives the level's own dummy. A lingering effect plays on a copy of such a dummy, so its node
  // has to be taken from its record instead.
  GWNode* Dummy(const char* name) {
    return GWNode::AsNode(level->loader.FindAsset(GlimmerwickGfx::GW_TYPE_DUMMY, name));
  }
  // An enemy whose model stands `tiles` tiles east of the point.
  Actor* EnemyAt(const float point[3], float tiles, int x) {
    Actor* e = Add(14, x, 1);
    // Moves just the model; the unit's tile stays at column `x` of row 1. The area tests expect
    // distances measured from the model, so 1.5 tiles means 72 units east of the point whatever
    // the column.
    GWNode::SetPosition(e->rootModel, point[0] + 48.0f * tiles, point[1], point[2]);
    // No frame runs between placing the unit and the strike, so the world matrix has to be brought
    // up to date by hand.
    e->rootModel->UpdateWorldTransform(nullptr);
    return e;
  }
  // Finds the record now bound to the unit. A freed record stays in its list with a null unit, so
  // the length of the list does not tell who still carries the effect.
  const LingeringEffect* RecordOf(int kind, const Character* unit) {
    for (const LingeringEffect& e : level->lingeringEffects[kind])
      if (e.unit == unit) return &e;
    return nullptr;
  }
  // Compares the world position, so the check also holds for a node that hangs under a moved
  // parent.
  static void ExpectAt(const GWNode* node, const float p[3]) {
    const GWVector3 at = node->worldMatrix.GetTranslation();
    EXPECT_FLOAT_EQ(at.x, p[0]);
    EXPECT_FLOAT_EQ(at.y, p[1]);
    EXPECT_FLOAT_EQ(at.z, p[2]);
  }

  bool loaded = false;
};

// `range` is the reach of the area in tiles. The caller owns the weapon and deletes it at the end
// of the test.
Weapon* Spell(WeaponTypeId type, uint8_t range, uint8_t incapacitate = 0) {
  Weapon* w = UnitsTest::MakeWeapon(type);
  w->RangeEffect = range;
  w->Incapacitate = incapacitate;
  return w;
}

}  // namespace

TEST(LevelEffects, EachSpellPlaysItsOwnDummyWhereItIsCastAndWhereItStrikes) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  // Three different coordinates, none of them zero, so a swapped or dropped axis would show.
  const float p[3] = {100.0f, -50.0f, 3.0f};
  const struct {
    int32_t type;
    const char* cast;
  } casts[] = {{17, "spell_bane"},   {18, "spell_heat"},   {19, "spell_polyp"}, {20, "spell_venom"},
               {21, "spell_wracka"}, {22, "spell_wrackh"}, {1, "spell_grasp"},  {25, "spell_grasp"}};
  for (const auto& c : casts) {
    GWNode* dummy = f.Dummy(c.cast);
    ASSERT_NE(dummy, nullptr) << c.cast;
    // Hidden first, so that finding it shown proves this cast revealed it. That matters for type
    // 25, whose dummy the row for type 1 has already shown.
    GWNode::SetFlagsRecursive(dummy, GlimmerwickGfx::GW_NODE_HIDDEN);
    f.level->StartSpellCastEffect(c.type, p);
    EXPECT_EQ(f.level->currentEffectNode, dummy) << c.type;
    EXPECT_FALSE(Hidden(dummy)) << c.type;
    EffectsField::ExpectAt(dummy, p);
  }

  // One-shot hits: the bane and, for anything without a row of its own, the grasp.
  Actor* target = f.Add(14, 2, 0);
  Weapon* bane = Spell(kWeaponBaneOfNyogth, 1);
  Weapon* rifle = Spell(kWeaponLeeEnfield, 1);
  // The casts give the braced list a single element type, which the loop needs to deduce it. The
  // null weapon is a case of its own: it falls back to the grasp just as the rifle does.
  for (const Weapon* w : {static_cast<const Weapon*>(bane), static_cast<const Weapon*>(rifle), static_cast<const Weapon*>(nullptr)}) {
    f.level->StartSpellHitEffect(w, 5, target, p);
    const char* expected = w == bane ? "spell_bane_effect" : "spell_grasp_effect";
    ASSERT_NE(f.level->currentEffectNode, nullptr);
    EXPECT_STREQ(f.level->currentEffectNode->GetName(), expected);
    EffectsField::ExpectAt(f.level->currentEffectNode, p);
  }
  EXPECT_TRUE(f.level->scene.IsRegistered(f.Dummy("spell_bane_effect")));
  // One-shot hits leave no record behind, so there is nothing to free at a unit's turn start.
  for (const auto& list : f.level->lingeringEffects) EXPECT_TRUE(list.empty());
  EXPECT_EQ(target->HP, 20);  // the caller takes the target's own damage
  delete bane;
  delete rifle;
}

// An area hit falls off in a straight line: damage x (1 - distance / range), cut to a whole
// number. With 10 damage and range 2, a unit 1.5 tiles away loses 10 x 0.25 = 2.5, cut to 2, and
// ends at 18. A unit exactly on the edge is still inside and takes DamageMin.
TEST(LevelEffects, AreaVenomHurtsTheEnemiesAroundItsTargetByDistance) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  Actor* target = f.Add(14, 0, 0);
  const float* p = target->tile->position;
  Actor* near = f.EnemyAt(p, 1.5f, 1);     // trunc(0.25 x 10)
  Actor* edge = f.EnemyAt(p, 2.0f, 2);     // 0, raised to DamageMin
  Actor* beyond = f.EnemyAt(p, 2.1f, 3);   // outside
  Actor* down = f.EnemyAt(p, 1.0f, 4);     // already down: still hurt (not below 0)
  down->HP = 0;
  Actor* friendly = f.Add(1, 5, 0);        // squad members are not in the area's list
  GWNode::SetPosition(friendly->rootModel, p[0] + 24.0f, p[1], p[2]);
  friendly->rootModel->UpdateWorldTransform(nullptr);
  Weapon* venom = Spell(kWeaponVenomOfIlluyanka, 2);

  f.level->StartSpellHitEffect(venom, 10, target, p);
  EXPECT_EQ(near->HP, 18);
  EXPECT_EQ(edge->HP, 20 - GameRules::DamageMin);
  EXPECT_EQ(beyond->HP, 20);
  EXPECT_EQ(down->HP, 0);
  EXPECT_EQ(friendly->HP, 20);
  // The target stands at the centre but is left out of the spread, so its damage is not taken
  // twice when the caller applies it.
  EXPECT_EQ(target->HP, 20);
  // Only the target carries the venom.
  ASSERT_EQ(f.level->lingeringEffects[Level::kLingerVenom].size(), 1u);
  EXPECT_EQ(f.level->lingeringEffects[Level::kLingerVenom][0].unit, target);
  EXPECT_EQ(f.level->lingeringEffects[Level::kLingerVenom][0].weaponType, kWeaponVenomOfIlluyanka);

  // A strike that dealt nothing spreads nothing.
  near->HP = 20;
  // With no damage to spread the area is skipped altogether, so the DamageMin floor does not apply
  // either.
  f.level->StartSpellHitEffect(venom, 0, target, p);
  EXPECT_EQ(near->HP, 20);
  delete venom;
}

// The slowing uses the same fall-off as area damage, but on action points. With Incapacitate 4 and
// range 2, one tile away costs 4 x 0.5 = 2 of the 10 points. Unlike the venom, it passes over
// downed units.
TEST(LevelEffects, AnAreaSlowingSpellCostsTheLivingEnemiesAroundItsTargetActionPoints) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  Actor* caster = f.Add(1, 0, 0);
  Actor* target = f.Add(14, 3, 0);
  target->attacker = caster;
  // The caster holds this weapon, so unlike those made by Spell it is not deleted at the end of
  // the test.
  Weapon* held = TurnsTest::Give(caster, 0, kWeaponWrackOfAges, 6);
  held->Incapacitate = 4;
  held->RangeEffect = 2;
  const float* p = target->tile->position;
  Actor* near = f.EnemyAt(p, 1.0f, 1);
  Actor* far = f.EnemyAt(p, 1.5f, 2);  // trunc(0.25 x 4) = 1
  Actor* down = f.EnemyAt(p, 0.5f, 4);
  down->HP = 0;

  // For this spell the second argument carries action points, not damage, which is why the HP of
  // `near` stays at 20 below.
  f.level->StartSpellHitEffect(held, held->Incapacitate, target, p);
  EXPECT_EQ(near->apPenalty, 2);
  EXPECT_EQ(near->AP, 8);
  EXPECT_EQ(far->apPenalty, 1);
  EXPECT_EQ(far->AP, 9);
  EXPECT_EQ(down->apPenalty, 0);
  EXPECT_EQ(target->apPenalty, 0);  // the caller slows the target itself
  EXPECT_EQ(target->AP, 10);
  EXPECT_EQ(near->HP, 20);
  // Every living enemy in the area carries the wrack; the downed one does not.
  EXPECT_EQ(f.level->lingeringEffects[Level::kLingerWracka].size(), 3u);
  EXPECT_NE(f.RecordOf(Level::kLingerWracka, target), nullptr);
  EXPECT_NE(f.RecordOf(Level::kLingerWracka, near), nullptr);
  EXPECT_EQ(f.RecordOf(Level::kLingerWracka, down), nullptr);
}

// Strike damage also falls off with distance: 12 x (1 - 1.5 / 3) = 6 takes `near` from 20 to 14.
// The radius itself is outside, so `rim` at exactly 3 tiles loses nothing, where an area spell
// would still deal DamageMin on its edge.
TEST(LevelEffects, AnArtilleryStrikeHurtsTheOtherLivingEnemiesNearerThanItsRadius) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  Actor* target = f.Add(14, 0, 0);
  const float* p = target->tile->position;
  Actor* near = f.EnemyAt(p, 1.5f, 1);
  Actor* rim = f.EnemyAt(p, 3.0f, 2);
  // Moved to 10 units from the burst, well inside the radius, so its untouched HP shows that the
  // strike passes over squad members.
  Actor* squad = f.Add(1, 3, 0);
  GWNode::SetPosition(squad->rootModel, p[0] + 10.0f, p[1], p[2]);
  squad->rootModel->UpdateWorldTransform(nullptr);

  f.level->ArtilleryStrike(target, 3, 12, p);
  EXPECT_EQ(near->HP, 14);
  EXPECT_EQ(rim->HP, 20);
  EXPECT_EQ(target->HP, 20);
  EXPECT_EQ(squad->HP, 20);
  EffectsField::ExpectAt(f.Dummy("Artillery"), p);

  // A miss lands harmlessly where it is told to, with the other dummy.
  const float beside[3] = {p[0] + 48.0f, p[1], p[2]};
  // Zero damage marks a miss. This point is half a tile from `near`, so a burst that still did
  // harm would show in its HP.
  f.level->ArtilleryStrike(target, 3, 0, beside);
  EXPECT_EQ(near->HP, 14);
  EffectsField::ExpectAt(f.Dummy("Artillery_miss"), beside);
  EffectsField::ExpectAt(f.Dummy("Artillery"), p);
  EXPECT_EQ(f.level->currentEffectNode, nullptr);  // strikes are not the current effect
}

TEST(LevelEffects, ALingeringEffectIsBoundOnceAUnitAndItsFreedRecordServesTheNext) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  // The level's own sets, fetched to prove that the record below plays copies of them and leaves
  // these unbound.
  auto* on = static_cast<GWAnimationSet*>(f.level->loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_ANIMATION_SET, "wrackh_anim_on"));
  auto* off = static_cast<GWAnimationSet*>(f.level->loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_ANIMATION_SET, "wrackh_anim_off"));
  ASSERT_NE(on, nullptr);
  ASSERT_NE(off, nullptr);
  Actor* a = f.Add(14, 1, 0);
  Actor* b = f.Add(14, 4, 1);
  Weapon* hate = Spell(kWeaponWrackOfHate, 1);
  auto& list = f.level->lingeringEffects[Level::kLingerWrackh];

  f.level->StartSpellHitEffect(hate, 3, a, a->tile->position);
  f.level->StartSpellHitEffect(hate, 3, a, a->tile->position);  // carries it already
  ASSERT_EQ(list.size(), 1u);
  // Copied by value, so the node and animation pointers can still be compared after the list
  // changes. Its `unit` goes out of date once the record is freed, so that is read from the list.
  const LingeringEffect first = list[0];
  ASSERT_NE(first.node, nullptr);
  EXPECT_NE(first.node, f.Dummy("wrackh_effect"));  // a copy of the level's dummy
  EXPECT_STREQ(first.node->GetName(), "wrackh_effect");
  EXPECT_TRUE(f.level->scene.IsRegistered(first.node));
  ASSERT_NE(first.onAnimation, nullptr);
  ASSERT_NE(first.offAnimation, nullptr);
  EXPECT_NE(first.onAnimation, on);
  EXPECT_NE(first.offAnimation, off);
  // The serial counts plays. It is 1 after two hits, so the second hit did not restart the
  // animation.
  EXPECT_EQ(first.onAnimation->playSerial, 1u);
  EXPECT_EQ(first.offAnimation->playSerial, 0u);
  // The copy's set drives the copy's own aura, not the level's.
  EXPECT_EQ(first.onAnimation->boundCount, 1u);
  EXPECT_EQ(on->boundCount, 0u);
  EXPECT_FALSE(Hidden(first.node));
  EffectsField::ExpectAt(first.node, a->tile->position);

  f.level->ClearSpellEffects(b);  // nothing of b's
  EXPECT_EQ(list[0].unit, a);
  // Clearing frees the record without removing it: the unit becomes null, the node is hidden and
  // the off animation plays once. The next unit struck can then take over the same copy.
  f.level->ClearSpellEffects(a);
  EXPECT_EQ(list[0].unit, nullptr);
  EXPECT_TRUE(Hidden(first.node));
  EXPECT_EQ(first.offAnimation->playSerial, 1u);

  // The freed record is bound to `b`: the list stays at one entry, the node is the same and the on
  // animation plays a second time.
  f.level->StartSpellHitEffect(hate, 3, b, b->tile->position);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].node, first.node);
  EXPECT_EQ(list[0].unit, b);
  EXPECT_FALSE(Hidden(first.node));
  EXPECT_EQ(first.onAnimation->playSerial, 2u);
  EffectsField::ExpectAt(first.node, b->tile->position);

  // A second unit while the record is taken gets a copy of its own.
  f.level->StartSpellHitEffect(hate, 3, a, a->tile->position);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_NE(list[1].node, list[0].node);
  delete hate;
}

TEST(LevelEffects, AUnitLetsGoOfItsLingeringEffectsAtItsTurnStartAndWhenItGoesDown) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  Weapon* venom = Spell(kWeaponVenomOfIlluyanka, 1);
  Weapon* web = Spell(kWeaponLengSpiderWeb, 1);
  Actor* enemy = f.Add(14, 1, 0);
  Actor* squad = f.Add(1, 3, 0);
  for (Actor* u : {enemy, squad}) {
    f.level->StartSpellHitEffect(venom, 1, u, u->tile->position);
    f.level->StartSpellHitEffect(web, 0, u, u->tile->position);
  }
  // The start of the enemy's turn frees the records of that unit alone; the squad member's venom
  // is checked afterwards to show it is still bound.
  Character::RefillAP(enemy);
  EXPECT_EQ(f.RecordOf(Level::kLingerVenom, enemy), nullptr);
  EXPECT_EQ(f.RecordOf(Level::kLingerLeng, enemy), nullptr);
  EXPECT_NE(f.RecordOf(Level::kLingerVenom, squad), nullptr);
  // Reaching 0 HP frees the records at once, without waiting for the unit's next turn.
  Character::SetHP(squad, 0, true);
  EXPECT_TRUE(squad->flags & Character::kFlagIncapacitated);
  EXPECT_EQ(f.RecordOf(Level::kLingerVenom, squad), nullptr);
  EXPECT_EQ(f.RecordOf(Level::kLingerLeng, squad), nullptr);
  delete venom;
  delete web;
}

TEST(LevelEffects, TheHealingItemPlaysTheGraspAtItsUserAndItsTarget) {
  EffectsField f;
  ASSERT_TRUE(f.loaded);
  Actor* user = f.Add(1, 0, 0);
  Actor* target = f.Add(2, 5, 0);
  target->HP = 5;
  user->skills[Character::kVulmothMythosSkill] = 90;
  Equipment* item = UnitsTest::MakeItem(9, 1, 2, 3, 4);
  item->APCost = 1;
  user->equipment[0] = item;
  // Both dummies are hidden beforehand, so the checks below show that using the item revealed
  // them.
  for (const char* name : {"spell_grasp", "spell_grasp_effect"})
    GWNode::SetFlagsRecursive(f.Dummy(name), GlimmerwickGfx::GW_NODE_HIDDEN);
  Character::UseEquipment(user, item, target);
  EXPECT_EQ(target->HP, 9);
  EXPECT_FALSE(Hidden(f.Dummy("spell_grasp")));
  EffectsField::ExpectAt(f.Dummy("spell_grasp"), user->tile->position);
  EXPECT_FALSE(Hidden(f.Dummy("spell_grasp_effect")));
  EffectsField::ExpectAt(f.Dummy("spell_grasp_effect"), target->tile->position);
}

// The pigeon heads for the farther end of its unit's row, then 1000 units beyond it and 300 up. In
// 20 columns, column 9 has ten tiles to its east and nine to its west, so it flies east; column 10
// is the mirror case and flies west.
TEST(LevelEffects, TheCarrierPigeonFliesOutOverTheFarSideOfTheFieldFromItsUnit) {
  EffectsField f(20);
  ASSERT_TRUE(f.loaded);
  GWNode* dummy = GWNode::AsNode(f.level->loader.CreateAsset("PigeonDummy", GlimmerwickGfx::GW_TYPE_DUMMY, false, nullptr));
  // The test takes a reference of its own, so the dummy outlives its time in the scene and is let
  // go by the Release at the end.
  dummy->AddRef();
  f.level->pigeonDummy = dummy;
  GWNode::SetFlagsRecursive(dummy, GlimmerwickGfx::GW_NODE_HIDDEN);
  const struct {
    int column;
    int edge;
    float dx;
    float axisY;  // where the pigeon's x axis points: +y east (+90 degrees), -y west
  } cases[] = {{3, 19, 1000.0f, 0.5f}, {10, 0, -1000.0f, -0.5f}, {9, 19, 1000.0f, 0.5f}};
  for (const auto& c : cases) {
    Actor* unit = f.Add(1, c.column, 1);
    f.level->ReleasePigeon(unit);
    const LevelTile* edge = f.Tile(c.edge, 1);
    EXPECT_FLOAT_EQ(f.level->pigeonDestination.x, edge->position[0] + c.dx) << c.column;
    EXPECT_FLOAT_EQ(f.level->pigeonDestination.y, edge->position[1]) << c.column;
    EXPECT_FLOAT_EQ(f.level->pigeonDestination.z, edge->position[2] + 300.0f) << c.column;
    EXPECT_NEAR(dummy->localMatrix.m[0], 0.0f, 1e-6f);
    // The sign gives the heading. The length of 0.5 comes from the pigeon being shown at half
    // size.
    EXPECT_NEAR(dummy->localMatrix.m[1], c.axisY, 1e-6f) << c.column;
    EXPECT_FALSE(Hidden(dummy));
    EXPECT_TRUE(f.level->scene.IsRegistered(dummy));
    EffectsField::ExpectAt(dummy, unit->tile->position);  // no hand bone: from the unit
    EffectsField::ExpectAt(f.Dummy("pigeon_feathers"), unit->tile->position);

    // A pigeon in flight is not sent again.
    Actor* other = f.Add(1, 19 - c.column, 0);
    f.level->ReleasePigeon(other);
    EXPECT_FLOAT_EQ(f.level->pigeonDestination.x, edge->position[0] + c.dx);
    // Hiding the pigeon ends its flight, without which the next case could not send it.
    f.level->HidePigeon();
    EXPECT_TRUE(Hidden(dummy));
    EXPECT_FALSE(f.level->scene.IsRegistered(dummy));
    f.level->RemoveCharacter(unit);
    f.level->RemoveCharacter(other);
  }
  // Cleared before the release, so the level is not left pointing at a node the test has given up
  // when the field is torn down.
  f.level->pigeonDummy = nullptr;
  GlimmerwickGfx::GWRef::Release(dummy);
}

TEST(LevelEffects, EffectsTheLevelLacksAreLeftOut) {
  // The plain field mounts no data folders, so the effect lookups find nothing and the calls below
  // must cope with missing dummies.
  TurnsTest::Field f({"...."});  // no effect scene loaded
  Actor* target = f.Add(14, 0, 0);
  Actor* near = f.Add(14, 1, 0);
  Weapon* venom = Spell(kWeaponVenomOfIlluyanka, 2);
  f.level->StartSpellCastEffect(20, target->tile->position);
  f.level->StartSpellHitEffect(venom, 10, target, target->tile->position);
  f.level->ArtilleryStrike(target, 3, 12, target->tile->position);
  f.level->ReleasePigeon(target);
  f.level->HidePigeon();
  f.level->PlayBossEffect(target->tile->position);
  EXPECT_EQ(f.level->currentEffectNode, nullptr);
  for (const auto& list : f.level->lingeringEffects) EXPECT_TRUE(list.empty());
  // The damage still lands: only the show is missing.
  EXPECT_LT(near->HP, 20);
  delete venom;
}

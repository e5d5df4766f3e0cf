// The unit classes as the factory makes them from the sample data: every class by its
// display name, with its type from the table, a clip from the data for every state it
// plays in battle, own copies of the own clips, and its effects on its bones.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWParticleSystem.h"
#include "game/units/CreatureClasses.h"
#include "game/units/EnemyClasses.h"
#include "game/units/SquadClasses.h"
#include "game/units/UnitClasses.h"
#include "game/units/Weapon.h"
#include "tests/battle/BattleFixtures.h"

using namespace Vulmoth;
using namespace GlimmerwickGfx;

namespace {

class ClassesInBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.loaded);
    level = BattleTest::GridLevel(8, 6);
  }
  void TearDown() override { level.reset(); }
  LevelTile* Tile(int i) { return &level->tiles[i]; }

  BattleTest::SampleApp data;
  std::unique_ptr<Level> level;
};

bool Bound(GWParticleSystemPlugin::GWPluginHolder* holder) {
  for (GWEffectTableEntry* e = holder->GetTable(); e->systemName; ++e)
    if (!e->system) return false;
  return true;
}

}  // namespace

TEST_F(ClassesInBattle, EveryTypePlaysEachOfItsStatesWithAClipOfTheData) {
  const UnitTypeRow* rows = UnitTypeRows();
  for (uint32_t i = 0; i < kUnitTypeCount; ++i) {
    const UnitTypeRow& row = rows[i];
    SCOPED_TRACE(row.displayName);
    Character* unit = level->SpawnCharacter(Tile(static_cast<int>(i)), row.displayName);
    ASSERT_NE(unit, nullptr);
    std::unique_ptr<Character> fresh(MakeUnitOfClass(row));
    EXPECT_EQ(typeid(*unit), typeid(*fresh)) << "the class of " << row.className;
    EXPECT_EQ(unit->unitTypeId, static_cast<int32_t>(row.type));

    const std::string name = row.displayName;
    const bool squad = row.type <= 13;
    // States every unit plays in a battle, and those of a walker and of the squad.
    std::set<int32_t> states{kAnimIdle, kAnimHit, kAnimFlinch, kAnimPause, kAnimDeath};
    if (name != "Tentacle") states.insert(kAnimWalk);
    if (name != "Tentacle" && name != "Flying Polyp") states.insert(kAnimCover);
    if (squad) states.insert({kAnimKnockedOut, kAnimRevive});
    for (int32_t state : states) {
      unit->PlayAnimation(0, state, 1.0f, false, true, 1.0f);
      EXPECT_NE(unit->currentAnimationSet, nullptr) << "state " << state;
    }
    // An attack with each of its weapons.
    for (uint8_t slot = 0; slot < 2; ++slot) {
      if (!unit->weapons[slot]) continue;
      unit->SelectWeaponSlot(slot, false);
      unit->PlayAnimation(0, kAnimAttack, 1.0f, false, true, 1.0f);
      EXPECT_NE(unit->currentAnimationSet, nullptr) << unit->weapons[slot]->GetName();
    }
    // An idle of its own: never the prototype's set.
    Character* prototype = level->unitPrototypes[row.type - 1];
    unit->SelectWeaponSlot(prototype->currentWeapon, false);
    unit->PlayAnimation(0, kAnimIdle, 1.0f, true, true, 1.0f);
    ASSERT_NE(unit->currentAnimationSet, nullptr);
    prototype->PlayAnimation(0, kAnimIdle, 1.0f, true, true, 1.0f);
    EXPECT_NE(unit->currentAnimationSet, prototype->currentAnimationSet);
    EXPECT_STREQ(unit->currentAnimationSet->GetName(), prototype->currentAnimationSet->GetName());
  }
}

TEST_F(ClassesInBattle, EffectsOfTheirOwnOnTheirBones) {
  auto* vulmothid = dynamic_cast<VulmothId*>(level->SpawnCharacter(Tile(0), "Vulmothid"));
  auto* zom = dynamic_cast<VulmothIdZom*>(level->SpawnCharacter(Tile(1), "VulmothidZom"));
  auto* young = dynamic_cast<DarkYoung*>(level->SpawnCharacter(Tile(2), "Dark Young"));
  auto* young2 = dynamic_cast<DarkYoung2*>(level->SpawnCharacter(Tile(3), "Dark Young 2"));
  auto* spider = dynamic_cast<LengSpiderLv1*>(level->SpawnCharacter(Tile(4), "Leng Spider Lv 1"));
  auto* zombie = dynamic_cast<ZombieSoldierLv1*>(level->SpawnCharacter(Tile(5), "Zombie Soldier Lv3"));
  auto* polyp = dynamic_cast<Polyp*>(level->SpawnCharacter(Tile(6), "Flying Polyp"));
  ASSERT_TRUE(vulmothid && zom && young && young2 && spider && zombie && polyp);
  // The glow of the Vulmothid plays from its spawn on; its zombie kind's stays dark.
  EXPECT_TRUE(Bound(&vulmothid->glow));
  EXPECT_FALSE(Bound(&zom->glow));
  EXPECT_TRUE(Bound(&young2->glow));
  EXPECT_TRUE(Bound(&polyp->perpetual));
  // The dark young bleeds with the big blood, the zombie with the small one on its head.
  EXPECT_TRUE(Bound(&young->bigBlood));
  EXPECT_FALSE(Bound(&young->bloodEffect));
  ASSERT_NE(young->GetBloodEffectSystem(), nullptr);
  EXPECT_STREQ(young->GetBloodEffectSystem()->GetName(), "blood_big");
  EXPECT_TRUE(Bound(&zombie->bloodEffect));
  EXPECT_STREQ(zombie->GetBloodEffectSystem()->parent->GetName(), "BONE_head");
  // Death dust of their own kinds.
  EXPECT_TRUE(Bound(&spider->spiderDust));
  EXPECT_FALSE(Bound(&spider->deathDust));
  EXPECT_STREQ(spider->GetDeathDustSystem()->GetName(), "dust_spider");
  EXPECT_TRUE(Bound(&vulmothid->vulmothidDust));
  EXPECT_TRUE(Bound(&young->darkYoungDust));
  EXPECT_TRUE(Bound(&polyp->polypDust));
  // The spider shows no weapon whichever slot it takes.
  spider->SelectWeaponSlot(1, false);
  for (Weapon* w : spider->weapons) {
    if (!w || !w->model) continue;
    EXPECT_TRUE(w->model->nodeFlags & GW_NODE_HIDDEN) << w->GetName();
  }
}

// Levels 6 and 9 of the sample data loaded without a window: what their files set up for
// the battle's events (spawners, the spawn message, the guest of the first objective's
// scene), level 6's rock fall and door shutting as its second objective begins and opening
// when it is done, level 9's buttons switched off one by one, objectives that change no
// scenery, and the boss level's glow, also in a resumed battle.
#include <gtest/gtest.h>

#include <memory>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "tests/battle/LevelFixtures.h"
#include "tests/units/UnitsFixtures.h"

using namespace Vulmoth;
using GlimmerwickGfx::GWAnimationSet;
using GlimmerwickGfx::GWNode;

namespace {

class SetPieces : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.loaded); }
  std::unique_ptr<Level> Load(uint32_t id, const char* file) {
    std::unique_ptr<Level> level = data.Load(id, file);
    EXPECT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded) << file;
    return level;
  }
  static Objective* ObjectiveOf(Level& level, uint32_t index) {
    for (auto* n = level.objectives.head; n; n = n->next)
      if (static_cast<Objective*>(n->element)->index == index) return static_cast<Objective*>(n->element);
    return nullptr;
  }
  static GWNode* Model(Level& level, const char* name) {
    return GWNode::AsNode(level.loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, name));
  }
  static GWAnimationSet* Set(Level& level, const char* name) {
    return static_cast<GWAnimationSet*>(level.loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_ANIMATION_SET, name));
  }
  // The scene's animations evaluated `ms` after the Level clock's time.
  static void Advance(Level& level, uint32_t ms) {
    GlimmerwickGfx::GWFrameClock clock;
    clock.now = level.frameClock.now + ms;
    level.scene.Update(&clock);
  }
  static float Height(const GWNode* node) { return node->localMatrix.m[14]; }

  LevelTest::LevelData data;
};

}  // namespace

TEST_F(SetPieces, LevelSixSetsUpItsSpawnersItsMessageAndItsGuest) {
  std::unique_ptr<Level> level = Load(6, "LevelBuryingTheDead.json");
  const AISpawner* zombies = level->grid.GetTile(15, 2)->spawner;
  ASSERT_NE(zombies, nullptr);
  EXPECT_EQ(zombies->unitType, 26);
  EXPECT_EQ(zombies->triggerTile, level->grid.GetTile(11, 4));
  EXPECT_EQ(zombies->radius, 6);
  EXPECT_EQ(zombies->enabled, 0);
  const AISpawner* officer = level->grid.GetTile(2, 9)->spawner;
  ASSERT_NE(officer, nullptr);
  ASSERT_NE(officer->events[0], nullptr);
  const AISpawnEvent* message = officer->events[0];
  EXPECT_TRUE(message->cutScene.HasSteps());
  EXPECT_EQ(message->cutScene.spawnTile, level->grid.GetTile(2, 9));
  EXPECT_EQ(message->unitTypes[0], 20u);
  // The set-up's spawner turn counted once towards the officer: he comes after turn one.
  EXPECT_EQ(officer->counter, 1);
  EXPECT_EQ(level->enemies.count, 0u);
  level->UpdateSpawners();
  EXPECT_EQ(level->enemies.count, 1u);
  EXPECT_EQ(level->runningCutScene, &officer->events[0]->cutScene);

  const Objective* first = ObjectiveOf(*level, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->cutScene.guestType, 25);
  EXPECT_EQ(first->cutScene.startTile, level->grid.GetTile(15, 6));
  EXPECT_EQ(first->cutScene.arrivalTile, level->grid.GetTile(14, 7));
  EXPECT_EQ(first->cutScene.exitTile, level->grid.GetTile(15, 6));
  EXPECT_EQ(level->currentObjective, first);
}

TEST_F(SetPieces, LevelSixsDoorShutsAsItsSecondObjectiveBeginsAndOpensWhenItIsDone) {
  std::unique_ptr<Level> level = Load(6, "LevelBuryingTheDead.json");
  GWNode* door = Model(*level, "door");
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(level->scene.IsRegistered(door));
  Advance(*level, 0);
  EXPECT_NEAR(Height(door), 84.0f, 1e-3);  // open
  Objective* first = ObjectiveOf(*level, 1);
  Objective* second = ObjectiveOf(*level, 2);
  ASSERT_EQ(level->currentObjective, first);
  EXPECT_EQ(level->runningCutScene, nullptr);

  level->SetCurrentObjective(second);
  ASSERT_EQ(level->runningCutScene, &level->cameraAnimation);
  EXPECT_EQ(level->cameraAnimation.animatedNode, door);
  EXPECT_EQ(level->cameraAnimation.animationSet, Set(*level, "door_shuts"));
  // The rock fall's systems are bound under the level's dummy.
  const auto* rocks = level->rockfallEffect.GetTable();
  ASSERT_NE(rocks->system, nullptr);
  EXPECT_EQ(rocks->system->parent, level->loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_DUMMY, "L3_rockfall"));

  level->frameClock.now = 2000;
  level->battleActive = 0;
  level->cameraAnimation.Update(level->frameClock);
  EXPECT_EQ(level->cameraAnimation.played, 1);
  Advance(*level, 700);
  EXPECT_LT(Height(door), 84.0f);
  EXPECT_GT(Height(door), 28.0f);
  EXPECT_EQ(level->cameraAnimation.finished, 0);
  Advance(*level, 1600);
  EXPECT_NEAR(Height(door), 28.0f, 1e-3);  // shut
  EXPECT_EQ(level->cameraAnimation.finished, 1);
  EXPECT_EQ(level->battleActive, 1);

  level->frameClock.now = 5000;
  level->OnObjectiveComplete(second);
  Advance(*level, 1600);
  EXPECT_NEAR(Height(door), 84.0f, 1e-3);  // open again
  EXPECT_EQ(Set(*level, "door_opens")->listener, nullptr);
}

TEST_F(SetPieces, LevelNinesButtonsSwitchOffInTheOrderTheirObjectivesAreDone) {
  std::unique_ptr<Level> level = Load(9, "LevelChessWithTheDead.json");
  const char* sets[] = {"L6button01_off", "L6button02_off", "L6button03_off", "L6button04_off"};
  const char* models[] = {"L6_button01A", "L6_button02A", "L6_button03A", "L6_button04A"};
  for (const char* m : models) ASSERT_NE(Model(*level, m), nullptr) << m;
  for (const char* s : sets) EXPECT_EQ(Set(*level, s), nullptr) << s;
  // Objective 5, and none, change nothing.
  level->OnObjectiveComplete(ObjectiveOf(*level, 5));
  level->OnObjectiveComplete(nullptr);
  for (const char* s : sets) EXPECT_EQ(Set(*level, s), nullptr) << s;
  level->frameClock.now = 100;
  for (uint32_t index : {3u, 1u, 4u, 2u}) {
    SCOPED_TRACE(index);
    level->OnObjectiveComplete(ObjectiveOf(*level, index));
    GWAnimationSet* set = Set(*level, sets[index - 1]);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->playSerial, 1u);
    Advance(*level, 1000);
    EXPECT_NEAR(Height(Model(*level, models[index - 1])), 18.0f, 1e-3);
  }
  // A resumed battle shows a switched-off button at once.
  GWNode* first = Model(*level, models[0]);
  first->GetLocalMatrixForWrite().m[14] = 26.0f;
  level->SwitchOffButton(1, true);
  Advance(*level, 1);
  EXPECT_NEAR(Height(first), 18.0f, 1e-3);
}

TEST_F(SetPieces, OtherObjectivesAndLevelsChangeNoScenery) {
  std::unique_ptr<Level> level = Load(6, "LevelBuryingTheDead.json");
  GWNode* door = Model(*level, "door");
  Objective* first = ObjectiveOf(*level, 1);
  Objective* third = ObjectiveOf(*level, 3);
  level->OnObjectiveStart(third);
  level->OnObjectiveComplete(first);
  level->OnObjectiveComplete(third);
  level->OnObjectiveStart(nullptr);
  EXPECT_EQ(level->runningCutScene, nullptr);
  EXPECT_EQ(level->rockfallEffect.GetTable()->system, nullptr);
  Advance(*level, 2000);
  EXPECT_NEAR(Height(door), 84.0f, 1e-3);

  // Level 2 has no set pieces for its second objective.
  level.reset();
  std::unique_ptr<Level> two = Load(2, "LevelTheBattleOfPuddingLane.json");
  two->OnObjectiveStart(ObjectiveOf(*two, 2));
  EXPECT_EQ(two->runningCutScene, nullptr);
  EXPECT_EQ(two->rockfallEffect.GetTable()->system, nullptr);
}

TEST_F(SetPieces, TheBossLevelPlaysItsEffectWhereTheBossRises) {
  data.Write("LevelNotDeadButDreaming.json", R"({
    "Level Gfx": {"Item 0": "level_burying_scene"},
    "Level Info": {"Land Mesh": "L6_land", "Level Binary": "LevelBuryingTheDead.bin"},
    "Objective 1": {"Player 1": "Anyone"}})");
  std::unique_ptr<Level> level = Load(12, "LevelNotDeadButDreaming.json");
  GWNode* glow = GWNode::AsNode(level->loader.FindNamedAsset(GlimmerwickGfx::GW_TYPE_DUMMY, "boss_effect"));
  ASSERT_NE(glow, nullptr);
  const float* at = level->grid.GetTile(11, 8)->position;
  const GlimmerwickGfx::GWVector3 p = glow->worldMatrix.GetTranslation();
  EXPECT_FLOAT_EQ(p.x, at[0]);
  EXPECT_FLOAT_EQ(p.y, at[1]);
  EXPECT_FLOAT_EQ(p.z, at[2]);
  EXPECT_NE(level->bossEffect.GetTable()->system, nullptr);

  // A resumed battle skips the mission's set-up: the glow comes back once its record is
  // read, and only on the boss's level.
  level.reset();
  data.app->pendingLoad = 1;
  for (const uint32_t id : {12u, 6u}) {
    SCOPED_TRACE(id);
    std::unique_ptr<Level> resumed = Load(id, "LevelNotDeadButDreaming.json");
    EXPECT_EQ(resumed->bossEffect.GetTable()->system, nullptr);
    resumed->RefreshAfterLoad();
    EXPECT_EQ(resumed->bossEffect.GetTable()->system != nullptr, id == 12);
  }
  data.app->pendingLoad = 0;
}

// A resumed battle shows the scenery its mission had come to: level 9's buttons of the
// objectives already done are off at once, the others untouched. The resume sets up no
// mission of its own.
TEST_F(SetPieces, AResumedLevelNineShowsTheButtonsItsMissionHadSwitchedOff) {
  std::string record;
  {
    std::unique_ptr<Level> saved = Load(9, "LevelChessWithTheDead.json");
    ObjectiveOf(*saved, 2)->completed = 1;
    record = UnitsTest::Written([&](GlimmerwickFramework::GWFile& f) { saved->SaveState(&f); });
  }
  data.app->pendingLoad = 1;
  std::unique_ptr<Level> level = Load(9, "LevelChessWithTheDead.json");
  GWNode* second = Model(*level, "L6_button02A");
  ASSERT_NE(second, nullptr);
  second->GetLocalMatrixForWrite().m[14] = 26.0f;
  GlimmerwickFramework::GWFile f;
  UnitsTest::OpenBytes(f, record);
  ASSERT_TRUE(level->ReadBattleRecord(f));
  EXPECT_NE(Set(*level, "L6button02_off"), nullptr);
  for (const char* untouched : {"L6button01_off", "L6button03_off", "L6button04_off"})
    EXPECT_EQ(Set(*level, untouched), nullptr) << untouched;
  Advance(*level, 1);
  EXPECT_NEAR(Height(second), 18.0f, 1e-3);
}

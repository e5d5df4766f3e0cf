// Every level of the campaigns' table that the sample data holds loads without a window
// and sets up a mission the squad can finish: for the levels below, their grid, squad,
// enemies and objectives as their files give them, and what makes each objective
// reachable: every speaker of a dialog on the field (no guest needed), every area with a
// tile the captain can walk to, and every target on the field, or brought by a spawner
// that an earlier objective switches on or that comes by itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/GridReach.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"
#include "tests/battle/LevelFixtures.h"

using namespace Vulmoth;

namespace {

struct Expected {
  uint32_t id;
  int32_t width, height;
  std::vector<int32_t> squad;  // the unit types the level puts on the field without a roster
  uint32_t enemies;            // there from the first turn
  std::vector<uint32_t> kinds;  // of the objectives, in order
};

const Expected kLevels[] = {
    {3, 14, 10, {1, 13, 5}, 2, {Objective::kSpawnOn, Objective::kKill, Objective::kReachArea}},
    {4, 12, 10, {1}, 0, {Objective::kSpawnOn, Objective::kKill, Objective::kReachArea}},
    {5, 14, 10, {1, 13, 4}, 2, {Objective::kSpawnOn, Objective::kKill}},
    {7, 14, 10, {1, 13, 5, 3}, 2, {Objective::kReachArea, Objective::kSpawnOn, Objective::kKill}},
    {8, 14, 10, {1, 4, 3, 2}, 3, {Objective::kKill, Objective::kReachArea}},
    {10, 14, 10, {1}, 1, {Objective::kKill, Objective::kCompleteInX}},
    {11, 14, 10, {1, 13, 5, 2}, 2, {Objective::kSurvival, Objective::kKill}},
    {12, 14, 10, {1, 13, 4, 3, 2, 5}, 0, {Objective::kSpawnOn, Objective::kKill}},
    {13, 14, 10, {1, 13, 3}, 2, {Objective::kKill, Objective::kReachArea}},
    {14, 14, 10, {1, 13, 3}, 0, {Objective::kSurvival, Objective::kKill}},
    {15, 14, 10, {1, 13, 3}, 3, {Objective::kReachArea, Objective::kReachArea, Objective::kKill}},
    {16, 14, 10, {1, 13, 3}, 2, {Objective::kReachArea, Objective::kKill, Objective::kReachArea}},
    {17, 14, 10, {1, 13, 3}, 2, {Objective::kKill, Objective::kCompleteInX}},
};

template <class T>
std::vector<T*> Elements(const GlimmerwickGfx::GWList& list) {
  std::vector<T*> out;
  for (GlimmerwickGfx::GWList::Node* n = list.head; n; n = n->next) out.push_back(static_cast<T*>(n->element));
  return out;
}

bool IsAreaKind(uint32_t kind) {
  return kind == Objective::kReachArea || kind == Objective::kCompleteInX || kind == Objective::kSpawnOn ||
         kind == Objective::kSpawnOff;
}

class CampaignLevels : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.loaded); }

  // The unit types that come onto the field by themselves during the battle: spawners on
  // from the start (they count their interval) that no objective holds back.
  static std::set<uint32_t> ComingByThemselves(Level& level, const std::vector<Objective*>& objectives) {
    std::set<const LevelTile*> held;
    for (const Objective* o : objectives)
      if (o->kind == Objective::kSpawnOn) held.insert(o->spawnerTiles.begin(), o->spawnerTiles.end());
    std::set<uint32_t> types;
    for (LevelTile* tile : Elements<LevelTile>(level.spawnerTiles))
      if (tile->spawner && !held.count(tile) && (tile->spawner->enabled || tile->spawner->triggerTile))
        types.insert(static_cast<uint32_t>(tile->spawner->unitType));
    return types;
  }

  void CheckMission(Level& level, const Expected& e) {
    EXPECT_EQ(level.grid.width, e.width);
    EXPECT_EQ(level.grid.height, e.height);
    std::vector<int32_t> squad;
    for (Character* c : Elements<Character>(level.players)) squad.push_back(c->unitTypeId);
    std::vector<int32_t> want = e.squad;
    std::sort(squad.begin(), squad.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(squad, want);
    // The enemies there from the first turn: on the field, or due at the spawners' first
    // tick (on from the start, no interval to wait, not yet spawned).
    uint32_t due = 0;
    for (LevelTile* tile : Elements<LevelTile>(level.spawnerTiles)) {
      const AISpawner* s = tile->spawner;
      due += s && s->enabled && s->interval == 0 && s->counter == s->interval && s->spawned < s->maximum;
    }
    EXPECT_EQ(level.enemies.count + due, e.enemies);
    EXPECT_EQ(level.mustSurvive[0], 1u);
    Character* captain = level.FindPlayerByType(1);
    ASSERT_NE(captain, nullptr);
    ASSERT_NE(captain->tile, nullptr);

    for (const AICutSceneStep& step : level.startDialog.steps) {
      EXPECT_NE(step.textId, -1) << "a start line without its text";
      EXPECT_NE(step.speaker, nullptr) << "a start line whose speaker is not on the field";
    }
    EXPECT_GE(level.startDialog.steps.size(), 2u);

    const std::vector<Objective*> objectives = Elements<Objective>(level.objectives);
    ASSERT_EQ(objectives.size(), e.kinds.size());
    EXPECT_EQ(level.currentObjective, objectives.front());
    GridReach reach;
    reach.Flood(level.grid, captain, captain->tile->x, captain->tile->y, GridReach::kNoLimit);
    std::set<uint32_t> arriving = ComingByThemselves(level, objectives);
    for (size_t i = 0; i < objectives.size(); ++i) {
      const Objective* o = objectives[i];
      SCOPED_TRACE("objective " + std::to_string(o->index));
      EXPECT_EQ(o->kind, e.kinds[i]);
      EXPECT_EQ(o->next, i + 1 < objectives.size() ? objectives[i + 1] : nullptr);
      EXPECT_GE(o->textId, 0x10000u);
      EXPECT_FALSE(o->cutScene.steps.empty());
      for (const AICutSceneStep& step : o->cutScene.steps) {
        EXPECT_NE(step.textId, -1);
        EXPECT_NE(step.speaker, nullptr) << "its line's speaker is not on the field";
      }
      if (IsAreaKind(o->kind)) {
        ASSERT_NE(o->unitTypes[0], 0u) << "nobody is asked to reach its area";
        bool reachable = false;
        for (LevelTile* tile : Elements<LevelTile>(o->areaTiles))
          reachable = reachable || reach.CostOf(tile) != GridReach::kUnreached;
        EXPECT_TRUE(reachable) << "the captain cannot walk to its area";
      }
      if (o->kind == Objective::kSpawnOn) {
        ASSERT_FALSE(o->spawnerTiles.empty());
        for (const LevelTile* tile : o->spawnerTiles) {
          ASSERT_NE(tile->spawner, nullptr);
          EXPECT_FALSE(tile->spawner->enabled) << "held back until the objective is done";
          arriving.insert(static_cast<uint32_t>(tile->spawner->unitType));
        }
      }
      if (o->kind == Objective::kKill) {
        const bool onField = level.FindEnemyByType(static_cast<int32_t>(o->unitType)) != nullptr;
        EXPECT_TRUE(onField || arriving.count(o->unitType)) << "its target never comes";
      }
      if (o->kind == Objective::kSurvival) {
        EXPECT_GT(o->turnCount, 0);
        EXPECT_NE(level.FindCharacterByType(static_cast<int32_t>(o->unitTypes[0])), nullptr);
      }
      if (o->kind == Objective::kCompleteInX) {
        EXPECT_GE(o->turnCount, 5);
      }
    }
    for (AISpawnEvent* event : Elements<AISpawnEvent>(level.spawnEvents)) {
      EXPECT_NE(event->cutScene.spawnTile, nullptr) << "a spawn message without its spawner";
      for (const AICutSceneStep& step : event->cutScene.steps) EXPECT_NE(step.speaker, nullptr);
    }
  }

  LevelTest::LevelData data;
};

}  // namespace

TEST_F(CampaignLevels, EveryLevelTheDataHoldsLoadsAndSetsUpItsMission) {
  const int json = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Json");
  uint32_t loaded = 0;
  for (uint32_t id = 1; id <= 17; ++id) {
    const std::string file = LevelFileFor(id);
    GlimmerwickFramework::GWFile probe;
    if (!probe.OpenFromMount(json, file)) continue;
    SCOPED_TRACE("level " + std::to_string(id) + " " + file);
    const size_t boxes = GlimmerwickPlatform::GWMessageBoxCount();
    auto level = data.Load(id, file);
    EXPECT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
    EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxCount(), boxes);
    EXPECT_NE(level->landModel, nullptr);
    EXPECT_NE(level->camera, nullptr);
    EXPECT_GT(level->players.count, 0u);
    EXPECT_GT(level->objectives.count, 0u);
    EXPECT_NE(level->currentObjective, nullptr);
    ++loaded;
  }
  EXPECT_GE(loaded, 15u);
}

TEST_F(CampaignLevels, EachMissionCanBeFinishedByTheSquadItGives) {
  for (const Expected& e : kLevels) {
    SCOPED_TRACE("level " + std::to_string(e.id));
    auto level = data.Load(e.id, LevelFileFor(e.id));
    ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
    CheckMission(*level, e);
  }
}

TEST_F(CampaignLevels, TheLastMissionsBossComesOnTheTileOfItsEffect) {
  // The boss effect of the last night plays at tile (11, 8): the grid must hold it, and
  // the star spawn comes there once the altar is reached.
  auto level = data.Load(12, LevelFileFor(12));
  LevelTile* tile = level->grid.GetTile(11, 8);
  ASSERT_NE(tile, nullptr);
  ASSERT_NE(tile->spawner, nullptr);
  EXPECT_EQ(tile->spawner->unitType, 34);
  const std::vector<Objective*> objectives = Elements<Objective>(level->objectives);
  ASSERT_FALSE(objectives.empty());
  EXPECT_EQ(objectives[0]->spawnerTiles, std::vector<LevelTile*>{tile});
}

// The battle's frame without a display: the two-click move with its route and cost
// markers, the clicks on units (selection, item and attack targeting), the battlefield
// taking no input outside the squad's free turn, the dressing-station props, the rock
// falls of the tunnel level and the level-start save.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWRand.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/AICutScene.h"
#include "game/battle/Objective.h"
#include "game/units/Equipment.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using GlimmerwickGfx::GW_NODE_HIDDEN;
using TurnsTest::Actor;
using TurnsTest::Field;

namespace {

bool Hidden(const GlimmerwickGfx::GWNode* n) { return n->nodeFlags & GW_NODE_HIDDEN; }

// The texts of the cost markers that show, in order.
std::vector<std::string> ShownCosts(const LevelCharacterHUD* hud) {
  std::vector<std::string> shown;
  for (const auto* m : hud->costMarkers)
    if (m && !Hidden(m)) shown.push_back(m->GetText());
  return shown;
}

class BattleFrame : public testing::Test {
 protected:
  void SetUp() override {
    GlimmerwickFramework::GWSeedRand(1234);
    UnitsTest::SetRuleTexts();
    route = static_cast<GlimmerwickGfx::GWTriangleModel*>(
        level().loader.CreateAsset("RouteMod", GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, false, nullptr));
    route->nodeFlags |= GW_NODE_HIDDEN;
    level().routeModel = route;
    level().cellBase = 115;
  }
  Level& level() { return *f.level; }
  // A squad member on (x, y) with `ap` action points, the active and selected unit.
  Actor* Leader(int x, int y, uint8_t ap) {
    Actor* a = f.Add(1, x, y);
    a->AP = ap;
    level().turnQueue = {a};
    f.hud->SelectCharacter(a, true);
    return a;
  }
  Field f{{"..........................", "..........................", ".........................."}};
  GlimmerwickGfx::GWTriangleModel* route = nullptr;
};

}  // namespace

TEST_F(BattleFrame, AFirstClickShowsTheRouteWithItsRunningCostsAndASecondWalksThere) {
  level().grid.terrainCost[kTerrainNormal] = 2;
  Actor* a = Leader(0, 0, 10);
  LevelTile* goal = f.Tile(4, 0);

  EXPECT_TRUE(level().OnTileClicked(goal));
  EXPECT_EQ(level().firstClickedTile, goal);
  EXPECT_FALSE(Hidden(route));
  // One quad a tile of the path, the unit's own tile left out.
  ASSERT_NE(route->mesh, nullptr);
  EXPECT_EQ(route->mesh->vertexBuffer.vertexCount, 16u);
  EXPECT_EQ(ShownCosts(f.hud), (std::vector<std::string>{"2", "4", "6", "8"}));
  // Each marker follows its tile's world point.
  const auto* point = static_cast<const GlimmerwickGfx::GWVector3*>(f.hud->costMarkers[3]->userValue);
  ASSERT_NE(point, nullptr);
  EXPECT_FLOAT_EQ(point->x, goal->position[0]);
  EXPECT_FLOAT_EQ(point->y, goal->position[1]);
  EXPECT_EQ(a->currentAction, nullptr);  // nothing moves yet

  // Another tile plans again.
  LevelTile* other = f.Tile(2, 1);
  EXPECT_TRUE(level().OnTileClicked(other));
  EXPECT_EQ(level().firstClickedTile, other);
  EXPECT_EQ(ShownCosts(f.hud), (std::vector<std::string>{"2", "4"}));

  // The second click on it walks there and takes the plan down.
  EXPECT_TRUE(level().OnTileClicked(other));
  ASSERT_NE(a->currentAction, nullptr);
  EXPECT_EQ(a->currentAction->kind, CharacterAction::kMove);
  EXPECT_EQ(a->currentAction->targetTile, other);
  EXPECT_EQ(level().firstClickedTile, nullptr);
  EXPECT_TRUE(Hidden(route));
  EXPECT_TRUE(ShownCosts(f.hud).empty());
  // While it walks, clicks on tiles plan nothing.
  EXPECT_FALSE(level().OnTileClicked(goal));
  EXPECT_EQ(level().firstClickedTile, nullptr);
}

TEST_F(BattleFrame, TheMarkersAddTheStepsAsTheMovePaysThemOnTheFirstTwentyTiles) {
  const struct {
    const char* what;
    int goalX, goalY;
    bool mud;  // the tile at (1, 1) is mud of cost 3
    uint8_t ap;
    std::vector<std::string> costs;
  } cases[] = {
      // A diagonal step over mud of cost 3 costs trunc(3 x 1.4) = 4.
      {"diagonal mud", 1, 1, true, 10, {"4"}},
      // 25 steps: the route has them all, the markers only the first 20.
      {"long", 25, 0, false, 100, {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                   "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}},
  };
  level().grid.terrainCost[kTerrainMud] = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.Tile(1, 1)->terrain = c.mud ? kTerrainMud : kTerrainNormal;
    level().firstClickedTile = nullptr;
    Actor* a = Leader(0, 0, c.ap);
    LevelTile* last = nullptr;
    const uint32_t cost = level().grid.BuildMovePath(a, c.ap, 0.0f, 0, 0, c.goalX, c.goalY, last);
    const size_t steps = level().grid.path.size();
    EXPECT_TRUE(level().OnTileClicked(f.Tile(c.goalX, c.goalY)));
    EXPECT_EQ(ShownCosts(f.hud), c.costs);
    EXPECT_EQ(route->mesh->vertexBuffer.vertexCount, 4 * steps);
    // The markers count what the move will pay, step by step.
    if (steps <= LevelCharacterHUD::kCostMarkers) {
      EXPECT_EQ(ShownCosts(f.hud).back(), std::to_string(cost));
    }
    level().RemoveCharacter(a);
  }
}

TEST_F(BattleFrame, AClickOnAnOccupiedOrUnreachableTilePlansNothing) {
  Actor* a = Leader(0, 0, 10);
  Actor* b = f.Add(2, 3, 0);
  Actor* enemy = f.Add(14, 6, 2);
  // No path there: the tile is remembered, no route appears.
  f.Tile(20, 0)->terrain = kTerrainBlocked;
  EXPECT_TRUE(level().OnTileClicked(f.Tile(20, 0)));
  EXPECT_EQ(level().firstClickedTile, f.Tile(20, 0));
  EXPECT_TRUE(Hidden(route));
  // A click on the other squad member's tile makes it the one who acts.
  EXPECT_FALSE(level().OnTileClicked(b->tile));
  EXPECT_EQ(level().firstClickedTile, nullptr);
  EXPECT_EQ(level().GetActiveCharacter(), b);
  EXPECT_EQ(f.hud->selectedUnit, b);
  // An enemy's tile selects it to be looked at; the squad member still acts.
  EXPECT_FALSE(level().OnTileClicked(enemy->tile));
  EXPECT_EQ(f.hud->selectedUnit, enemy);
  EXPECT_EQ(level().GetActiveCharacter(), b);
  EXPECT_FALSE(level().OnTileClicked(nullptr));
  (void)a;
}

TEST_F(BattleFrame, ASecondaryClickTargetsASquadMemberForAnItemAndAnEnemyForAnAttack) {
  Actor* a = Leader(0, 1, 10);
  Actor* next = f.Add(2, 1, 1);
  Actor* far = f.Add(3, 2, 1);
  Actor* near = f.Add(14, 1, 0);
  Actor* away = f.Add(15, 5, 1);
  // A blade reaches the next tile only.
  TurnsTest::Give(a, 0, kWeaponTrenchKnife, 1);
  const struct {
    const char* what;
    Character* unit;
    uint32_t kind;  // of the active unit's current equipment
    int32_t mode;
  } cases[] = {
      {"beside", next, 1, LevelCharacterHUD::kModeItem},
      {"two tiles away", far, 1, LevelCharacterHUD::kModeNone},
      {"two tiles away, any-distance item", far, 9, LevelCharacterHUD::kModeItem},
      {"enemy in range", near, 0, LevelCharacterHUD::kModeAttack},
      {"enemy out of range", away, 0, LevelCharacterHUD::kModeNone},
      {"the active unit itself", a, 9, LevelCharacterHUD::kModeNone},
      {"nothing", nullptr, 9, LevelCharacterHUD::kModeNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    f.hud->ClearMode();
    f.hud->SelectCharacter(a, true);
    delete a->equipment[0];
    a->equipment[0] = new Equipment();
    a->equipment[0]->kind = c.kind;
    EXPECT_TRUE(level().OnUnitSecondaryClicked(c.unit));  // used in every case
    EXPECT_EQ(f.hud->mode, c.mode);
    if (c.mode != LevelCharacterHUD::kModeNone) {
      EXPECT_EQ(f.hud->modeTarget, c.unit);
    }
  }
}

TEST_F(BattleFrame, APrimaryClickOnAUnitSelectsOrRequeuesIt) {
  Actor* a = Leader(0, 0, 10);
  Actor* b = f.Add(2, 2, 0);
  Actor* enemy = f.Add(14, 5, 0);
  level().zoomDefault = 0.8f;
  level().zoomTarget = 0.4f;
  level().firstClickedTile = f.Tile(1, 1);
  EXPECT_TRUE(level().OnUnitClicked(enemy));
  EXPECT_EQ(f.hud->selectedUnit, enemy);
  EXPECT_EQ(level().GetActiveCharacter(), a);
  EXPECT_FLOAT_EQ(level().zoomTarget, 0.8f);
  EXPECT_EQ(level().firstClickedTile, nullptr);
  EXPECT_TRUE(level().OnUnitClicked(b));
  EXPECT_EQ(level().GetActiveCharacter(), b);
  EXPECT_EQ(f.hud->selectedUnit, b);
  // A unit in the middle of its action takes no clicks for others.
  b->MoveTo(f.Tile(3, 0), 10, 0.0f);
  ASSERT_NE(b->currentAction, nullptr);
  EXPECT_FALSE(level().OnUnitClicked(a));
  EXPECT_EQ(level().GetActiveCharacter(), b);
}

TEST_F(BattleFrame, TheBattlefieldTakesInputOnlyInTheSquadsFreeTurn) {
  Leader(0, 0, 10);
  level().zoomDefault = 0.8f;
  level().zoomMinimum = 0.4f;
  level().battleActive = 1;
  AICutScene cutScene;
  const struct {
    const char* what;
    uint8_t side;
    bool paused;
    int32_t mode;
    bool cutScene;
    bool active;
    bool zooms;
  } cases[] = {
      {"the squad's turn", 0, false, LevelCharacterHUD::kModeNone, false, true, true},
      {"the enemies' turn", 1, false, LevelCharacterHUD::kModeNone, false, true, false},
      {"paused", 0, true, LevelCharacterHUD::kModeNone, false, true, false},
      {"a panel open", 0, false, LevelCharacterHUD::kModeEndTurn, false, true, false},
      {"a cut scene", 0, false, LevelCharacterHUD::kModeNone, true, true, false},
      {"inactive", 0, false, LevelCharacterHUD::kModeNone, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    level().zoomTarget = 0.8f;
    level().sideToMove = c.side;
    level().frameClock.paused = c.paused ? 1 : 0;
    f.hud->mode = c.mode;
    level().runningCutScene = c.cutScene ? &cutScene : nullptr;
    level().SetActive(c.active ? 1 : 0);
    f.app->pointerPhase = GlimmerwickFramework::GW_POINTER_WHEEL;
    f.app->pointerEvent.wheelSteps = -1.0f;
    EXPECT_EQ(level().Update(), c.zooms);
    EXPECT_FLOAT_EQ(level().zoomTarget, c.zooms ? 0.4f : 0.8f);
    // A wheel step the battle used is gone; one it did not take stays for others.
    EXPECT_EQ(f.app->pointerPhase == GlimmerwickFramework::GW_POINTER_IDLE, c.zooms);
  }
  level().runningCutScene = nullptr;
}

TEST_F(BattleFrame, DressingStationPropsShowNearASquadMemberOnAStation) {
  // The Level's loader owns them; the Level holds a reference to each prop.
  auto dummy = [&](const char* name) {
    return static_cast<GlimmerwickGfx::GWNode*>(
        level().loader.CreateAsset(name, GlimmerwickGfx::GW_TYPE_DUMMY, false, nullptr));
  };
  GlimmerwickGfx::GWNode* near = dummy("near_prop");
  GlimmerwickGfx::GWNode* far = dummy("far_prop");
  GlimmerwickGfx::GWNode* child = dummy("near_prop_child");
  GlimmerwickGfx::GWRef::AddChild(near, child);
  LevelTile* station = f.Tile(2, 1);
  station->flags |= kTileDressingStation;
  // 48.0 from the station counts as near; a little more does not.
  GlimmerwickGfx::GWNode::SetPosition(near, station->position[0] + 48.0f, station->position[1],
                                      station->position[2]);
  GlimmerwickGfx::GWNode::SetPosition(far, station->position[0], station->position[1] - 48.5f,
                                      station->position[2]);
  for (auto* n : {near, far}) {
    n->UpdateWorldTransform(nullptr);
    n->AddRef();
    level().firstAidProps.push_back(n);
  }
  Actor* a = f.Add(1, 0, 0);
  level().ShowFirstAidProps();
  EXPECT_TRUE(Hidden(near) && Hidden(child) && Hidden(far));
  Character::PlaceOnTile(a, station, nullptr);
  level().ShowFirstAidProps();
  EXPECT_FALSE(Hidden(near) || Hidden(child));
  EXPECT_TRUE(Hidden(far));
  // An enemy on the station shows nothing.
  Character::PlaceOnTile(a, f.Tile(0, 0), nullptr);
  Character::PlaceOnTile(f.Add(14, 5, 0), station, nullptr);
  level().ShowFirstAidProps();
  EXPECT_TRUE(Hidden(near));
}

TEST_F(BattleFrame, RocksFallOnlyWhileTheTunnelObjectiveIsCurrentAndNoShakeRuns) {
  auto* dummy = level().loader.CreateAsset("L3_rockfall", GlimmerwickGfx::GW_TYPE_DUMMY, false, nullptr);
  ASSERT_NE(dummy, nullptr);
  Objective first, second;
  first.index = 1;
  second.index = 2;
  auto ticks = [&](uint32_t level, Objective* current, float shake, int frames) {
    f.level->levelNumber = level;
    f.level->levelStartSaved = 1;
    f.level->currentObjective = current;
    f.level->shakeTime = shake;
    GlimmerwickFramework::GWSeedRand(77);
    int falls = 0;
    for (int i = 0; i < frames; ++i) {
      f.level->Tick(1000 + 16 * static_cast<uint32_t>(i));
      if (f.level->shakeTime > shake) {
        ++falls;
        EXPECT_FLOAT_EQ(f.level->shakeTime, 2.0f);
        f.level->shakeTime = shake;
      }
    }
    return falls;
  };
  EXPECT_EQ(ticks(6, &first, 0.0f, 2000), 0);
  EXPECT_GT(ticks(6, &second, 0.0f, 2000), 0);
  EXPECT_EQ(ticks(2, &second, 0.0f, 2000), 0);
  // While a shake runs nothing is drawn: the generator is where the seed left it.
  EXPECT_EQ(ticks(6, &second, 1.0f, 500), 0);
  const int next = GlimmerwickFramework::GWRand();
  GlimmerwickFramework::GWSeedRand(77);
  EXPECT_EQ(next, GlimmerwickFramework::GWRand());
  f.level->currentObjective = nullptr;
}

TEST_F(BattleFrame, TheFirstTickWritesTheLevelStartSaveOutsideTheTutorial) {
  const std::string saves = testing::TempDir() + "gw_battle_frame_saves";
  std::filesystem::remove_all(saves);
  std::filesystem::create_directories(saves);
  GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
  const struct {
    uint32_t level;
    uint32_t campaign;
    const char* file;
  } cases[] = {{2, 0, "levelStart.data"}, {14, 1, "qd_levelStart.data"}, {1, 0, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    for (const auto& e : std::filesystem::directory_iterator(saves)) std::filesystem::remove(e.path());
    level().levelNumber = c.level;
    level().levelStartSaved = 0;
    f.app->campaign = c.campaign;
    level().Tick(1000);
    EXPECT_EQ(level().levelStartSaved, c.file ? 1 : 0);
    if (c.file) {
      EXPECT_TRUE(std::filesystem::exists(saves + "/" + c.file));
      std::filesystem::remove(saves + "/" + c.file);
      level().Tick(1016);  // once per Level
      EXPECT_FALSE(std::filesystem::exists(saves + "/" + c.file));
    }
    EXPECT_TRUE(std::filesystem::is_empty(saves));
  }
  std::filesystem::remove_all(saves);
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

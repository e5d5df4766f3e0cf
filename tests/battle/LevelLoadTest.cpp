// Loading a level from its level file, without a window (textures stay empty): level 2
// of the sample data whole (grid, slot restrictions, sounds, camera with its limits,
// bounds, floor, display objects, and the mission it sets up), the fall-back camera, and
// level files with a missing key, wrongly typed values, a missing grid or no file at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/framework/GWGameApp.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/Objective.h"
#include "game/shell/Roster.h"
#include "game/units/Character.h"
#include "game/units/ItemFactories.h"
#include "game/units/Weapon.h"
#include "tests/battle/LevelFixtures.h"

using namespace Vulmoth;
using GlimmerwickGfx::GWVector3;

namespace {

class LevelLoad : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(data.loaded); }
  LevelTest::LevelData data;
};

LevelTile* SlotTile(Level& level, uint32_t slot) {
  for (int32_t i = 0; i < level.grid.count; ++i)
    if ((level.tiles[i].playerSlot & 0xFF) == slot) return &level.tiles[i];
  return nullptr;
}

void ExpectVector(const GWVector3& v, float x, float y, float z, const char* what) {
  EXPECT_NEAR(v.x, x, 1e-3) << what;
  EXPECT_NEAR(v.y, y, 1e-3) << what;
  EXPECT_NEAR(v.z, z, 1e-3) << what;
}

}  // namespace

TEST_F(LevelLoad, LevelTwoOfTheSampleData) {
  // As for a battle resumed from a save: the mission comes from elsewhere.
  data.app->pendingLoad = 1;
  auto level = data.Load(2, "LevelTheBattleOfPuddingLane.json");
  EXPECT_EQ(level->objectives.count, 2u);  // the grid's areas of objectives 1 and 3 make them
  EXPECT_EQ(level->currentObjective, nullptr);
  EXPECT_EQ(level->players.count, 0u);
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
  EXPECT_EQ(data.app->currentLevel, level.get());

  // The grid, with slots 1 and 2 kept for their units; "Player Slot 4" comes after the
  // missing 3 and keeps its slot open.
  EXPECT_EQ(level->width, 16);
  EXPECT_EQ(level->height, 12);
  ASSERT_NE(SlotTile(*level, 4), nullptr);
  EXPECT_EQ(SlotTile(*level, 1)->playerSlot, (13 << 8) | 1);
  EXPECT_EQ(SlotTile(*level, 2)->playerSlot, (1 << 8) | 2);
  EXPECT_EQ(SlotTile(*level, 3)->playerSlot, 3);
  EXPECT_EQ(SlotTile(*level, 4)->playerSlot, 4);

  // The track and every effect of the sound table but the rock fall of level 6.
  EXPECT_NE(level->sounds[Level::kBackgroundTrack], nullptr);
  for (int slot = 1; slot < Level::kSoundSlots; ++slot) {
    const bool filled = Level::SoundFileId(slot) >= 0 && slot != 2;
    EXPECT_EQ(level->sounds[slot] != nullptr, filled) << "slot " << slot;
  }
  EXPECT_EQ(level->ambient[0], 235);
  EXPECT_EQ(level->ambient[1], 220);
  EXPECT_EQ(level->ambient[2], 196);

  // The level's own camera: the bounds it keeps to are the land's, 20 in from each side;
  // the land's own box spans the grid and rises to 300.
  ASSERT_NE(level->camera, nullptr);
  EXPECT_EQ(level->scene.camera, level->camera);
  EXPECT_STREQ(level->camera->GetName(), "Game_Camera");
  EXPECT_FLOAT_EQ(level->camera->nearPlane, 1.0f);
  EXPECT_FLOAT_EQ(level->camera->farPlane, 2000.0f);
  EXPECT_EQ(level->cameraLimited, 1);
  ExpectVector(level->camera->boxMinimum, 20, -556, 20, "camera limits");
  ExpectVector(level->camera->boxMaximum, 748, -20, 280, "camera limits");
  ExpectVector(level->boundsMin, 0, -576, 0, "level bounds");
  ExpectVector(level->boundsMax, 768, 0, 300, "level bounds");
  ExpectVector(level->cameraEye, 384, -835, 605, "eye");
  ExpectVector(level->cameraTarget, 384, -288, 0, "target");
  const float distance = std::sqrt(547.0f * 547.0f + 605.0f * 605.0f);
  EXPECT_NEAR(level->zoomLimit, 1.1f * distance, 1e-2);
  EXPECT_FLOAT_EQ(level->camera->distance, level->zoomLimit);
  EXPECT_NEAR(level->camera->FieldOfView(), std::atan(std::tan(0.4f) * level->camera->aspect), 1e-5);
  EXPECT_FLOAT_EQ(level->fieldOfView[1], level->fieldOfView[0] / 2);

  // The land, the floor placed on it and the pick mesh over the walkable tiles.
  ASSERT_NE(level->landModel, nullptr);
  EXPECT_STREQ(level->landModel->GetName(), "L2_land");
  ASSERT_NE(level->pickModel, nullptr);
  EXPECT_STREQ(level->pickModel->GetName(), "LevelCl");
  EXPECT_TRUE(level->pickModel->entityFlags & GlimmerwickGfx::GW_ENTITY_PICKABLE);
  ASSERT_NE(level->pickModel->mesh, nullptr);
  EXPECT_GT(level->pickModel->mesh->vertexBuffer.vertexCount, 0u);
  const LevelTile& corner = level->tiles[0];
  EXPECT_FLOAT_EQ(corner.position[0], 24.0f);
  EXPECT_FLOAT_EQ(corner.position[1], -24.0f);
  EXPECT_EQ(level->grid.GetTile(4, 5)->terrain, kTerrainTrench);
  EXPECT_FLOAT_EQ(level->grid.GetTile(4, 5)->position[2], -18.0f);

  // The display objects: the pigeon's skeleton under its hidden dummy, the route and area
  // models and the rings hidden in the scene, the pennant's set running on its pivot.
  ASSERT_NE(level->pigeonDummy, nullptr);
  ASSERT_NE(level->pigeonDummy->firstChild, nullptr);
  EXPECT_STREQ(level->pigeonDummy->firstChild->GetName(), "pigeon_body");
  EXPECT_TRUE(level->pigeonDummy->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  ASSERT_NE(level->pigeonFlap, nullptr);
  ASSERT_NE(level->routeModel, nullptr);
  EXPECT_TRUE(level->routeModel->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  for (GlimmerwickGfx::GWTriangleModel* ring : {level->selectRing, level->selectRingMonster}) {
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
    EXPECT_TRUE(level->scene.IsRegistered(ring));
  }
  EXPECT_STREQ(level->selectRing->GetName(), "character_select");
  EXPECT_NE(level->routeTexture, nullptr);
  EXPECT_NE(level->objectiveTexture, nullptr);
  ASSERT_EQ(level->levelAnimations.size(), 1u);
  ASSERT_EQ(level->levelAnimationNodes.size(), 1u);
  EXPECT_STREQ(level->levelAnimationNodes[0]->GetName(), "L2_pennant_pivot");
  EXPECT_TRUE(level->scene.IsRegistered(level->landModel));
  EXPECT_FLOAT_EQ(GlimmerwickGfx::GWParticleManager::Instance()->clockSpeed, GameSettings::gameSpeed);
}

TEST_F(LevelLoad, LevelTwoSetsUpItsMission) {
  auto level = data.Load(2, "LevelTheBattleOfPuddingLane.json");
  EXPECT_EQ(level->score, 1200u);
  EXPECT_EQ(level->money, 250u);
  EXPECT_EQ(level->experience, 300u);
  EXPECT_EQ(level->artilleryAvailable, 1);
  EXPECT_EQ(level->mustSurvive[0], 1u);
  EXPECT_EQ(level->mustSurvive[1], 0u);

  // Without a roster the level's own units make the squad; the first is queued.
  const struct {
    uint32_t slot;
    int32_t type;
  } squad[] = {{1, 13}, {2, 1}, {4, 5}};
  for (const auto& s : squad) {
    const LevelTile* tile = SlotTile(*level, s.slot);
    ASSERT_NE(tile->occupant, nullptr) << "slot " << s.slot;
    EXPECT_EQ(tile->occupant->unitTypeId, s.type) << "slot " << s.slot;
  }
  EXPECT_EQ(level->players.count, 3u);
  // The two sentries at their posts are the enemy side, not the squad.
  for (uint32_t slot : {7u, 8u}) {
    const LevelTile* tile = SlotTile(*level, slot);
    ASSERT_NE(tile, nullptr) << "slot " << slot;
    ASSERT_NE(tile->occupant, nullptr) << "slot " << slot;
    EXPECT_EQ(tile->occupant->unitTypeId, 14) << "slot " << slot;
    EXPECT_NE(tile->occupant->labelNode, nullptr) << "slot " << slot;
  }
  EXPECT_EQ(level->enemies.count, 2u);
  ASSERT_FALSE(level->turnQueue.empty());
  Character* first = SlotTile(*level, 1)->occupant;
  EXPECT_EQ(level->turnQueue.front(), first);
  EXPECT_EQ(level->cameraUnit, first);
  const GWVector3 at = first->rootModel->worldMatrix.GetTranslation();
  ExpectVector(level->cameraTarget, at.x, at.y, at.z, "camera on the first unit");

  // Three objectives in order and chained, the first current with its area shown.
  ASSERT_EQ(level->objectives.count, 3u);
  Objective* o[3];
  GlimmerwickGfx::GWList::Node* n = level->objectives.head;
  for (int i = 0; i < 3; ++i, n = n->next) o[i] = static_cast<Objective*>(n->element);
  EXPECT_EQ(o[0]->kind, Objective::kSpawnOn);
  EXPECT_EQ(o[1]->kind, Objective::kKill);
  EXPECT_EQ(o[2]->kind, Objective::kCompleteInX);
  EXPECT_EQ(o[0]->next, o[1]);
  EXPECT_EQ(o[1]->next, o[2]);
  EXPECT_EQ(o[2]->next, nullptr);
  EXPECT_EQ(level->currentObjective, o[0]);
  EXPECT_EQ(o[0]->status, Objective::kStatusPending);
  EXPECT_EQ(o[1]->status, Objective::kStatusNew);
  EXPECT_EQ(o[0]->marker, level->objectiveModel);
  EXPECT_FALSE(level->objectiveModel->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  EXPECT_EQ(o[0]->areaTiles.count, 3u);
  EXPECT_EQ(o[0]->unitTypes[0], Objective::kAnyone);
  ASSERT_EQ(o[0]->spawnerTiles.size(), 1u);
  EXPECT_EQ(o[0]->spawnerTiles[0], level->grid.GetTile(4, 3));
  EXPECT_EQ(o[1]->unitType, 15u);
  EXPECT_EQ(o[1]->unit, nullptr);  // the officer is not on the field yet
  EXPECT_EQ(o[2]->turnCount, 10);
  EXPECT_EQ(o[2]->unitTypes[0], 1u);
  EXPECT_EQ(o[2]->areaTiles.count, 1u);
  for (Objective* each : o) EXPECT_GE(each->textId, 0x10000u) << each->index;
  ASSERT_EQ(o[0]->cutScene.steps.size(), 2u);
  EXPECT_EQ(o[0]->cutScene.steps[0].portraitType, 13);
  EXPECT_EQ(o[0]->cutScene.steps[1].portraitType, 1);

  // The start dialog's lines in order, spoken by the units now on the field.
  ASSERT_EQ(level->startDialog.steps.size(), 3u);
  const int32_t speakers[] = {1, 13, 1};
  for (int i = 0; i < 3; ++i) {
    const AICutSceneStep& step = level->startDialog.steps[static_cast<size_t>(i)];
    EXPECT_EQ(step.portraitType, speakers[i]) << i;
    ASSERT_NE(step.speaker, nullptr) << i;
    EXPECT_EQ(step.speaker->unitTypeId, speakers[i]) << i;
    EXPECT_GE(step.textId, 0x10000) << i;
  }
  EXPECT_EQ(level->startDialog.guestType, AIObjectiveCutScene::kNoGuest);

  // The spawn message of the officer's spawner.
  AISpawnEvent* event = level->GetSpawnMessage(1);
  EXPECT_EQ(event->unitTypes[0], 15u);
  EXPECT_EQ(event->cutScene.steps.size(), 1u);
  EXPECT_EQ(event->cutScene.spawnTile, level->grid.GetTile(13, 8));
  EXPECT_EQ(level->spawnEvents.count, 1u);
}

TEST_F(LevelLoad, TheSquadComesFromTheRosterOntoItsSlotsAndTheLevelAddsItsOwn) {
  // The captain with a rifle of his own and numbers bought since his last mission; a
  // named member no slot is kept for; two soldiers.
  Character* captain = CreateCharacterByName("Captain Zuve");
  ASSERT_NE(captain, nullptr);
  captain->SetTypeName("Captain Zuve of the Fens");
  delete captain->weapons[0];
  captain->weapons[0] = CreateWeaponFromFile("Lee Enfield");
  RosterEntry captainEntry = RosterEntryFor(captain);
  captainEntry.maxHPCurrent = 33;
  captainEntry.dexCurrent = 44;
  captainEntry.skillCurrent[2] = 55;
  data.app->roster.push_back(captainEntry);
  const char* soldierNames[] = {"Pte Ashdown", "Pte Brackley"};
  for (const char* name : soldierNames) {
    Character* soldier = CreateCharacterByName("British Soldier");
    ASSERT_NE(soldier, nullptr);
    soldier->SetTypeName(name);
    data.app->roster.push_back(RosterEntryFor(soldier));
  }
  data.app->roster.push_back(RosterEntryFor(CreateCharacterByName("Zidodod Dodov")));

  auto level = data.Load(2, "LevelTheBattleOfPuddingLane.json");
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_TRUE(data.app->roster.empty());  // every entry placed, the battle's units replace them

  const struct {
    int x, y;
    int32_t type;
    const char* name;  // nullptr: not looked at
  } expected[] = {
      {1, 2, 1, "Captain Zuve of the Fens"},  // slot 2, kept for him by the level file
      {1, 3, 2, nullptr},                     // the first open slot: none is kept for him
      {1, 4, 6, "Pte Ashdown"},               // then the next open slots, in grid order
      {1, 5, 6, "Pte Brackley"},
      {1, 1, 13, nullptr},  // the level's own unit on the slot kept for it
      {0, 4, 5, nullptr},   // slot 4 is taken: the level's Zozo Rorud stands beside it
  };
  for (const auto& e : expected) {
    const Character* unit = level->grid.GetTile(e.x, e.y)->occupant;
    ASSERT_NE(unit, nullptr) << e.x << ", " << e.y;
    EXPECT_EQ(unit->unitTypeId, e.type) << e.x << ", " << e.y;
    if (e.name) {
      EXPECT_STREQ(unit->displayName, e.name);
    }
  }
  EXPECT_EQ(level->players.count, 6u);
  Character* placed = level->grid.GetTile(1, 2)->occupant;
  ASSERT_FALSE(level->turnQueue.empty());
  EXPECT_EQ(level->turnQueue.front(), placed);  // the first of the roster
  EXPECT_EQ(level->cameraUnit, placed);
  EXPECT_EQ(placed->MaxHP, 33);
  EXPECT_EQ(placed->HP, 33);
  EXPECT_EQ(placed->DEX, 44);
  EXPECT_EQ(placed->skills[2], 55);
  ASSERT_NE(placed->weapons[0], nullptr);
  EXPECT_STREQ(placed->weapons[0]->GetName(), "Lee Enfield");
  EXPECT_EQ(placed->currentWeapon, 0);
  // The battle's copy, with its model in the unit's right hand.
  ASSERT_NE(placed->weapons[0]->model, nullptr);
  ASSERT_NE(placed->weapons[0]->model->parent, nullptr);
  EXPECT_STREQ(placed->weapons[0]->model->parent->GetName(), "BONE_rh");
  EXPECT_TRUE(level->scene.IsRegistered(placed->rootModel));
}

TEST_F(LevelLoad, TheMissionKeysOfALevelFile) {
  data.Write("TestLevel.json", R"({
    "Level Info": {"Level Binary": "LevelTheBattleOfPuddingLane.bin"},
    "Level Data": {"Player Slot 1": "Sapper Dezov"},
    "Level Start Dialog": {"Dialog": {"b": "L2_START_B_BROWN", "a": "L2_START_A_HILL", "c": 5}},
    "Objective 1": {"Type": "Standard Spawn On", "Spawn Name": "Spawn Objective 2", "TurnWait": 3, "TurnCount": 5,
                    "Player 1": "Captain Zuve", "Player 2": 7, "Player 3": "Sapper Dezov"},
    "Objective 2": {"Type": "Survival", "TurnWait": 3,
                    "Player 1": "Captain Zuve", "Player 2": "Zidodod Dodov", "Player 3": "Dede Reri",
                    "Player 4": "Professor Daruvezizo", "Player 5": "Zozo Rorud", "Player 6": "Sapper Dezov",
                    "Player 7": "German Soldier", "Player 8": "German Officer", "Player 9": "Tentacle",
                    "Player 10": "Dark Young"},
    "Objective 4": {"Type": "Kill", "Target": "German Officer"},
    "Level Objectives Dialog": {"Objective 1": {"x": "L2_OBJ2_DONE_HILL"}, "Objective 2": {"y": "German Officer"}},
    "Spawn Message 2": {"Player 1": "German Soldier"},
    "Spawn Level Messages Dialog": {"Spawn Message 2": {"z": "L2_SPAWN1_A_HILL", "w": "Dede Reri"}}
  })");
  auto level = data.Load(2, "TestLevel.json");
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  // No camera among the level's graphics: the fall-back camera's bounds are the level's,
  // not moved in.
  ASSERT_NE(level->camera, nullptr);
  EXPECT_FLOAT_EQ(level->camera->boxMinimum.z, 0.0f);
  EXPECT_FLOAT_EQ(level->camera->boxMaximum.z, 300.0f);

  // Objectives 1 and 2 of the file (numbering stops at the missing 3, whose area the grid
  // gave); their turn counts and unit lists.
  std::vector<uint32_t> indexes;
  for (GlimmerwickGfx::GWList::Node* n = level->objectives.head; n; n = n->next)
    indexes.push_back(static_cast<Objective*>(n->element)->index);
  EXPECT_EQ(indexes, (std::vector<uint32_t>{1, 2, 3}));
  Objective* first = level->GetObjective(1);
  Objective* second = level->GetObjective(2);
  EXPECT_EQ(first->kind, Objective::kSpawnOn);
  EXPECT_EQ(first->turnCount, 5);  // "TurnCount" after "TurnWait"
  EXPECT_EQ(second->kind, Objective::kSurvival);
  EXPECT_EQ(second->turnCount, 3);
  EXPECT_EQ(first->unitTypes[0], 1u);
  EXPECT_EQ(first->unitTypes[1], 0u);  // a number ends the list
  const uint32_t eight[8] = {1, 2, 3, 4, 5, 13, 14, 15};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(second->unitTypes[i], eight[i]) << i;
  EXPECT_EQ(level->GetObjective(3)->kind, Objective::kReachArea);
  EXPECT_EQ(first->next, second);
  EXPECT_EQ(second->next, level->GetObjective(3));

  // The officer's spawner waits for its objective.
  AISpawner* officer = level->grid.GetTile(13, 8)->spawner;
  ASSERT_NE(officer, nullptr);
  EXPECT_EQ(first->spawnerTiles, std::vector<LevelTile*>{level->grid.GetTile(13, 8)});
  EXPECT_EQ(officer->enabled, 0);

  // The start dialog's lines by member name ("c" is no line); the captain is not on the
  // field, so he comes in as the dialog's guest and stays.
  LevelTile* guestStart = level->grid.GetTile(0, 11);
  LevelTile* guestEnd = level->grid.GetTile(15, 11);
  ASSERT_EQ(level->startDialog.steps.size(), 2u);
  EXPECT_EQ(level->startDialog.steps[0].portraitType, 1);
  EXPECT_EQ(level->startDialog.steps[0].speaker, nullptr);
  EXPECT_EQ(level->startDialog.steps[1].portraitType, 13);
  EXPECT_NE(level->startDialog.steps[1].speaker, nullptr);
  const AIObjectiveCutScene& start = level->startDialog;
  EXPECT_EQ(start.guestType, 1);
  EXPECT_EQ(start.startTile, guestStart);
  EXPECT_EQ(start.arrivalTile, guestEnd);
  EXPECT_EQ(start.exitTile, nullptr);
  EXPECT_EQ(start.scriptedGuest, 0);

  // An objective's guest: a squad member stays, an enemy leaves the way it came.
  EXPECT_EQ(first->cutScene.guestType, 1);
  EXPECT_EQ(first->cutScene.exitTile, nullptr);
  EXPECT_EQ(first->cutScene.scriptedGuest, 1);
  EXPECT_EQ(second->cutScene.guestType, 15);
  EXPECT_EQ(second->cutScene.startTile, guestStart);
  EXPECT_EQ(second->cutScene.arrivalTile, guestEnd);
  EXPECT_EQ(second->cutScene.returnStartTile, guestEnd);
  EXPECT_EQ(second->cutScene.exitTile, guestStart);

  // A spawn message's speakers come and go as guests; its unit list.
  AISpawnEvent* message = level->GetSpawnMessage(2);
  ASSERT_EQ(message->cutScene.steps.size(), 2u);
  EXPECT_EQ(message->cutScene.steps[0].portraitType, 3);  // "w" before "z"
  EXPECT_EQ(message->cutScene.guestType, 1);             // the last guest line's speaker
  EXPECT_EQ(message->cutScene.exitTile, guestStart);
  EXPECT_EQ(message->unitTypes[0], 14u);
}

TEST_F(LevelLoad, MissingAndWronglyTypedValuesAreAbsent) {
  data.Write("OddLevel.json", R"({
    "Ambient Lighting": {"R": "bright", "G": 100.0, "B": 2.5},
    "ScoreComplete": "lots", "ArtilleryFire": 0, "MoneyComplete": [5], "XPComplete": 12,
    "Level Info": {"Level Binary": "LevelTheBattleOfPuddingLane.bin", "Land Mesh": 3},
    "Level Data": {"Player Slot 1": ["Sapper Dezov"]},
    "Level Scene": {"Item 0": "no_such_model"},
    "Level Animations": {"Item 0": "no_such_set"},
    "MustSurvive 2": "Nobody Known", "MustSurvive 3": "Captain Zuve", "MustSurvive 4": 4,
    "Objective 1": {"Type": 6, "TurnCount": "five", "Target": 15, "TextID": "NO_SUCH_KEY", "Exit": true},
    "Objective 2": []
  })");
  auto level = data.Load(2, "OddLevel.json");
  ASSERT_TRUE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
  EXPECT_EQ(level->sounds[Level::kBackgroundTrack], nullptr);  // no "Audio Background"
  EXPECT_EQ(level->ambient[0], 255);
  EXPECT_EQ(level->ambient[1], 100);
  EXPECT_EQ(level->ambient[2], 255);
  EXPECT_EQ(level->score, 0u);
  EXPECT_EQ(level->artilleryAvailable, 0);
  EXPECT_EQ(level->money, 0u);
  EXPECT_EQ(level->experience, 12u);
  EXPECT_STREQ(level->landModel->GetName(), "__levelFloor");
  EXPECT_EQ(level->players.count, 0u);
  EXPECT_TRUE(level->levelAnimations.empty());
  const uint32_t mustSurvive[4] = {0, 0, 1, 0};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(level->mustSurvive[i], mustSurvive[i]) << i;
  ASSERT_EQ(level->objectives.count, 2u);  // the file's first, and the grid's third
  Objective* first = level->GetObjective(1);
  EXPECT_EQ(first->kind, Objective::kReachArea);
  EXPECT_EQ(first->turnCount, 0);
  EXPECT_EQ(first->unitType, 0u);
  EXPECT_EQ(first->exit, 0);
  EXPECT_EQ(first->textId, 0xFFFFFFFFu);  // a key the texts lack
  EXPECT_EQ(level->currentObjective, first);
}

TEST_F(LevelLoad, WithoutItsLevelFileOrItsGridTheLevelIsNotLoadedAndTheMenuFollows) {
  data.Write("NoGrid.json", R"({"Level Info": {"Level Binary": "Nowhere.bin"}})");
  data.Write("NoInfo.json", R"({"Level Info": 4})");
  const struct {
    const char* file;
    const char* box;
  } cases[] = {{"NoSuchLevel.json", "cpp\\GWJson,166"},
               {"NoGrid.json", "The level's grid \"Nowhere.bin\" of \"NoGrid.json\" could not be read."},
               {"NoInfo.json", "The level's grid \"\" of \"NoInfo.json\" could not be read."}};
  for (const auto& c : cases) {
    GlimmerwickPlatform::GWClearMessageBoxLog();
    // Behind a loading screen: the Level stays unloaded, with nothing half made.
    auto level = data.Load(2, c.file);
    EXPECT_FALSE(level->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded) << c.file;
    EXPECT_EQ(level->players.count, 0u) << c.file;
    EXPECT_EQ(level->currentObjective, nullptr) << c.file;
    ASSERT_EQ(GlimmerwickPlatform::GWMessageBoxLog().size(), 1u) << c.file;
    EXPECT_EQ(GlimmerwickPlatform::GWMessageBoxLog()[0].text, c.box);
    EXPECT_EQ(data.app->currentSection, nullptr) << c.file;

    // As the running section it asks for the main menu.
    data.app->levelFile = c.file;
    Level running(2);
    data.app->currentSection = &running;
    running.Begin(0);
    running.Load();
    ASSERT_NE(data.app->currentSection, &running) << c.file;
    ASSERT_NE(data.app->currentSection, nullptr) << c.file;
    EXPECT_EQ(data.app->currentSection->name, "FE_FRONTEND") << c.file;
    EXPECT_EQ(data.app->switchPending, 1) << c.file;
    EXPECT_EQ(data.app->deleteOld, 1) << c.file;
    // The frame that carries out the switch would delete the Level; here the test does.
    delete data.app->currentSection;
    data.app->currentSection = nullptr;
    data.app->previousSection = nullptr;
    data.app->switchPending = 0;
    data.app->deleteOld = 0;
  }
}

// A squad member last shot by an enemy still knows its attacker as the battle ends: the
// battle's end deletes every unit, the enemies first, and no unit looks at one already
// deleted as it plays its last pose.
TEST_F(LevelLoad, TheBattleEndsCleanlyWhateverTheUnitsLastDidToEachOther) {
  auto level = data.Load(2, "LevelTheBattleOfPuddingLane.json");
  ASSERT_TRUE(level->players.head && level->enemies.head);
  auto* member = static_cast<Character*>(level->players.head->element);
  auto* enemy = static_cast<Character*>(level->enemies.head->element);
  member->attacker = enemy;
  enemy->attacker = member;
  level.reset();
}

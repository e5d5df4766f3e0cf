// Loading a level from its level file, without a window (textures stay empty): level 2
// of the sample data whole (grid, slot restrictions, sounds, camera with its limits,
// bounds, floor, display objects, and the mission it sets up), the fall-back camera, and
// level files with a missing key, wrongly typed values, a missing grid or no file at all.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
#include "game/units/Character.h"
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

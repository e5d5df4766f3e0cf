// The Level's reading of grid files from the "LevelData" mount: slots, flags, spawners,
// triggers, objective areas and spawn messages from markers and names, the ambient smoke
// and first-aid props, damaged and missing files, and where files are looked for.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWPluginHolder.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Level.h"
#include "game/battle/LevelTilePoint.h"
#include "game/battle/Objective.h"
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"
#include "game/shell/DataMounts.h"
#include "game/units/Character.h"

using GlimmerwickFramework::GWFileSystem;
using Vulmoth::Level;
using Vulmoth::LevelTile;

namespace {

std::string FileOf(const std::string& map) {
  Vulmoth::LevelGridFileData data;
  std::string error;
  EXPECT_TRUE(Vulmoth::ParseLevelMap(map, data, error)) << error;
  return Vulmoth::WriteLevelGridFile(data);
}

std::vector<const LevelTile*> AreaOf(const Vulmoth::Objective* o) {
  std::vector<const LevelTile*> tiles;
  for (auto* n = o->areaTiles.head; n; n = n->next) tiles.push_back(static_cast<const LevelTile*>(n->element));
  return tiles;
}

// A folder of the test's own mounted as "LevelData", without a package.
class GridFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    char pattern[] = "/tmp/gw_grid_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    GWFileSystem::Instance()->Mount(nullptr, folder, "LevelData", true);
  }
  void TearDown() override {
    for (const std::string& f : written) std::remove((folder + "/" + f).c_str());
    rmdir(folder.c_str());
    GWFileSystem::DeleteInstance();
  }
  void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    written.push_back(name);
  }

  std::string folder;
  std::vector<std::string> written;
};

// Each name, marker and trigger rule on one grid.
const char* const kRules =
    "cell 115\n"
    "map\n"
    "ABCDE\n"
    "FGHIJ\n"
    "KL3M~\n"
    "\n"
    "A . name \"Player Slot 3\" count 4\n"
    "B . name \"player slot 3\" count 4\n"
    "C ~ marker \"MUSTARD GAS\" marker \"guest start\"\n"
    "D . marker \"Spawn Objective 2\" marker \"Spawn Objective 5\" marker \"Spawn Objective 20\"\n"
    "E . marker \"Objective 3\" marker \"Objective 7\"\n"
    "F . marker \"Spawn Message 2\" marker \"Spawn Message 1\" name \"German Soldier\" count 300 interval 258 "
    "stays 5 trigger 4 2 radius 7\n"
    "G . name \"Vulmothid\" count 1\n"
    "H . marker \"Spawn Message 4\" marker \"Objective 3\" flags 0x1FF name \"Player Slot 10\"\n"
    "I . name \"Nobody At All\" count 2 trigger 9 0 radius 4\n"
    "J = marker \"Guest End\" marker \"Dressing Station\" marker \"Objective 21\" marker \"Env Smoke\" "
    "name \"Player Slot 11\" trigger 1 1 radius 3\n"
    "K . marker \"Spawn Message 1\" marker \"Spawn Message 1\" marker \"Spawn Message 1\" marker \"Spawn Message 1\" "
    "marker \"Spawn Message 1\" marker \"Spawn Message 1\" marker \"Spawn Message 1\" marker \"Spawn Message 1\" "
    "marker \"Spawn Message 1\" marker \"Spawn Message 1\" marker \"Spawn Message 3\" name \"German Officer\" count 1\n"
    "L . marker \"Spawn Message 5\"\n"
    "M . name \"Player Slot 1\"\n";

TEST_F(GridFiles, MarkersNamesAndTriggersMakeWhatTheyName) {
  Put("Rules.bin", FileOf(kRules));
  Level level;
  ASSERT_TRUE(level.LoadLevelData("Rules.bin"));
  ASSERT_EQ(level.width, 5);
  ASSERT_EQ(level.height, 3);
  EXPECT_EQ(level.cellBase, 115);
  EXPECT_EQ(level.grid.count, 15);
  EXPECT_EQ(level.grid.tiles, level.tiles);
  auto at = [&](int x, int y) { return level.grid.GetTile(x, y); };

  // Slot names are exact: the same name in lower case makes a spawner of no known type.
  EXPECT_EQ(at(0, 0)->playerSlot, 3);
  EXPECT_EQ(at(0, 0)->spawner, nullptr);
  ASSERT_NE(at(1, 0)->spawner, nullptr);
  EXPECT_EQ(at(1, 0)->spawner->unitType, 0);
  EXPECT_EQ(at(1, 0)->playerSlot, 0);
  EXPECT_EQ(at(2, 2)->playerSlot, 3);
  EXPECT_EQ(at(2, 1)->playerSlot, 10);
  EXPECT_EQ(at(4, 1)->playerSlot, 0);  // there are ten slots

  // Markers are compared without regard to case.
  EXPECT_EQ(at(2, 0)->flags, Vulmoth::kTileGas | Vulmoth::kTileGuestStart);
  EXPECT_EQ(at(2, 0)->terrain, Vulmoth::kTerrainMud);
  EXPECT_EQ(at(3, 0)->flags, 0x100u | 0x800u | 0x4000000u);
  EXPECT_EQ(at(4, 1)->flags, Vulmoth::kTileGuestEnd | Vulmoth::kTileDressingStation);
  // The file's flags word gives its low byte only.
  EXPECT_EQ(at(2, 1)->flags, 0xFFu);

  // Objective areas: a tile in two belongs to both and links to the last.
  Vulmoth::Objective* three = level.GetObjective(3);
  Vulmoth::Objective* seven = level.GetObjective(7);
  EXPECT_EQ(at(4, 0)->objective, seven);
  EXPECT_EQ(at(2, 1)->objective, three);
  EXPECT_EQ(AreaOf(three), (std::vector<const LevelTile*>{at(4, 0), at(2, 1)}));
  EXPECT_EQ(AreaOf(seven), (std::vector<const LevelTile*>{at(4, 0)}));
  EXPECT_EQ(level.objectives.count, 2u);  // "Objective 21" is no objective
  EXPECT_EQ(three->status, Vulmoth::Objective::kStatusNew);

  // A spawner with a trigger: low bytes of the file's numbers, half the radius, off until
  // a squad member comes near; its spawn messages in marker order, placed on its tile.
  const Vulmoth::AISpawner* s = at(0, 1)->spawner;
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->unitType, 14);
  EXPECT_EQ(s->maximum, 300 & 0xFF);
  EXPECT_EQ(s->interval, 258 & 0xFF);
  EXPECT_EQ(s->fixed, 1);
  EXPECT_EQ(s->radius, 3);
  EXPECT_EQ(s->enabled, 0);
  EXPECT_EQ(s->triggerTile, at(4, 2));
  EXPECT_EQ(s->spawned, 0);
  EXPECT_EQ(s->counter, 0);
  ASSERT_NE(s->events[0], nullptr);
  EXPECT_EQ(s->events[0]->id, 2u);
  EXPECT_EQ(s->events[1]->id, 1u);
  EXPECT_EQ(s->events[2], nullptr);
  // Without a trigger a spawner starts on; a trigger off the grid switches nothing on.
  EXPECT_EQ(at(1, 1)->spawner->enabled, 1);
  EXPECT_EQ(at(1, 1)->spawner->unitType, Vulmoth::Character::GetTypeByName("Vulmothid"));
  EXPECT_NE(at(1, 1)->spawner->unitType, 0);
  EXPECT_EQ(at(3, 1)->spawner->triggerTile, nullptr);
  EXPECT_EQ(at(3, 1)->spawner->enabled, 0);
  EXPECT_EQ(at(3, 1)->spawner->radius, 2);
  // A trigger on a tile without a spawner is read past.
  EXPECT_EQ(at(4, 1)->spawner, nullptr);

  // A spawner takes ten events at most; the spawn messages of tiles without a spawner
  // are made but get no tile.
  const Vulmoth::AISpawner* capped = at(0, 2)->spawner;
  ASSERT_NE(capped, nullptr);
  for (const Vulmoth::AISpawnEvent* e : capped->events) EXPECT_EQ(e, level.GetSpawnMessage(1));
  EXPECT_EQ(level.GetSpawnMessage(1)->cutScene.spawnTile, at(0, 2));
  EXPECT_EQ(level.GetSpawnMessage(2)->cutScene.spawnTile, at(0, 1));
  EXPECT_EQ(level.GetSpawnMessage(3)->cutScene.spawnTile, nullptr);
  EXPECT_EQ(level.GetSpawnMessage(4)->cutScene.spawnTile, nullptr);
  EXPECT_EQ(level.GetSpawnMessage(5)->cutScene.spawnTile, nullptr);
  EXPECT_EQ(level.spawnEvents.count, 5u);

  // The spawner tiles in grid order.
  std::vector<const LevelTile*> spawners;
  for (auto* n = level.spawnerTiles.head; n; n = n->next) spawners.push_back(static_cast<const LevelTile*>(n->element));
  EXPECT_EQ(spawners, (std::vector<const LevelTile*>{at(1, 0), at(0, 1), at(1, 1), at(3, 1), at(0, 2)}));

  // Neighbours from the stored coordinates; the floor materials were made.
  EXPECT_EQ(at(0, 1)->neighbours[LevelTile::kNE], at(1, 0));
  EXPECT_EQ(at(0, 1)->neighbours[LevelTile::kW], nullptr);
  ASSERT_NE(level.landModel, nullptr);
  EXPECT_EQ(level.landModel->name, "__levelFloor");
  EXPECT_NE(level.floorMaterial, nullptr);
}

TEST_F(GridFiles, TheFirstFreeSlotHasNoUnitAndNoUnitTypeKeptForIt) {
  Put("Slots.bin", FileOf("cell 115\nmap\n.123\n"));
  Level level;
  ASSERT_TRUE(level.LoadLevelData("Slots.bin"));
  level.grid.GetTile(1, 0)->playerSlot |= 5 << 8;  // slot 1 kept for unit type 5
  level.grid.GetTile(2, 0)->occupant = reinterpret_cast<Vulmoth::Character*>(&level);
  EXPECT_EQ(level.FindFirstFreeSlotTile(), level.grid.GetTile(3, 0));
  level.grid.GetTile(3, 0)->playerSlot = 0;
  EXPECT_EQ(level.FindFirstFreeSlotTile(), nullptr);
}

TEST_F(GridFiles, AMissingOrDamagedFileLeavesNoGrid) {
  Level level;
  EXPECT_FALSE(level.LoadLevelData("Missing.bin"));
  EXPECT_FALSE(level.LoadLevelData(nullptr));
  EXPECT_EQ(level.tiles, nullptr);
  EXPECT_EQ(level.landModel, nullptr);  // nothing opened: no floor materials either
  EXPECT_EQ(level.width, 0);

  const std::string good = FileOf(kRules);
  Put("Cut.bin", good.substr(0, good.size() / 2));
  EXPECT_FALSE(level.LoadLevelData("Cut.bin"));
  EXPECT_EQ(level.tiles, nullptr);
  EXPECT_EQ(level.grid.count, 0);
  EXPECT_EQ(level.grid.GetTile(0, 0), nullptr);
  EXPECT_EQ(level.spawnerTiles.count, 0u);
  EXPECT_NE(level.landModel, nullptr);  // the file opened
}

TEST_F(GridFiles, ReadingAgainForgetsTheFirstGridsTiles) {
  Put("Rules.bin", FileOf(kRules));
  Put("Small.bin", FileOf("cell 115\nmap\n.A\n\nA . name \"German Soldier\" count 1\n"));
  Level level;
  ASSERT_TRUE(level.LoadLevelData("Rules.bin"));
  ASSERT_TRUE(level.LoadLevelData("Small.bin"));
  // Nothing points into the first array any more (AddressSanitizer would see it).
  ASSERT_EQ(level.spawnerTiles.count, 1u);
  EXPECT_EQ(level.spawnerTiles.head->element, level.grid.GetTile(1, 0));
  EXPECT_TRUE(AreaOf(level.GetObjective(3)).empty());
  EXPECT_EQ(level.GetSpawnMessage(2)->cutScene.spawnTile, nullptr);
}

TEST_F(GridFiles, WithoutTheMountANameStaysInsideTheGamesFolder) {
  GWFileSystem::DeleteInstance();
  Put("Bare.bin", FileOf("cell 115\nmap\n..\n"));
  Level level;
  EXPECT_FALSE(level.LoadLevelData((folder + "/Bare.bin").c_str()));
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  EXPECT_TRUE(level.LoadLevelData("Bare.bin"));
  EXPECT_FALSE(level.LoadLevelData("../Bare.bin"));
  ASSERT_EQ(chdir(here), 0);
}

TEST(SampleGrids, ComeFromThePackageFirstAndThenTheFolder) {
  GWFileSystem::DeleteInstance();
  GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  const int mount = GWFileSystem::Instance()->FindMountIndex("LevelData");
  struct Case {
    const char* file;
    const char* source;
    bool packed;
  } cases[] = {{"LevelTutorial.bin", "packages/LevelData/LevelTutorial.map.txt", true},
               {"LevelTheBattleOfPuddingLane.bin", "packages/LevelData/LevelTheBattleOfPuddingLane.map.txt", true},
               {"SampleMarkers.bin", "mounts/LevelData/SampleMarkers.map.txt", false}};
  for (const Case& c : cases) {
    GlimmerwickFramework::GWFile f;
    ASSERT_TRUE(f.OpenFromMount(mount, c.file)) << c.file;
    EXPECT_EQ(f.CameFromPackage(), c.packed) << c.file;
    std::ifstream in(std::string(GW_TEST_SOURCE_DIR) + "/data/" + c.source);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Vulmoth::LevelGridFileData expected;
    std::string error;
    ASSERT_TRUE(Vulmoth::ParseLevelMap(source, expected, error)) << c.source << ": " << error;
    Level level;
    ASSERT_TRUE(level.LoadLevelData(c.file)) << c.file;
    EXPECT_EQ(level.width, static_cast<int32_t>(expected.width)) << c.file;
    EXPECT_EQ(level.height, static_cast<int32_t>(expected.height)) << c.file;
    for (uint32_t i = 0; i < expected.records.size(); ++i)
      ASSERT_EQ(level.tiles[i].terrain, expected.records[i].terrain) << c.file << " tile " << i;
  }
  GWFileSystem::DeleteInstance();
}

// Smoke and first-aid props from their templates in the Level's loader.
TEST_F(GridFiles, SmokeAndFirstAidPropsStandAtTheirTiles) {
  using namespace GlimmerwickGfx;
  Put("Props.bin", FileOf("cell 115\nmap\n.ABC\n\nA = marker \"Env Smoke\"\nB . marker \"Machine Smoke\"\n"
                          "C . marker \"Dressing Station Table\"\n"));
  GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  {
    Level bare;
    ASSERT_TRUE(bare.LoadLevelData("Props.bin"));
    // Without the templates there is nothing to play and nothing to show.
    EXPECT_EQ(bare.levelEffects.count, 0u);
    EXPECT_TRUE(bare.firstAidProps.empty());
    EXPECT_EQ(bare.grid.GetTile(3, 0)->flags, Vulmoth::kTileDressingStation);
  }
  Level level;
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(nullptr, "Effects.gfxMob", &level.loader, nullptr));
  auto* dummy = GWNode::AsNode(level.loader.CreateAsset("first_aid_dummy", GW_TYPE_DUMMY, false, nullptr));
  GWRef::AddChild(dummy, level.loader.CreateAsset("first_aid_box", GW_TYPE_DUMMY, false, nullptr));
  level.loader.CreateAsset("first_aid_pulse", GW_TYPE_ANIMATION_SET, false, nullptr);
  ASSERT_TRUE(level.LoadLevelData("Props.bin"));

  ASSERT_EQ(level.levelEffects.count, 2u);
  auto* smoke = static_cast<GWParticleSystemPlugin::GWPluginHolder*>(level.levelEffects.Get(0));
  ASSERT_NE(smoke->GetTable()[0].system, nullptr) << "the smoke plays under its own copy of the template";
  // At the trench tile's point, on the trench's floor.
  const GWNode* smokeNode = GWNode::AsNode(smoke->GetTable()[0].system->parent);
  ASSERT_NE(smokeNode, nullptr);
  EXPECT_EQ(smokeNode->name, "smoke");
  EXPECT_FLOAT_EQ(smokeNode->worldMatrix.m[12], 72.0f);
  EXPECT_FLOAT_EQ(smokeNode->worldMatrix.m[13], -24.0f);
  EXPECT_FLOAT_EQ(smokeNode->worldMatrix.m[14], -18.0f);
  EXPECT_FALSE(level.scene.IsRegistered(smokeNode));

  ASSERT_EQ(level.firstAidProps.size(), 1u);
  GWNode* prop = level.firstAidProps[0];
  EXPECT_NE(prop, dummy);
  EXPECT_EQ(prop->name, "first_aid_dummy");
  ASSERT_NE(prop->firstChild, nullptr);
  EXPECT_EQ(static_cast<GWNode*>(prop->firstChild)->name, "first_aid_box");
  EXPECT_TRUE(prop->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_TRUE(static_cast<GWNode*>(prop->firstChild)->nodeFlags & GW_NODE_HIDDEN);
  EXPECT_TRUE(level.scene.IsRegistered(prop));
  const GWVector3 at = Vulmoth::LevelTilePoint(level.landModel, 48.0f, 3, 0, 0);
  EXPECT_FLOAT_EQ(prop->worldMatrix.m[12], at.x);
  EXPECT_FLOAT_EQ(prop->worldMatrix.m[13], at.y);
  EXPECT_EQ(level.firstAidAnimations.size(), 1u);
}

}  // namespace

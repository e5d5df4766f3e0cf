// The mission's objectives: evaluation by kind (kill, heal, select, survive, reach an area
// within or for a number of turns, switch spawners on or off), the count-down at the
// squad's turns, a target that leaves the battle, making an objective current with its
// area shown and the last-objective save, and the objective's and its dialog's records
// byte for byte, round trip and damaged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "game/battle/AISpawner.h"
#include "game/battle/Objective.h"
#include "game/shell/SaveFiles.h"
#include "tests/units/TurnFixtures.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWFile;
using TurnsTest::Actor;
using TurnsTest::Field;

namespace {

std::string TempDir() {
  const char* tmp = std::getenv("TEST_TMPDIR");
  return std::string(tmp ? tmp : "/tmp/") + "objectives";
}

class Objectives : public testing::Test {
 protected:
  Objective* Make(uint32_t index, uint32_t kind, std::initializer_list<std::pair<int, int>> area = {}) {
    Objective* o = f.level->GetObjective(index);
    o->kind = kind;
    for (const auto& [x, y] : area) o->areaTiles.PushBack(f.Tile(x, y));
    return o;
  }
  // Six columns, three rows; the area objectives use the east column.
  Field f{{"......", "......", "......"}};
};

// The bytes a file object wrote, and a file object reading them back.
class Record {
 public:
  Record() {
    std::filesystem::create_directories(TempDir());
    path_ = TempDir() + "/record.bin";
  }
  ~Record() { std::filesystem::remove(path_); }
  GWFile& Writer() {
    EXPECT_TRUE(out_.OpenWrite(path_, 0, -1));
    return out_;
  }
  std::string Bytes() {
    out_.Close();
    std::ifstream in(path_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static void Read(GWFile& file, const std::string& bytes) {
    file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  }

 private:
  GWFile out_;
  std::string path_;
};

uint32_t U32At(const std::string& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

}  // namespace

TEST_F(Objectives, KillHealAndSelectFindTheirUnitAndAreDoneOnce) {
  Actor* captain = f.Add(1, 0, 0);
  Actor* soldier = f.Add(6, 1, 0);
  Actor* enemy = f.Add(14, 5, 0);

  Objective* kill = Make(1, Objective::kKill);
  kill->unitType = 14;
  EXPECT_EQ(kill->Evaluate(), Objective::kStatusPending);
  EXPECT_EQ(kill->unit, enemy);  // found by type, pending for this frame
  EXPECT_EQ(kill->Evaluate(), Objective::kStatusPending);
  enemy->flags |= Character::kFlagDead;
  EXPECT_EQ(kill->Evaluate(), Objective::kStatusDone);
  enemy->flags &= ~Character::kFlagDead;
  EXPECT_EQ(kill->Evaluate(), Objective::kStatusDone);  // done stays done
  EXPECT_EQ(kill->completed, 1);

  Objective* heal = Make(2, Objective::kHeal);
  heal->unitType = 6;
  EXPECT_EQ(heal->Evaluate(), Objective::kStatusPending);
  EXPECT_EQ(heal->unit, soldier);
  soldier->flags |= Character::kFlagItemUsed;
  EXPECT_EQ(heal->Evaluate(), Objective::kStatusDone);
  EXPECT_FALSE(soldier->flags & Character::kFlagItemUsed);

  Objective* select = Make(3, Objective::kSelectCharacter);
  select->unitType = 1;
  select->unit = soldier;
  EXPECT_EQ(select->Evaluate(), Objective::kStatusPending);
  EXPECT_EQ(select->completed, 0);
  select->unit = captain;
  EXPECT_EQ(select->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(select->status, Objective::kStatusDone);
}

TEST_F(Objectives, AKillTargetThatLeavesTheBattleCountsAsKilledAndIsNotFollowed) {
  f.Add(1, 0, 0);
  Actor* enemy = f.Add(14, 5, 0);
  Actor* second = f.Add(14, 5, 1);
  Objective* kill = Make(1, Objective::kKill);
  kill->unitType = 14;
  kill->Evaluate();
  ASSERT_EQ(kill->unit, enemy);
  Objective* area = Make(2, Objective::kReachArea);
  area->targets[0] = enemy;
  // Its death is handled: the battle deletes it.
  enemy->HP = 0;
  f.level->RemoveCharacter(enemy);
  EXPECT_EQ(kill->unit, nullptr);
  EXPECT_EQ(area->targets[0], nullptr);
  // Not the other enemy of the type: the one it was after is gone.
  EXPECT_EQ(kill->Evaluate(), Objective::kStatusDone);
  EXPECT_NE(kill->unit, second);
}

TEST_F(Objectives, ACompletedObjectiveStartsItsDialogAsTheRunningCutScene) {
  Actor* captain = f.Add(1, 0, 0);
  Objective* select = Make(1, Objective::kSelectCharacter);
  select->unitType = 1;
  select->unit = captain;
  AICutSceneStep line;
  line.portraitType = 1;
  line.speaker = captain;
  select->cutScene.steps.push_back(line);
  f.level->battleActive = 1;
  EXPECT_EQ(select->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(f.level->runningCutScene, &select->cutScene);
  EXPECT_EQ(select->cutScene.running, 1);
  EXPECT_EQ(f.level->battleActive, 0);
  EXPECT_EQ(f.hud->mode, LevelCharacterHUD::kModeCutScene);
}

TEST_F(Objectives, SurvivalAndCompleteInXCountTurns) {
  f.Add(1, 0, 0);
  struct Case {
    const char* what;
    uint32_t kind;
    uint32_t listed;  // the unit type that must survive or reach the area
    bool reach;       // the unit stands in the area before the last tick
    uint32_t expected[4];  // after 0, 1, 2 and 3 switches to the squad's turn
  } cases[] = {
      {"survival, the captain alive", Objective::kSurvival, 1, false, {2, 2, 0, 0}},
      {"survival of a type not on the field", Objective::kSurvival, 2, false, {2, 2, 1, 1}},
      {"complete in 3, not reached", Objective::kCompleteInX, 1, false, {2, 2, 2, 1}},
      {"complete in 3, reached", Objective::kCompleteInX, 1, true, {2, 2, 0, 0}},
  };
  uint32_t index = 1;
  for (const Case& c : cases) {
    Objective* o = Make(index++, c.kind, {{5, 0}});
    o->unitTypes[0] = c.listed;
    o->turnCount = c.kind == Objective::kSurvival ? 2 : 3;
    f.level->currentObjective = o;
    Character* captain = f.level->FindPlayerByType(1);
    Character::PlaceOnTile(captain, f.Tile(0, 0), nullptr);
    for (int switches = 0; switches < 4; ++switches) {
      if (switches == 2 && c.reach) Character::PlaceOnTile(captain, f.Tile(5, 0), nullptr);
      EXPECT_EQ(o->Evaluate(), c.expected[switches]) << c.what << ", switch " << switches;
      f.level->TickObjectiveCountdown();
    }
    // Reaching the area within the count releases the squad.
    EXPECT_FALSE(captain->flags & Character::kFlagAtObjective) << c.what;
  }
}

TEST_F(Objectives, AreaObjectivesHoldTheUnitsThatReachThem) {
  Actor* a = f.Add(1, 5, 0);
  Actor* b = f.Add(6, 5, 1);
  Actor* c = f.Add(6, 0, 2);
  f.level->turnQueue = {a, b, c};
  // Anyone of the squad: both units on the area are held and leave the turn order.
  Objective* anyone = Make(1, Objective::kReachArea, {{5, 0}, {5, 1}});
  anyone->unitTypes[0] = Objective::kAnyone;
  anyone->exit = 1;
  EXPECT_EQ(anyone->Evaluate(), Objective::kStatusDone);
  for (Actor* held : {a, b}) {
    EXPECT_TRUE(held->flags & Character::kFlagOutOfPlay);
    EXPECT_EQ(std::count(f.level->turnQueue.begin(), f.level->turnQueue.end(), held), 0);
  }
  EXPECT_EQ(anyone->targets[0], b);  // the last one held
  EXPECT_FALSE(c->flags & Character::kFlagOutOfPlay);
  EXPECT_EQ(f.level->turnQueue, std::vector<Character*>{c});

  // With a turn count the area must be held: every switch to the squad's turn counts
  // while the units holding it can act.
  Objective* hold = Make(2, Objective::kReachArea, {{2, 2}});
  hold->unitTypes[0] = 6;
  hold->turnCount = 2;
  f.level->currentObjective = hold;
  f.level->TickObjectiveCountdown();
  EXPECT_EQ(hold->turnCount, 2);  // not armed before it is reached
  // The first unit of type 6 is b, which stands elsewhere.
  EXPECT_EQ(hold->Evaluate(), Objective::kStatusPending);
  Character::PlaceOnTile(b, f.Tile(2, 2), nullptr);
  EXPECT_EQ(hold->Evaluate(), Objective::kStatusPending);
  EXPECT_EQ(hold->countdownArmed, 1);
  EXPECT_TRUE(b->flags & Character::kFlagAtObjective);
  b->AP = 0;
  f.level->TickObjectiveCountdown();
  EXPECT_EQ(hold->turnCount, 2);  // its holder could not act
  b->AP = 5;
  f.level->TickObjectiveCountdown();
  f.level->TickObjectiveCountdown();
  EXPECT_EQ(hold->turnCount, 0);
  EXPECT_EQ(hold->Evaluate(), Objective::kStatusDone);
  EXPECT_FALSE(b->flags & Character::kFlagAtObjective);

  // No units listed: the turns alone.
  Objective* wait = Make(3, Objective::kReachArea);
  wait->turnCount = 2;
  f.level->currentObjective = wait;
  EXPECT_EQ(wait->Evaluate(), Objective::kStatusPending);
  f.level->TickObjectiveCountdown();
  EXPECT_EQ(wait->Evaluate(), Objective::kStatusPending);
  f.level->TickObjectiveCountdown();
  EXPECT_EQ(wait->Evaluate(), Objective::kStatusDone);
}

TEST_F(Objectives, SpawnObjectivesSwitchTheirSpawnersOnOrOffForGood) {
  AISpawner* on = f.level->AddSpawnerTile(f.Tile(2, 0));
  AISpawner* off = f.level->AddSpawnerTile(f.Tile(3, 0));
  on->interval = 3;
  on->enabled = 0;
  off->maximum = 4;
  off->spawned = 1;
  Objective* start = Make(1, Objective::kSpawnOn);
  start->AddTile(f.Tile(2, 0));
  start->AddTile(f.Tile(2, 0));
  start->AddTile(f.Tile(4, 0));  // no spawner there
  EXPECT_EQ(start->spawnerTiles.size(), 2u);
  Objective* stop = Make(2, Objective::kSpawnOff);
  stop->AddTile(f.Tile(3, 0));
  EXPECT_EQ(start->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(on->enabled, 1);
  // Ticked at once: a spawner of no unit type spawns nothing and counts again from 0.
  EXPECT_EQ(on->counter, 0);
  EXPECT_EQ(stop->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(off->enabled, 0);
  EXPECT_EQ(off->spawned, 255);
  EXPECT_EQ(off->maximum, 0);
}

TEST_F(Objectives, MakingAnObjectiveCurrentShowsItsAreaAndLetsThePreviousOneGo) {
  namespace fs = std::filesystem;
  const std::string saves = TempDir() + "/saves";
  fs::remove_all(saves);
  fs::create_directories(saves);
  GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
  f.level->objectiveModel = static_cast<GlimmerwickGfx::GWTriangleModel*>(
      f.level->loader.CreateAsset("ObjMod", GlimmerwickGfx::GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  Actor* a = f.Add(1, 5, 0);
  Actor* b = f.Add(6, 5, 1);
  Objective* first = Make(1, Objective::kReachArea, {{5, 0}, {5, 1}});
  Objective* second = Make(2, Objective::kKill);

  f.level->SetCurrentObjective(first);
  EXPECT_EQ(first->status, Objective::kStatusPending);
  EXPECT_EQ(first->marker, f.level->objectiveModel);
  EXPECT_FALSE(f.level->objectiveModel->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  ASSERT_NE(f.level->objectiveModel->mesh, nullptr);
  EXPECT_EQ(f.level->objectiveModel->mesh->vertexBuffer.vertexCount, 8u);  // a quad a tile
  const std::string lastObjective = saves + "/" + SaveFileName(0, kSaveLastObjective);
  EXPECT_FALSE(fs::exists(lastObjective));  // the first objective writes no save

  first->targets[0] = a;
  first->targets[2] = b;  // after the first empty one: left alone
  a->flags |= Character::kFlagAtObjective;
  b->flags |= Character::kFlagAtObjective;
  f.level->SetCurrentObjective(second);
  EXPECT_TRUE(f.level->objectiveModel->nodeFlags & GlimmerwickGfx::GW_NODE_HIDDEN);
  EXPECT_FALSE(a->flags & Character::kFlagAtObjective);
  EXPECT_TRUE(b->flags & Character::kFlagAtObjective);
  EXPECT_EQ(second->status, Objective::kStatusPending);
  EXPECT_EQ(second->marker, nullptr);  // no area
  EXPECT_TRUE(fs::exists(lastObjective));

  // The end of the chain is saved too; the tutorial never saves.
  fs::remove(lastObjective);
  f.level->SetCurrentObjective(nullptr);
  EXPECT_EQ(f.level->currentObjective, nullptr);
  EXPECT_TRUE(fs::exists(lastObjective));
  fs::remove(lastObjective);
  f.app->levelId = 1;
  f.level->SetCurrentObjective(first);
  f.level->SetCurrentObjective(second);
  EXPECT_FALSE(fs::exists(lastObjective));
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  fs::remove_all(saves);
}

TEST_F(Objectives, TheRecordHasItsFieldsAtTheirOffsetsAndComesBackWhole) {
  Actor* captain = f.Add(1, 0, 0);
  Actor* enemy = f.Add(14, 4, 2);
  Objective* o = Make(3, Objective::kCompleteInX, {{5, 2}, {5, 0}, {4, 1}});
  o->status = Objective::kStatusPending;
  o->unitTypes[0] = 1;
  o->unitTypes[1] = 42;
  o->turnCount = 7;
  o->textId = 0x10405;
  o->countdownArmed = 1;
  o->exit = 1;
  o->unitType = 14;
  o->unit = enemy;  // an enemy's id is saved, but comes back as none
  o->targets[1] = captain;
  o->AddTile(f.Tile(2, 1));
  o->AddTile(f.Tile(3, 1));
  AICutSceneStep line;
  line.portraitType = 1;
  line.speaker = captain;
  line.textId = 0x10400;
  o->cutScene.steps.push_back(line);

  Record record;
  o->Save(record.Writer());
  const std::string b = record.Bytes();
  EXPECT_EQ(U32At(b, 0), 3u);
  EXPECT_EQ(U32At(b, 4), Objective::kStatusPending);
  EXPECT_EQ(U32At(b, 8), Objective::kCompleteInX);
  EXPECT_EQ(U32At(b, 12), 1u);
  EXPECT_EQ(U32At(b, 16), 42u);
  EXPECT_EQ(U32At(b, 40), 0u);
  EXPECT_EQ(U32At(b, 44), 7u);
  EXPECT_EQ(U32At(b, 48), 0x10405u);
  EXPECT_EQ(b.substr(52, 3), std::string("\0\1\1", 3));
  EXPECT_EQ(U32At(b, 55), 14u);
  EXPECT_EQ(U32At(b, 59), 3u);  // area tiles
  EXPECT_EQ(U32At(b, 63), 2u);  // spawner tiles
  EXPECT_EQ(b.substr(67, 4), std::string("\2\1\3\1", 4));
  EXPECT_EQ(b.substr(71, 6), std::string("\5\2\5\0\4\1", 6));
  EXPECT_EQ(U32At(b, 77), enemy->uniqueId);
  EXPECT_EQ(U32At(b, 81), 0u);
  EXPECT_EQ(U32At(b, 85), captain->uniqueId);
  const size_t scene = 67 + 4 + 6 + 36;
  EXPECT_EQ(U32At(b, scene + 2), 1u);  // the dialog's one line

  // Read back into the Level's objective of that index, made anew.
  f.level->objectives.Clear();
  GWFile in;
  Record::Read(in, b);
  Objective* back = Objective::Load(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(f.level->GetObjective(3), back);
  EXPECT_EQ(back->kind, Objective::kCompleteInX);
  EXPECT_EQ(back->turnCount, 7);
  EXPECT_EQ(back->textId, 0x10405u);
  EXPECT_EQ(back->countdownArmed, 1);
  EXPECT_EQ(back->exit, 1);
  EXPECT_EQ(back->completed, 0);
  EXPECT_EQ(back->unitTypes[1], 42u);
  EXPECT_EQ(back->unit, nullptr);
  EXPECT_EQ(back->targets[1], captain);
  ASSERT_EQ(back->areaTiles.count, 3u);
  EXPECT_EQ(back->areaTiles.head->element, f.Tile(5, 2));
  EXPECT_EQ(back->areaTiles.head->next->next->element, f.Tile(4, 1));
  EXPECT_EQ(back->spawnerTiles, (std::vector<LevelTile*>{f.Tile(2, 1), f.Tile(3, 1)}));
  ASSERT_EQ(back->cutScene.steps.size(), 1u);
  EXPECT_EQ(back->cutScene.steps[0].speaker, captain);
  EXPECT_EQ(back->cutScene.steps[0].textId, 0x10400);
}

TEST_F(Objectives, ARecordOfOutsideValuesKeepsWhatFitsAndADamagedOneGivesNone) {
  Objective* o = Make(4, Objective::kReachArea, {{1, 1}});
  Record record;
  o->Save(record.Writer());
  std::string b = record.Bytes();
  // A unit type beyond the table, a spawner tile twice, an area tile off the grid.
  b.replace(55, 4, std::string("\x32\0\0\0", 4));
  const std::string tiles = std::string("\x02\0\0\0\x02\0\0\0", 8) + std::string("\1\2\1\2", 4) +
                            std::string("\1\1\x09\0", 4);
  b.replace(59, 8 + 2, tiles);
  GWFile in;
  Record::Read(in, b);
  Objective* back = Objective::Load(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->unitType, 42u);
  EXPECT_EQ(back->spawnerTiles, std::vector<LevelTile*>{f.Tile(1, 2)});
  ASSERT_EQ(back->areaTiles.count, 1u);
  EXPECT_EQ(back->areaTiles.head->element, f.Tile(1, 1));

  // Cut anywhere, the record is refused; the file is never read past its end.
  Record whole;
  o->Save(whole.Writer());
  const std::string full = whole.Bytes();
  for (size_t n = 0; n < full.size(); ++n) {
    GWFile cut;
    const std::string part = full.substr(0, n);
    Record::Read(cut, part);
    EXPECT_EQ(Objective::Load(cut), nullptr) << n << " bytes";
  }
  // Counts that the bytes left could never hold.
  for (size_t at : {size_t{59}, size_t{63}}) {
    std::string huge = full;
    huge.replace(at, 4, std::string("\xff\xff\xff\x7f", 4));
    GWFile in2;
    Record::Read(in2, huge);
    EXPECT_EQ(Objective::Load(in2), nullptr) << at;
  }
}

TEST(ObjectiveRecord, WithoutABattleTheObjectiveIsTheCallersOwn) {
  Objective o;
  o.index = 9;
  o.kind = Objective::kSurvival;
  Record record;
  o.Save(record.Writer());
  GWFile in;
  const std::string b = record.Bytes();
  Record::Read(in, b);
  Objective* back = Objective::Load(in);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->index, 9u);
  EXPECT_EQ(back->kind, Objective::kSurvival);
  delete back;
}

TEST(CutSceneRecord, AGuestlessSceneEndsWithNoGuestAndNoTilesAndTheLongestTextIsKept) {
  AIObjectiveCutScene scene;
  AICutSceneStep line;
  line.text = std::string(300, 'x');
  scene.steps.push_back(line);
  Record record;
  scene.Save(record.Writer());
  const std::string b = record.Bytes();
  EXPECT_EQ(b.substr(b.size() - 13), std::string("\x2A\0\0\0", 4) + std::string(8, '\xff') + "\x01");

  AIObjectiveCutScene back;
  GWFile in;
  std::string changed = b;
  changed.replace(changed.size() - 13, 4, std::string("\x32\0\0\0", 4));
  Record::Read(in, changed);
  ASSERT_TRUE(back.Load(in));
  EXPECT_EQ(back.guestType, AIObjectiveCutScene::kNoGuest);
  EXPECT_EQ(back.startTile, nullptr);
  EXPECT_EQ(back.exitTile, nullptr);
  ASSERT_EQ(back.steps.size(), 1u);
  EXPECT_EQ(back.steps[0].text, std::string(255, 'x'));

  // More lines than the bytes left could hold.
  std::string huge = b;
  huge.replace(2, 4, std::string("\xff\xff\xff\x0f", 4));
  GWFile in2;
  Record::Read(in2, huge);
  EXPECT_FALSE(back.Load(in2));
}

TEST(ObjectiveKinds, TheTypeStringsNameTheKindsExactly) {
  const struct {
    const char* name;
    uint32_t kind;
  } cases[] = {{"Kill", 1},
               {"Heal", 2},
               {"SelectCharacter", 3},
               {"CompleteInX", 4},
               {"Survival", 5},
               {"Standard Spawn On", 6},
               {"Standard Spawn Off", 7},
               {"kill", 0},
               {"", 0},
               {nullptr, 0}};
  for (const auto& c : cases) EXPECT_EQ(Objective::KindFromName(c.name), c.kind) << (c.name ? c.name : "null");
}

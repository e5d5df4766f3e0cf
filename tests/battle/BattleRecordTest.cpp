// The battle's record in a campaign save: a battle saved in the middle of a turn and read
// into a new Level gives back the mission's state and the same units on the same tiles,
// queued and selected as they were, while a killed enemy whose death still plays is left
// out of both the units and the queue; a knocked-out squad member comes back knocked out;
// a record cut short or damaged stops the reading without harm; and a campaign save taken
// in battle resumes its battle, or, damaged, leaves it unloaded with a box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWNode.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/platform/GWMessageBox.h"
#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "game/battle/LevelCharacterHUD.h"
#include "game/battle/LevelGrid.h"
#include "game/battle/LevelState.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"
#include "tests/battle/BattleFixtures.h"
#include "tests/units/UnitsFixtures.h"

using Vulmoth::Character;
using Vulmoth::Level;

namespace {

uint32_t U32At(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  if (at + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

class BattleRecord : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.loaded);
    app->SetLevel(2);
    saved = BattleTest::GridLevel(8, 6);
  }
  Character* Spawn(Level& level, int x, int y, const char* name) {
    Character* unit = level.SpawnCharacter(&level.tiles[y * level.width + x], name);
    EXPECT_NE(unit, nullptr) << name;
    return unit;
  }
  std::string Record(Level& level) {
    return UnitsTest::Written([&](GlimmerwickFramework::GWFile& f) { level.SaveState(&f); });
  }
  // A new battle of the same grid with the record read into it.
  std::unique_ptr<Level> Resumed(const std::string& record, bool* read = nullptr) {
    auto level = BattleTest::GridLevel(8, 6);
    GlimmerwickFramework::GWFile f;
    UnitsTest::OpenBytes(f, record);
    const bool ok = level->ReadBattleRecord(f);
    if (read) *read = ok;
    return level;
  }
  static Character* Named(Level& level, const std::string& name) {
    for (auto* n = level.allUnits.head; n; n = n->next)
      if (name == static_cast<Character*>(n->element)->GetName()) return static_cast<Character*>(n->element);
    return nullptr;
  }
  static std::vector<std::string> QueueNames(const Level& level) {
    std::vector<std::string> names;
    for (const Character* unit : level.turnQueue) names.push_back(unit->GetName());
    return names;
  }

  BattleTest::SampleApp data;
  Vulmoth::VulmothApp* app = data.app.get();
  BattleTest::RecordedClasses classes;
  std::unique_ptr<Level> saved;
};

}  // namespace

TEST_F(BattleRecord, ABattleSavedMidTurnComesBackInANewLevel) {
  Level& a = *saved;
  Character* captain = Spawn(a, 1, 1, "Captain Zuve");
  Character* sergeant = Spawn(a, 2, 3, "British Sergeant");
  Character* gunner = Spawn(a, 5, 4, "German Soldier");
  Character* killed = Spawn(a, 6, 2, "German Soldier");
  ASSERT_TRUE(captain && sergeant && gunner && killed);
  captain->SetTypeName("Zuve");
  sergeant->SetTypeName("Sgt Brackley");
  gunner->SetTypeName("Gunner");
  killed->SetTypeName("Fallen");
  captain->HP = 11;
  captain->AP = 3;
  captain->SAN = 17;
  captain->flags |= Character::kFlagTargetsBuilt;
  gunner->HP = gunner->MinHP + 2;
  killed->HP = killed->MinHP;
  killed->flags |= Character::kFlagDead;
  a.experience = 120;
  a.score = 450;
  a.money = 75;
  a.turnCounter = 2;
  a.levelStartSaved = 1;
  a.artilleryAvailable = 0;
  a.mustSurvive[0] = 1;
  a.mustSurvive[1] = 13;
  a.turnQueue = {captain, sergeant, killed};
  a.hud->selectedUnit = captain;

  const std::string record = Record(a);
  // Three units: the killed enemy is left out, and out of the queue too, and the counts
  // say so.
  ASSERT_GT(record.size(), 54u);
  EXPECT_EQ(U32At(record, 0), 1u);
  EXPECT_EQ(U32At(record, 4), 13u);
  EXPECT_EQ(U32At(record, 32), 120u);
  EXPECT_EQ(U32At(record, 44), 2u);
  EXPECT_EQ(record[48], 1);
  EXPECT_EQ(record[49], 0);
  EXPECT_EQ(U32At(record, 50), 3u);
  // The end: the queue's two ids from its back, no spawner, no objective and none current,
  // and the start dialog with no lines and no guest.
  const std::string tail = record.substr(record.size() - 23 - 12 - 12);
  EXPECT_EQ(U32At(tail, 0), 2u);
  EXPECT_EQ(U32At(tail, 4), sergeant->uniqueId);
  EXPECT_EQ(U32At(tail, 8), captain->uniqueId);
  EXPECT_EQ(U32At(tail, 12), 0u);
  EXPECT_EQ(U32At(tail, 16), 0u);
  EXPECT_EQ(U32At(tail, 20), 0xFFFFFFFFu);
  EXPECT_EQ(tail.substr(24),
            std::string("\0\0\0\0\0\0\0\0\0\0\x2A\0\0\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01", 23));
  EXPECT_EQ(U32At(record, record.size() - 23 - 12 - 16), captain->uniqueId) << "the selected unit";

  bool read = false;
  std::unique_ptr<Level> b = Resumed(record, &read);
  ASSERT_TRUE(read);
  EXPECT_EQ(b->experience, 120u);
  EXPECT_EQ(b->score, 450u);
  EXPECT_EQ(b->money, 75u);
  EXPECT_EQ(b->turnCounter, 2u);
  EXPECT_EQ(b->levelStartSaved, 1);
  EXPECT_EQ(b->artilleryAvailable, 0);
  EXPECT_EQ(b->mustSurvive[1], 13u);
  EXPECT_EQ(b->allUnits.count, 3u);
  EXPECT_EQ(Named(*b, "Fallen"), nullptr);
  for (const Character* was : {captain, sergeant, gunner}) {
    SCOPED_TRACE(was->GetName());
    Character* now = Named(*b, was->GetName());
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->uniqueId, was->uniqueId);
    EXPECT_EQ(now->unitTypeId, was->unitTypeId);
    ASSERT_NE(now->tile, nullptr);
    EXPECT_EQ(now->tile->x, was->tile->x);
    EXPECT_EQ(now->tile->y, was->tile->y);
    EXPECT_EQ(now->tile->occupant, now);
    EXPECT_EQ(now->HP, was->HP);
    EXPECT_EQ(now->AP, was->AP);
    EXPECT_EQ(now->SAN, was->SAN);
    EXPECT_EQ(now->flags, was->flags);
    EXPECT_TRUE(b->scene.IsRegistered(now->rootModel));
    const auto& played = static_cast<BattleTest::RecordingUnit*>(now)->played;
    EXPECT_EQ(played.state, Vulmoth::kAnimIdle);
    EXPECT_TRUE(played.loop);
    EXPECT_FLOAT_EQ(played.factor, 1.0f);
  }
  EXPECT_EQ(QueueNames(*b), (std::vector<std::string>{"Zuve", "Sgt Brackley"}));
  ASSERT_NE(b->hud->selectedUnit, nullptr);
  EXPECT_STREQ(b->hud->selectedUnit->GetName(), "Zuve");
  EXPECT_EQ(b->currentObjective, nullptr);
}

TEST_F(BattleRecord, AKnockedOutSquadMemberComesBackDownAndTheSavedSelectionWithoutAQueue) {
  Character* down = Spawn(*saved, 1, 1, "Captain Zuve");
  Character* standing = Spawn(*saved, 3, 1, "British Sergeant");
  ASSERT_TRUE(down && standing);
  down->SetTypeName("Zuve");
  standing->SetTypeName("Sgt Brackley");
  down->HP = down->MinHP;
  down->animState = Vulmoth::kAnimKnockedOut;
  down->flags |= Character::kFlagIncapacitated;
  saved->hud->selectedUnit = standing;
  std::unique_ptr<Level> b = Resumed(Record(*saved));
  Character* back = Named(*b, "Zuve");
  ASSERT_NE(back, nullptr);
  const auto& played = static_cast<BattleTest::RecordingUnit*>(back)->played;
  EXPECT_EQ(played.state, Vulmoth::kAnimKnockedOut);
  EXPECT_FALSE(played.loop);
  EXPECT_TRUE(played.force);
  EXPECT_FLOAT_EQ(played.factor, 10000.0f);
  EXPECT_FALSE(played.incapacitatedWhilePlaying);
  EXPECT_TRUE(back->flags & Character::kFlagIncapacitated);
  ASSERT_NE(b->hud->selectedUnit, nullptr);
  EXPECT_STREQ(b->hud->selectedUnit->GetName(), "Sgt Brackley");
  EXPECT_TRUE(b->turnQueue.empty());
}

TEST_F(BattleRecord, TheGridsSpawnersGiveWayToTheSavedOnes) {
  std::unique_ptr<Level> b = BattleTest::GridLevel(8, 6);
  b->AddSpawnerTile(&b->tiles[9]);
  GlimmerwickFramework::GWFile f;
  const std::string record = Record(*saved);
  UnitsTest::OpenBytes(f, record);
  ASSERT_TRUE(b->ReadBattleRecord(f));
  EXPECT_EQ(b->spawnerTiles.count, 0u);
  EXPECT_EQ(b->tiles[9].spawner, nullptr);
}

TEST_F(BattleRecord, ARecordCutShortOrDamagedStopsTheReading) {
  Character* captain = Spawn(*saved, 1, 1, "Captain Zuve");
  ASSERT_NE(captain, nullptr);
  saved->turnQueue = {captain};
  const std::string record = Record(*saved);
  // Every prefix is refused, and the whole is taken.
  for (size_t n = 0; n < record.size(); n += n < 80 ? 1 : 37) {
    bool read = true;
    Resumed(record.substr(0, n), &read);
    EXPECT_FALSE(read) << n;
  }
  bool read = false;
  Resumed(record, &read);
  EXPECT_TRUE(read);
  // Counts far beyond the bytes there are: units, queue ids, spawners, objectives.
  const size_t units = 50;
  const size_t queue = record.size() - 23 - 12 - 8;
  struct Damage {
    const char* what;
    size_t at;
    uint32_t value;
  };
  const Damage damages[] = {{"unit count", units, 0x7FFFFFFF},
                            {"queue length", queue, 0x40000000},
                            {"spawner count", record.size() - 23 - 12, 5},
                            {"objective count", record.size() - 23 - 8, 3}};
  for (const Damage& d : damages) {
    std::string broken = record;
    std::memcpy(&broken[d.at], &d.value, 4);
    Resumed(broken, &read);
    EXPECT_FALSE(read) << d.what;
  }
}

namespace {
// A save folder of the test's own, and the campaign saves written into it.
class ResumedBattle : public BattleRecord {
 protected:
  void SetUp() override {
    BattleRecord::SetUp();
    folder = testing::TempDir() + "gw_resumed_battle_" +
             testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, folder, "SaveGames", true);
    GlimmerwickPlatform::GWClearMessageBoxLog();
  }
  void TearDown() override { std::filesystem::remove_all(folder); }
  // The battle a campaign load makes of the save, begun and loaded as the loading screen
  // does it (its level file's grid is level 2's, larger than the saved battle's).
  std::unique_ptr<Level> Load(const char* name) {
    std::unique_ptr<Level> battle(dynamic_cast<Level*>(app->LoadGame(name)));
    if (!battle) return nullptr;
    EXPECT_NE(dynamic_cast<Vulmoth::LevelState*>(battle.get()), nullptr);
    EXPECT_EQ(app->pendingLoad, 1);
    battle->Begin(0);
    battle->Load();
    return battle;
  }
  std::string folder;
};
}  // namespace

TEST_F(ResumedBattle, ACampaignSaveTakenInBattleResumesItsBattle) {
  Character* captain = Spawn(*saved, 2, 2, "Captain Zuve");
  ASSERT_NE(captain, nullptr);
  captain->SetTypeName("Zuve");
  saved->turnCounter = 2;
  saved->turnQueue = {captain};
  app->counters.score = 321;
  app->currentSection = saved.get();
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  app->currentSection = nullptr;
  app->counters.score = 0;

  std::unique_ptr<Level> battle = Load("lastTurn.data");
  ASSERT_NE(battle, nullptr);
  EXPECT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_EQ(app->counters.score, 321u);
  EXPECT_EQ(battle->turnCounter, 2u);
  ASSERT_NE(Named(*battle, "Zuve"), nullptr);
  EXPECT_EQ(QueueNames(*battle), std::vector<std::string>{"Zuve"});
  EXPECT_EQ(app->pendingLoad, 0);
  EXPECT_EQ(app->saveFile.image, nullptr) << "the save is closed once its battle is read";
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
}

TEST_F(ResumedBattle, ABattleRecordThatCannotBeReadLeavesTheBattleUnloadedAndSaysSo) {
  Spawn(*saved, 2, 2, "Captain Zuve");
  app->currentSection = saved.get();
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  app->currentSection = nullptr;
  // The battle's record cut in the middle of its unit.
  const std::string path = folder + "/lastTurn.data";
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 60);

  std::unique_ptr<Level> battle = Load("lastTurn.data");
  ASSERT_NE(battle, nullptr);
  EXPECT_FALSE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded)
      << "the loading screen then goes back to the main menu";
  EXPECT_EQ(app->pendingLoad, 0);
  EXPECT_EQ(app->saveFile.image, nullptr);
  const auto& boxes = GlimmerwickPlatform::GWMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Warning");
  EXPECT_EQ(boxes[0].text, "The saved game \"lastTurn.data\" is damaged and was not loaded.");
}

namespace {
// What a battle is, as far as a resume must give it back.
struct Snapshot {
  std::vector<std::string> units;  // name, type, tile, hit points, action points, flags; sorted
  std::vector<std::string> queue;
  uint32_t current = 0;
  std::vector<std::string> objectives;  // number, status, next's number
  // tile, type, interval, maximum, spawned, counter, trigger tile, radius, on, fixed, events
  std::vector<std::string> spawners;
  size_t dialogLines = 0;
  uint8_t dialogFinished = 0;
  uint32_t turn = 0;
};
Snapshot Take(const Level& level) {
  Snapshot s;
  for (auto* n = level.allUnits.head; n; n = n->next) {
    const auto* u = static_cast<const Character*>(n->element);
    s.units.push_back(std::string(u->GetName()) + " " + std::to_string(u->unitTypeId) + " (" +
                      std::to_string(u->tile ? u->tile->x : 255) + "," +
                      std::to_string(u->tile ? u->tile->y : 255) + ") " + std::to_string(u->HP) + " " +
                      std::to_string(u->AP) + " " + std::to_string(u->flags));
  }
  // The list's order is the sides' sort of it, not a thing a save keeps.
  std::sort(s.units.begin(), s.units.end());
  for (const Character* u : level.turnQueue) s.queue.push_back(u->GetName());
  s.current = level.currentObjective ? level.currentObjective->index : 0;
  for (auto* n = level.objectives.head; n; n = n->next) {
    const auto* o = static_cast<const Vulmoth::Objective*>(n->element);
    s.objectives.push_back(std::to_string(o->index) + " " + std::to_string(o->status) + " " +
                           std::to_string(o->next ? o->next->index : 0));
  }
  for (auto* n = level.spawnerTiles.head; n; n = n->next) {
    const auto* tile = static_cast<const Vulmoth::LevelTile*>(n->element);
    const Vulmoth::AISpawner* sp = tile->spawner;
    if (!sp) {
      s.spawners.push_back("none");
      continue;
    }
    std::string line =
        "(" + std::to_string(tile->x) + "," + std::to_string(tile->y) + ") " + std::to_string(sp->unitType) +
        " " + std::to_string(sp->interval) + " " + std::to_string(sp->maximum) + " " +
        std::to_string(sp->spawned) + " " + std::to_string(sp->counter) + " (" +
        std::to_string(sp->triggerTile ? sp->triggerTile->x : 255) + "," +
        std::to_string(sp->triggerTile ? sp->triggerTile->y : 255) + ") " + std::to_string(sp->radius) + " " +
        std::to_string(sp->enabled) + " " + std::to_string(sp->fixed);
    for (const Vulmoth::AISpawnEvent* e : sp->events)
      if (e)
        line += " [" + std::to_string(e->id) + " " + std::to_string(e->flag) + " " +
                std::to_string(e->unitTypes[0]) + "]";
    s.spawners.push_back(line);
  }
  s.dialogLines = level.startDialog.steps.size();
  s.dialogFinished = level.startDialog.finished;
  s.turn = level.turnCounter;
  return s;
}
}  // namespace

TEST_F(ResumedBattle, LevelTwoInItsSecondTurnComesBackAsItWas) {
  saved.reset();
  app->SetLevel(2);
  for (const char* name : {"Captain Zuve", "Sapper Dezov"}) {
    Character* unit = Vulmoth::CreateCharacterByName(name);
    ASSERT_NE(unit, nullptr) << name;
    unit->SetTypeName(name);
    app->AddRosterEntry(Vulmoth::RosterEntryFor(unit));
  }
  std::unique_ptr<Level> battle = std::make_unique<Level>(2);
  battle->Begin(0);
  battle->Load();
  ASSERT_TRUE(battle->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  ASSERT_NE(battle->currentObjective, nullptr);
  ASSERT_FALSE(battle->startDialog.steps.empty());
  // The squad's second turn: a wound, points spent, the dialog over, the spawner switched on
  // and part of the way to its next unit (not as the grid file makes it).
  ASSERT_GT(battle->spawnerTiles.count, 0u) << "level 2 has a spawner";
  auto* spawnerTile = static_cast<Vulmoth::LevelTile*>(battle->spawnerTiles.head->element);
  ASSERT_NE(spawnerTile->spawner, nullptr);
  spawnerTile->spawner->enabled = 1;
  spawnerTile->spawner->spawned = 1;
  spawnerTile->spawner->counter = 1;
  battle->turnCounter = 2;
  Character* first = battle->turnQueue.front();
  first->HP = static_cast<uint8_t>(first->HP - 3);
  first->AP = 2;
  battle->startDialog.finished = 1;
  const Snapshot before = Take(*battle);
  ASSERT_GE(before.units.size(), 3u);
  app->currentSection = battle.get();
  ASSERT_TRUE(app->SaveGame("lastTurn.data"));
  app->currentSection = nullptr;
  battle.reset();
  app->ClearRoster();

  std::unique_ptr<Level> resumed = Load("lastTurn.data");
  ASSERT_NE(resumed, nullptr);
  ASSERT_TRUE(resumed->flags & GlimmerwickFramework::GWGameSection::kFlagLoaded);
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());
  const Snapshot after = Take(*resumed);
  EXPECT_EQ(after.units, before.units) << "no unit of the mission's set-up besides the saved ones";
  EXPECT_EQ(after.queue, before.queue);
  EXPECT_EQ(after.current, before.current);
  EXPECT_EQ(after.objectives, before.objectives);
  EXPECT_EQ(after.spawners, before.spawners) << "the saved spawners stand in for the grid file's, none twice";
  EXPECT_EQ(after.dialogLines, before.dialogLines);
  EXPECT_EQ(after.dialogFinished, 1);
  EXPECT_EQ(after.turn, 2u);
  ASSERT_NE(resumed->currentObjective, nullptr);
  EXPECT_EQ(resumed->currentObjective->marker, static_cast<GlimmerwickGfx::GWNode*>(resumed->objectiveModel))
      << "its area shown";
  EXPECT_EQ(app->pendingLoad, 0);
}

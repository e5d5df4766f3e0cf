// The enemy spawners on a small battlefield over the sample data: the trigger distance,
// the interval and maximum turn by turn, where a unit appears when the spawner's tile is
// taken, a type without a prototype, objectives switching spawners, and the saved record.
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/GWNode.h"
#include "game/battle/Objective.h"
#include "game/units/Character.h"
#include "tests/battle/EventFixtures.h"

using namespace Vulmoth;
using EventsTest::Battlefield;
using UnitsTest::OpenBytes;
using UnitsTest::U32;
using UnitsTest::U8s;

namespace {

void PlaceTileAt(LevelTile* tile, float x, float y, float z) {
  tile->position[0] = x;
  tile->position[1] = y;
  tile->position[2] = z;
}

// The empty spawn-message record: no lines or focus, no guest, no tiles, the scripted
// guest flag, no spawn tile.
std::string EmptyMessageRecord() {
  return U8s({0, 0}) + U32(0) + U32(0) + U32(42) + std::string(8, '\xFF') + U8s({1}) + U8s({255, 255});
}

std::string EventRecord(uint32_t id, uint8_t flag, uint32_t firstType) {
  std::string types = U32(firstType);
  for (int i = 1; i < 8; ++i) types += U32(0);
  return U32(id) + U8s({flag}) + types + EmptyMessageRecord();
}

std::string SpawnerHeader(uint8_t events, int triggerX = 255, int triggerY = 255) {
  return U32(14) + U32(2) + U32(3) + U32(1) + U32(2) + U8s({4, 1, 0, triggerX, triggerY, events});
}

}  // namespace

TEST(Spawner, ASquadMemberWithinTheTriggerDistanceSwitchesItOn) {
  const struct {
    uint8_t radius;
    bool trigger;
    float x, z;  // the squad member's tile, from the trigger tile
    bool on;
  } cases[] = {
      {4, true, 96.0f, 0.0f, true},   // 4 x 0.5 x 48
      {4, true, 96.5f, 0.0f, false},
      {4, true, 0.0f, 96.0f, true},   // the distance is taken in three dimensions
      {4, true, 60.0f, 80.0f, false},  // 100 away
      {0, true, 0.0f, 0.0f, false},   // radius 0: never by distance
      {4, false, 0.0f, 0.0f, false},  // no trigger tile
  };
  for (const auto& c : cases) {
    Battlefield f;
    Character* squad = f.Spawn("British Soldier", 1, 1);
    ASSERT_NE(squad, nullptr);
    AISpawner* s = f.Spawner(8, 6, 14, 2, 3);
    s->enabled = 0;
    s->radius = c.radius;
    s->triggerTile = c.trigger ? f.Tile(6, 2) : nullptr;
    PlaceTileAt(f.Tile(6, 2), 0.0f, 0.0f, 0.0f);
    PlaceTileAt(squad->tile, c.x, 0.0f, c.z);
    f.level->UpdateSpawners();
    EXPECT_EQ(s->enabled, c.on ? 1 : 0) << int(c.radius) << " " << c.x << " " << c.z;
    // Switched on, it spawns at once; off, its counter stands.
    EXPECT_EQ(f.Enemies(), c.on ? 1 : 0);
    EXPECT_EQ(s->counter, 0);
  }
}

TEST(Spawner, IntervalTwoAndMaximumThreeSpawnEveryThirdTurnFromTheTurnItIsSwitchedOn) {
  Battlefield f;
  Character* squad = f.Spawn("British Soldier", 0, 0);
  AISpawner* s = f.Spawner(8, 5, 14, 2, 3);
  s->enabled = 0;
  s->radius = 4;
  s->triggerTile = f.Tile(2, 0);
  PlaceTileAt(squad->tile, 1000.0f, 0.0f, 0.0f);  // far away for two turns
  std::string counts;
  for (int turn = 1; turn <= 14; ++turn) {
    if (turn == 3) PlaceTileAt(squad->tile, f.Tile(2, 0)->position[0], f.Tile(2, 0)->position[1], 0.0f);
    f.level->UpdateSpawners();
    counts += std::to_string(f.Enemies());
  }
  // On at turn 3: units at turns 3, 6 and 9, then none.
  EXPECT_EQ(counts, "00111222333333");
  EXPECT_EQ(s->spawned, 3);
}

TEST(Spawner, ATakenSpawnTileSendsTheUnitToItsNeighboursInTheirOrder) {
  Battlefield f;
  AISpawner* s = f.Spawner(5, 3, 14, 0, 10);
  s->enabled = 1;
  const int expected[][2] = {{5, 3}, {4, 3}, {4, 2}, {6, 3}, {6, 2}, {5, 2}, {5, 4}, {4, 4}, {6, 4}};
  for (const auto& at : expected) {
    f.level->UpdateSpawners();
    const LevelTile* tile = f.Tile(at[0], at[1]);
    ASSERT_NE(tile->occupant, nullptr) << at[0] << "," << at[1];
    EXPECT_EQ(tile->occupant->unitTypeId, 14);
  }
  // Every neighbour taken: the nearest free tile of the grid.
  f.level->UpdateSpawners();
  EXPECT_EQ(f.Enemies(), 10);
  EXPECT_EQ(s->spawned, 10);
}

TEST(Spawner, ATypeWithoutAPrototypeOrATileSpawnsNothingAndStartsItsCountAgain) {
  for (int32_t type : {0, 42, 40}) {
    Battlefield f;
    AISpawner* s = f.Spawner(5, 3, type, 1, 3);
    s->enabled = 1;
    s->counter = 1;
    f.level->UpdateSpawners();
    EXPECT_EQ(f.Enemies(), 0) << type;
    EXPECT_EQ(s->counter, 0) << type;
    EXPECT_EQ(s->spawned, 0) << type;
    f.level->UpdateSpawners();
    EXPECT_EQ(s->counter, 1) << type;
  }
  // A field with no walkable tile left.
  Battlefield f(3, 1);
  for (int x = 0; x < 3; ++x) f.Tile(x, 0)->terrain = 2;
  AISpawner* s = f.Spawner(1, 0, 14, 0, 3);
  s->enabled = 1;
  f.Tile(1, 0)->terrain = 0;
  f.Spawn("German Dummy 2", 1, 0);
  f.level->UpdateSpawners();
  EXPECT_EQ(f.Enemies(), 1);
  EXPECT_EQ(s->spawned, 0);
}

TEST(Spawner, AFixedSpawnersUnitsNeverMoveAndJoinTheScene) {
  Battlefield f;
  AISpawner* s = f.Spawner(5, 3, 14, 0, 2);
  s->enabled = 1;
  s->fixed = 1;
  f.level->UpdateSpawners();
  Character* unit = f.Tile(5, 3)->occupant;
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->flags & Character::kFlagFixed);
  EXPECT_TRUE(f.level->scene.IsRegistered(unit->rootModel));
  s->fixed = 0;
  f.level->UpdateSpawners();
  EXPECT_FALSE(f.Tile(4, 3)->occupant->flags & Character::kFlagFixed);
}

TEST(Spawner, ObjectivesSwitchTheirSpawnersOnAtOnceAndOffForGood) {
  Battlefield f;
  AISpawner* s = f.Spawner(5, 3, 14, 3, 5);
  s->enabled = 0;
  f.level->UpdateSpawners();
  EXPECT_EQ(f.Enemies(), 0);

  Objective* on = f.level->GetObjective(1);
  on->kind = Objective::kSpawnOn;
  on->AddTile(f.Tile(5, 3));
  EXPECT_EQ(on->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(s->enabled, 1);
  EXPECT_EQ(f.Enemies(), 1);
  std::string counts;
  for (int turn = 0; turn < 4; ++turn) {
    f.level->UpdateSpawners();
    counts += std::to_string(f.Enemies());
  }
  EXPECT_EQ(counts, "1112");

  Objective* off = f.level->GetObjective(2);
  off->kind = Objective::kSpawnOff;
  off->AddTile(f.Tile(5, 3));
  EXPECT_EQ(off->Evaluate(), Objective::kStatusDone);
  EXPECT_EQ(s->enabled, 0);
  EXPECT_EQ(s->maximum, 0);
  EXPECT_EQ(s->spawned, 255);
  s->enabled = 1;  // even switched on again it has made its maximum
  for (int turn = 0; turn < 8; ++turn) f.level->UpdateSpawners();
  EXPECT_EQ(f.Enemies(), 2);
}

TEST(SpawnerRecord, BytesAsTheSaveHasThem) {
  Battlefield f;
  AISpawner* s = f.Spawner(5, 3, 14, 2, 3);
  s->spawned = 1;
  s->counter = 2;
  s->radius = 4;
  s->triggerTile = f.Tile(3, 2);
  AISpawnEvent* event = f.level->GetSpawnMessage(5);
  event->unitTypes[0] = 14;
  s->events[0] = event;
  const std::string got = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { s->Save(file); });
  EXPECT_EQ(got, SpawnerHeader(1, 3, 2) + EventRecord(5, 0, 14));

  // Without a trigger tile: 255, 255, and none again when read.
  s->triggerTile = nullptr;
  const std::string bytes = UnitsTest::Written([&](GlimmerwickFramework::GWFile& file) { s->Save(file); });
  EXPECT_EQ(bytes.substr(0, 26), SpawnerHeader(1));
  GlimmerwickFramework::GWFile in;
  OpenBytes(in, bytes);
  ASSERT_TRUE(AISpawner::Load(f.Tile(1, 1), in));
  EXPECT_EQ(in.Remaining(), 0u);
  const AISpawner* back = f.Tile(1, 1)->spawner;
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->unitType, 14);
  EXPECT_EQ(back->interval, 2);
  EXPECT_EQ(back->maximum, 3);
  EXPECT_EQ(back->spawned, 1);
  EXPECT_EQ(back->counter, 2);
  EXPECT_EQ(back->radius, 4);
  EXPECT_EQ(back->enabled, 1);
  EXPECT_EQ(back->fixed, 0);
  EXPECT_EQ(back->triggerTile, nullptr);
  EXPECT_EQ(back->events[0], event);  // the Level's message of that number
  EXPECT_EQ(back->events[1], nullptr);
  EXPECT_EQ(f.level->spawnerTiles.count, 2u);
}

TEST(SpawnerRecord, ReadingKeepsTenEventsCapsTheTypeAndSkipsATileOutsideTheGrid) {
  Battlefield f;
  std::string events;
  for (uint32_t id = 1; id <= 12; ++id) events += EventRecord(id, id == 2 ? 1 : 0, 14 + id);
  std::string record = U32(77) + U32(0x103) + U32(5) + U32(0) + U32(0) + U8s({0, 2, 7, 3, 2, 12}) + events;
  const std::string next = U32(0xC0FFEE);
  const std::string bytes = record + next;
  GlimmerwickFramework::GWFile in;
  OpenBytes(in, bytes);
  ASSERT_TRUE(AISpawner::Load(f.Tile(4, 4), in));
  EXPECT_EQ(in.ReadU32(), 0xC0FFEEu);  // the two events past the tenth were read past
  const AISpawner* s = f.Tile(4, 4)->spawner;
  EXPECT_EQ(s->unitType, 42);
  EXPECT_EQ(s->interval, 3);  // the low byte
  EXPECT_EQ(s->enabled, 1);
  EXPECT_EQ(s->fixed, 1);
  EXPECT_EQ(s->triggerTile, f.Tile(3, 2));
  for (int i = 0; i < AISpawner::kEventSlots; ++i) {
    ASSERT_NE(s->events[i], nullptr);
    EXPECT_EQ(s->events[i]->id, static_cast<uint32_t>(i + 1));
    EXPECT_EQ(s->events[i]->unitTypes[0], static_cast<uint32_t>(15 + i));
  }
  EXPECT_EQ(s->events[1]->flag, 1);
  EXPECT_EQ(f.level->spawnEvents.count, 10u);

  // A saved tile outside the grid: the record is read past, nothing of the Level changes.
  GlimmerwickFramework::GWFile skip;
  OpenBytes(skip, bytes);
  ASSERT_TRUE(AISpawner::Load(nullptr, skip));
  EXPECT_EQ(skip.ReadU32(), 0xC0FFEEu);
  EXPECT_EQ(f.level->spawnEvents.count, 10u);
  EXPECT_EQ(f.level->spawnerTiles.count, 1u);
}

TEST(SpawnerRecord, AShortRecordOrACountTheBytesCannotHoldFailsTheLoad) {
  Battlefield f;
  const std::string whole = SpawnerHeader(2) + EventRecord(1, 0, 14) + EventRecord(2, 0, 15);
  for (size_t n = 0; n < whole.size(); ++n) {
    GlimmerwickFramework::GWFile in;
    const std::string part = whole.substr(0, n);
    OpenBytes(in, part);
    EXPECT_FALSE(AISpawner::Load(f.Tile(2, 2), in)) << n;
  }
  // 200 events announced, room for a few.
  const std::string claim = SpawnerHeader(200) + EventRecord(1, 0, 14) + EventRecord(2, 0, 15);
  GlimmerwickFramework::GWFile in;
  OpenBytes(in, claim);
  EXPECT_FALSE(AISpawner::Load(f.Tile(3, 3), in));
  GlimmerwickFramework::GWFile ok;
  OpenBytes(ok, whole);
  EXPECT_TRUE(AISpawner::Load(f.Tile(2, 2), ok));
}

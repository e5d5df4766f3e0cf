// Fixtures of the battle-event tests: a Level on a small grid over the sample data (its
// unit prototypes, the effect scene), with squad members and enemies spawned by the unit
// factory and spawners set on tiles.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/AISpawnEvent.h"
#include "game/battle/AISpawner.h"
#include "tests/battle/BattleFixtures.h"
#include "tests/units/UnitsFixtures.h"

namespace EventsTest {

class Battlefield {
 public:
  explicit Battlefield(int w = 10, int h = 8) {
    EXPECT_TRUE(data.loaded);
    level = BattleTest::GridLevel(w, h);
    level->grid.LinkNeighbours();
    data.app->levelId = 2;
  }
  Vulmoth::LevelTile* Tile(int x, int y) { return level->grid.GetTile(x, y); }
  Vulmoth::Character* Spawn(const char* name, int x, int y) { return level->SpawnCharacter(Tile(x, y), name); }
  // A spawner of the type on (x, y), switched on unless it has a trigger.
  Vulmoth::AISpawner* Spawner(int x, int y, int32_t type, uint8_t interval, uint8_t maximum) {
    Vulmoth::AISpawner* s = level->AddSpawnerTile(Tile(x, y));
    s->unitType = type;
    s->interval = interval;
    s->maximum = maximum;
    return s;
  }
  int Enemies() const { return static_cast<int>(level->enemies.count); }

  BattleTest::SampleApp data;
  BattleTest::RecordedClasses classes;
  std::unique_ptr<Vulmoth::Level> level;
};

}  // namespace EventsTest

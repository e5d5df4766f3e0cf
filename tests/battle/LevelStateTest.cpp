// The resumed battle: it loads its level as a new battle would but leaves the mission to
// the save's record, reads the record from where the save the application holds open has
// got to, and then lets the save go; a level that cannot load lets it go too, and nothing
// more happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/battle/LevelState.h"
#include "tests/battle/LevelFixtures.h"

TEST(LevelState, ResumesFromTheOpenSaveAndLetsItGo) {
  const struct {
    const char* what;
    const char* file;
    bool loads;
  } cases[] = {{"level 2", "LevelTheBattleOfPuddingLane.json", true},
               {"no level file", "NoSuchLevel.json", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LevelTest::LevelData data;
    Vulmoth::VulmothApp& app = *data.app;
    app.levelId = 2;
    app.levelFile = c.file;
    // The campaign's part of the save (12 bytes here, never read) and then a battle record
    // with nothing in it; a record read from the start of the file would take the first
    // bytes' 0xff as its counts and be refused.
    std::vector<uint8_t> record(4096, 0);
    std::fill(record.begin(), record.begin() + 12, 0xff);
    app.saveFile.OpenMemory(record.data(), static_cast<uint32_t>(record.size()));
    app.saveFile.position = 12;
    app.pendingLoad = 1;
    Vulmoth::LevelState state;
    state.Begin(0);
    state.Load();
    EXPECT_EQ(static_cast<bool>(state.flags & GlimmerwickFramework::GWGameSection::kFlagLoaded), c.loads);
    // The mission is not set up: the squad is the record's, none here.
    EXPECT_EQ(state.players.count, 0u);
    EXPECT_EQ(app.pendingLoad, 0);
    EXPECT_EQ(app.saveFile.image, nullptr);
  }
}

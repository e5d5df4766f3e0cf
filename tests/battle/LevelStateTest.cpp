// The resumed battle: it loads its level as a new battle would but leaves the mission to
// the save's record, reads the record from the save the application holds open, and then
// lets the save go; a level that cannot load lets it go too, and nothing more happens.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/LevelState.h"
#include "tests/battle/LevelFixtures.h"

namespace {

// A resumed battle that notes where its record was read from.
class ObservedState : public Vulmoth::LevelState {
 public:
  void LoadState(GlimmerwickFramework::GWFile* file) override {
    readFrom = file;
    readAt = file ? file->position : 0;
  }
  GlimmerwickFramework::GWFile* readFrom = nullptr;
  uint32_t readAt = 0;
};

}  // namespace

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
    const std::vector<uint8_t> record(64, 0);
    app.saveFile.OpenMemory(record.data(), static_cast<uint32_t>(record.size()));
    app.saveFile.position = 12;
    app.pendingLoad = 1;
    ObservedState state;
    state.Begin(0);
    state.Load();
    EXPECT_EQ(static_cast<bool>(state.flags & GlimmerwickFramework::GWGameSection::kFlagLoaded), c.loads);
    // The record is read where the save's campaign part ended; the mission is not set up.
    EXPECT_EQ(state.readFrom, c.loads ? &app.saveFile : nullptr);
    if (c.loads) {
      EXPECT_EQ(state.readAt, 12u);
      EXPECT_EQ(state.players.count, 0u);
    }
    EXPECT_EQ(app.pendingLoad, 0);
    EXPECT_EQ(app.saveFile.image, nullptr);
  }
}

// Writes campaign saves into the four slots of the folder it is given, one after the
// other without end, for the test that kills it in the middle of a write. It prints
// "ready" once every slot holds a save. Each save counts its number in the score.
#include <cstdio>
#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWGameSection.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"
#include "game/units/Character.h"

namespace {
class Hub : public GlimmerwickFramework::GWGameSection {
 public:
  Hub() : GWGameSection("TEAM_MANAGEMENT", 8) {}
  bool Update() override { return false; }
  void Render() override {}
};
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  Vulmoth::VulmothApp app;
  GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, argv[1], "SaveGames", true);
  app.currentSection = new Hub();
  // A long roster makes each save take many writes, so that a kill lands inside one.
  for (int i = 0; i < 300; ++i) {
    auto* unit = new Vulmoth::Character(0);
    unit->SetTypeName(("Unit " + std::to_string(i)).c_str());
    app.AddRosterEntry(Vulmoth::RosterEntryFor(unit));
  }
  for (uint32_t n = 0;; ++n) {
    app.counters.score = n;
    if (!app.SaveGame(Vulmoth::SaveFileName(0, n % Vulmoth::kSaveSlotCount))) return 1;
    if (n + 1 == Vulmoth::kSaveSlotCount) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
}

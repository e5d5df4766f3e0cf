// Writing a file of the save folder so that an interrupted or failed write never costs the
// last good copy: the bytes go to a new temporary file of a unique name beside it, which
// is flushed and then renamed over the old one, and the folder is flushed after. A save
// that fails says so, once a run, with a warning box.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/framework/GWFile.h"

namespace Vulmoth {

// The four campaign save slots.
enum SaveSlot : uint32_t {
  kSaveLastObjective = 0,
  kSaveLastTurn = 1,
  kSavePrevLastTurn = 2,
  kSaveLevelStart = 3,
  kSaveSlotCount = 4,
};

// The file of a slot for a campaign (0 main, 1 add-on: the same names with "qd_"; any
// other campaign is the add-on); null for a slot beyond the four.
const char* SaveFileName(uint32_t campaign, uint32_t slot);

// Writes `name` in the "SaveGames" mount through `write`; true when every write, the
// flush and the rename succeeded. On failure the previous file is left as it was and the
// failure is reported (ReportSaveFailure).
bool WriteSaveFile(const std::string& name, const std::function<void(GlimmerwickFramework::GWFile&)>& write);

// The warning box of a save that could not be made, naming the file and why; only the
// first failure of a run shows one (a later save would only fail the same way).
void ReportSaveFailure(const std::string& name, const std::string& why);
// Lets the next failure show its box again (for tests).
void ResetSaveFailureReport();

}  // namespace Vulmoth

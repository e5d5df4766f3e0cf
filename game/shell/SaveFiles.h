// Writing a file of the save folder so that an interrupted write never costs the last
// good copy: the bytes go to a temporary file that is flushed and then renamed over
// the old one.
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
// flush and the rename succeeded. On failure the previous file is left as it was.
bool WriteSaveFile(const std::string& name, const std::function<void(GlimmerwickFramework::GWFile&)>& write);

}  // namespace Vulmoth

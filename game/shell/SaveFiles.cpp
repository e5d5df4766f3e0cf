// Temporary file, flush, rename.
#include "game/shell/SaveFiles.h"

#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWFiles.h"

namespace Vulmoth {

const char* SaveFileName(uint32_t campaign, uint32_t slot) {
  static const char* const kNames[2][kSaveSlotCount] = {
      {"lastObjective.data", "lastTurn.data", "prevLastTurn.data", "levelStart.data"},
      {"qd_lastObjective.data", "qd_lastTurn.data", "qd_prevLastTurn.data", "qd_levelStart.data"},
  };
  return slot < kSaveSlotCount ? kNames[campaign ? 1 : 0][slot] : nullptr;
}

using GlimmerwickFramework::GWFile;

bool WriteSaveFile(const std::string& name, const std::function<void(GWFile&)>& write) {
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  std::string path, tmpPath;
  const std::string tmp = name + ".writing";
  if (mount < 0 || !GWFile::MakePath(mount, name, path) || !GWFile::MakePath(mount, tmp, tmpPath))
    return false;
  GWFile file;
  if (!file.OpenWrite(tmp, 0, mount)) return false;
  write(file);
  const bool written = !file.WriteFailed() && file.Sync();
  file.Close();
  if (!written || !GlimmerwickPlatform::GWRenameFile(tmpPath, path)) {
    GlimmerwickPlatform::GWDeleteFile(tmpPath);
    return false;
  }
  return true;
}

}  // namespace Vulmoth

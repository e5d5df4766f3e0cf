// A temporary file of its own name, flushed, renamed, the folder flushed.
#include "game/shell/SaveFiles.h"

#include <cerrno>
#include <cstring>

#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"

namespace Vulmoth {

const char* SaveFileName(uint32_t campaign, uint32_t slot) {
  static const char* const kNames[2][kSaveSlotCount] = {
      {"lastObjective.data", "lastTurn.data", "prevLastTurn.data", "levelStart.data"},
      {"qd_lastObjective.data", "qd_lastTurn.data", "qd_prevLastTurn.data", "qd_levelStart.data"},
  };
  return slot < kSaveSlotCount ? kNames[campaign ? 1 : 0][slot] : nullptr;
}

using GlimmerwickFramework::GWFile;

namespace {
bool g_SaveFailureShown = false;

bool Fail(const std::string& name, const std::string& why) {
  ReportSaveFailure(name, why);
  return false;
}
}  // namespace

void ReportSaveFailure(const std::string& name, const std::string& why) {
  if (g_SaveFailureShown) return;
  g_SaveFailureShown = true;
  GlimmerwickPlatform::GWMessageBox("Could not save \"" + name + "\": " + why + ".", "Warning",
                                    GlimmerwickPlatform::GWMessageIcon::Warning);
}

void ResetSaveFailureReport() { g_SaveFailureShown = false; }

bool WriteSaveFile(const std::string& name, const std::function<void(GWFile&)>& write) {
  const int mount = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("SaveGames");
  const GlimmerwickFramework::GWMountEntry* folder = GlimmerwickFramework::GWFileSystem::Instance()->GetMount(mount);
  std::string path;
  if (!folder || !GWFile::MakePath(mount, name, path)) return Fail(name, "there is no saved games folder");
  // A name of its own each time: nothing an earlier run left behind (a file, a folder)
  // can stand in the way, and no other writer shares it.
  std::string tmpPath;
  const int fd = GlimmerwickPlatform::GWCreateUniqueFile(path + ".writing-", tmpPath);
  if (fd < 0) return Fail(name, std::strerror(errno));
  GWFile file;
  file.handle = fd;
  file.ok = 1;
  errno = 0;
  write(file);
  std::string why;
  if (file.WriteFailed())
    why = errno ? std::strerror(errno) : "a write failed";
  else if (!file.Sync())
    why = std::strerror(errno);
  file.Close();
  if (why.empty() && !GlimmerwickPlatform::GWRenameFile(tmpPath, path)) why = std::strerror(errno);
  if (!why.empty()) {
    GlimmerwickPlatform::GWDeleteFile(tmpPath);
    return Fail(name, why);
  }
  // The rename is only lasting once the folder's entry is on the disk too; a file system
  // that cannot flush a folder has still kept the file.
  GlimmerwickPlatform::GWSyncFolder(folder->path);
  return true;
}

}  // namespace Vulmoth

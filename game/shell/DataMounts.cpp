// Mount order and the save folder.
#include "game/shell/DataMounts.h"

#include <unistd.h>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"

namespace Vulmoth {
using GlimmerwickFramework::GWFileSystem;

void MountDataFolders() {
  GWFileSystem* fs = GWFileSystem::Instance();
  GlimmerwickFramework::g_JsonMount = fs->Mount("Json.pkg", "Json", "Json", false);
  fs->Mount("LevelData.pkg", "LevelData", "LevelData", false);
  GlimmerwickFramework::g_TextMount = fs->Mount(nullptr, "Text", "Text", false);
  GlimmerwickFramework::g_FilesMount = fs->Mount(nullptr, "FileDatabase", "Files", false);
  GlimmerwickFramework::g_AudioMount = fs->Mount(nullptr, "Platform//Win32//Audio", "Audio", false);
  fs->Mount("Assets.pkg", "Platform//Win32//Assets", "Assets", false);
  fs->Mount("Textures.pkg", "Platform//Win32//Textures", "Textures", false);
  fs->Mount("Fonts.pkg", "Platform//Win32//Fonts", "Fonts", false);
}

std::string DataFilePath(int mountIndex, const std::string& name) {
  const GlimmerwickFramework::GWMountEntry* m = GWFileSystem::Instance()->GetMount(mountIndex);
  if (!m) return name;
  std::string path = GlimmerwickPlatform::GWJoinPath(m->path, name);
  for (size_t at; (at = path.find("//")) != std::string::npos;) path.erase(at, 1);
  return path;
}

bool CheckDataPackages(std::string& failedFile, std::string& why) {
  for (const GlimmerwickFramework::GWMountEntry* m : GWFileSystem::Instance()->mounts) {
    if (m->package.empty()) continue;
    const std::string path = m->path + "//" + m->package;
    if (!GlimmerwickPlatform::GWPathExists(path)) continue;
    // The mount opened it already when it could; opened again, it says why it cannot be.
    if (m->archive) continue;
    if (!GlimmerwickFramework::GWPackage::Open(path, &why)) {
      failedFile = DataFilePath(m->index, m->package);
      return false;
    }
  }
  return true;
}

namespace {
// Creates every missing folder of an absolute path; true when it is a folder whose files
// can be read. One that cannot be written to is still the player's save folder: what is
// in it is read, and a save that cannot be written says so when it fails.
bool MakeUsableFolder(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      const std::string part = path.substr(0, i);
      if (!GlimmerwickPlatform::GWFolderExists(part) && !GlimmerwickPlatform::GWCreateFolder(part)) return false;
    }
  }
  return GlimmerwickPlatform::GWFolderExists(path) && access(path.c_str(), R_OK | X_OK) == 0;
}
}  // namespace

std::string PrepareSaveFolder(const std::string& companyName) {
  GWFileSystem* fs = GWFileSystem::Instance();
  std::string documents;
  // The absolute path is built without changing the current folder, so the mount can
  // never name whatever folder happened to be current.
  if (GlimmerwickPlatform::GWGetDocumentsFolder(documents)) {
    const std::string folder = GlimmerwickPlatform::GWJoinPath(documents, companyName);
    if (MakeUsableFolder(folder)) {
      GlimmerwickFramework::g_SaveGamesMount = fs->Mount(nullptr, folder, "SaveGames", true);
      return folder;
    }
  }
  GlimmerwickPlatform::GWMessageBox("Could not create saved games directory in the MyDocuments folder.", "Warning",
                                    GlimmerwickPlatform::GWMessageIcon::Warning);
  const std::string fallback = fs->root + "/SaveGames";
  GlimmerwickPlatform::GWCreateFolder(fallback);
  GlimmerwickFramework::g_SaveGamesMount = fs->Mount(nullptr, "SaveGames", "SaveGames", false);
  return fallback;
}

}  // namespace Vulmoth

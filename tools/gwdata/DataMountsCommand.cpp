// gwdata cat <mount> <name>: a mount's file as the game resolves it (package first,
// then the loose file), written to standard output; standard error says which.
#include <cstdio>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "game/shell/DataMounts.h"
#include "tools/gwdata/GWData.h"

namespace GWData {

// Mounts the data folder as the game does (the save folder under it).
void MountData(const Options& options) {
  GlimmerwickFramework::GWFileSystem::Instance()->root = options.data;
  Vulmoth::MountDataFolders();
  GlimmerwickFramework::g_SaveGamesMount =
      GlimmerwickFramework::GWFileSystem::Instance()->Mount(nullptr, "SaveGames", "SaveGames", false);
}

namespace {
int Cat(const Options& options) {
  if (options.args.size() != 2) {
    std::fprintf(stderr, "usage: gwdata cat <mount> <name>\n");
    return 2;
  }
  MountData(options);
  const std::string& mount = options.args[0];
  const std::string& name = options.args[1];
  const int index = GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex(mount);
  if (index < 0) {
    std::fprintf(stderr, "gwdata: no mount named %s\n", mount.c_str());
    return 1;
  }
  GlimmerwickFramework::GWFile file;
  if (!file.OpenFromMount(index, name)) {
    std::fprintf(stderr, "gwdata: %s: %s not found\n", mount.c_str(), name.c_str());
    return 1;
  }
  std::fwrite(file.image, 1, file.size, stdout);
  std::fflush(stdout);
  const auto* entry = GlimmerwickFramework::GWFileSystem::Instance()->GetMount(index);
  if (file.CameFromPackage())
    std::fprintf(stderr, "%s: %s from the package %s\n", mount.c_str(), name.c_str(), entry->package.c_str());
  else
    std::fprintf(stderr, "%s: %s from the folder %s\n", mount.c_str(), name.c_str(), entry->path.c_str());
  return 0;
}
}  // namespace

GWDATA_COMMAND("cat", "<mount> <name>", Cat);

}  // namespace GWData

// The mount table: each mount maps a name ("Json", "Assets", ...) to a folder under the
// data root and, optionally, a ZIP package in that folder. Filled once at start-up in a
// fixed order, so a mount's index is fixed too.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/GWPackage.h"

namespace GlimmerwickFramework {

struct GWMountEntry {
  std::string name;
  std::string path;     // root + "/" + folder, or the folder itself when absolute
  std::string package;  // package file inside the folder, or empty
  int index = -1;
  // The package, opened and checked when mounted (or at the first read, when it was not
  // there yet); its entries are read from it as it stands.
  std::unique_ptr<GWPackage> archive;
};

class GWFileSystem {
 public:
  static GWFileSystem* Instance();
  // Deletes the table (the application's teardown); Instance makes a new, empty one.
  static void DeleteInstance();
  ~GWFileSystem();

  // Adds a mount; a second mount of a name keeps the first and returns its index.
  int Mount(const char* package, const std::string& folder, const std::string& name, bool absolute);
  int FindMountIndex(const std::string& name) const;
  GWMountEntry* FindMount(const std::string& name) const;
  GWMountEntry* GetMount(int index) const;
  // The mount's open package, opened now when it could not be before; none without one.
  GWPackage* MountedPackage(int index);
  // "<mount path>/<file name>" (one slash).
  std::string GetPath(int index, const std::string& fileName) const;

  std::string root;
  std::vector<GWMountEntry*> mounts;

 private:
  GWFileSystem() = default;
};

// The mount indices the engine's readers keep (-1 until mounted).
extern int g_JsonMount;
extern int g_AudioMount;
extern int g_TextMount;
extern int g_FilesMount;
extern int g_SaveGamesMount;

}  // namespace GlimmerwickFramework

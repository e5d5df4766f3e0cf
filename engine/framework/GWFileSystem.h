// The mount table: each mount maps a name ("Json", "Assets", ...) to a folder under the
// data root and, optionally, a ZIP package in that folder. Filled once at start-up in a
// fixed order, so a mount's index is fixed too.
#pragma once
#include <string>
#include <vector>

namespace GlimmerwickFramework {

struct GWMountEntry {
  std::string name;
  std::string path;     // root + "/" + folder, or the folder itself when absolute
  std::string package;  // package file inside the folder, or empty
  int index = -1;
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

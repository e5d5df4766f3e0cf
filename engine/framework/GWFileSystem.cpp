// The mount table.
#include "engine/framework/GWFileSystem.h"

namespace GlimmerwickFramework {

// Mount does not set these; at -1, GetMount gives null and GetPath hands back the bare file name.
int g_JsonMount = -1;
int g_AudioMount = -1;
int g_TextMount = -1;
int g_FilesMount = -1;
int g_SaveGamesMount = -1;

namespace {
GWFileSystem* g_FileSystem = nullptr;
}

GWFileSystem* GWFileSystem::Instance() {
  if (!g_FileSystem) g_FileSystem = new GWFileSystem();
  return g_FileSystem;
}

void GWFileSystem::DeleteInstance() {
  delete g_FileSystem;
  g_FileSystem = nullptr;
  // Old indices would otherwise pick unrelated mounts once a new table is filled.
  g_JsonMount = g_AudioMount = g_TextMount = g_FilesMount = g_SaveGamesMount = -1;
}

GWFileSystem::~GWFileSystem() {
  // Deleting an entry also destroys the package it owns, so pointers from MountedPackage end here.
  for (GWMountEntry* m : mounts) delete m;
}

int GWFileSystem::Mount(const char* package, const std::string& folder, const std::string& name,
                        bool absolute) {
  // The later call's folder and package are ignored.
  if (const GWMountEntry* existing = FindMount(name)) return existing->index;
  auto* m = new GWMountEntry;
  m->name = name;
  // With root "data" and folder "json" the path is "data/json".
  m->path = absolute ? folder : root + "/" + folder;
  m->package = package ? package : "";
  // Taken before the push, so the index equals the entry's position, which GetMount relies on.
  m->index = static_cast<int>(mounts.size());
  mounts.push_back(m);
  // Checked once here: reads then cost the entry they take, not the whole package.
  MountedPackage(m->index);
  return m->index;
}

GWPackage* GWFileSystem::MountedPackage(int index) {
  GWMountEntry* m = GetMount(index);
  // While the archive is still null, each call tries to open it again.
  if (!m || m->package.empty()) return nullptr;
  // The path as GWFile forms it for a mount's files.
  if (!m->archive) m->archive = GWPackage::Open(m->path + "//" + m->package);
  return m->archive.get();
}

int GWFileSystem::FindMountIndex(const std::string& name) const {
  const GWMountEntry* m = FindMount(name);
  return m ? m->index : -1;
}

GWMountEntry* GWFileSystem::FindMount(const std::string& name) const {
  for (GWMountEntry* m : mounts)
    if (m->name == name) return m;
  return nullptr;
}

GWMountEntry* GWFileSystem::GetMount(int index) const {
  // The negative test must precede the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(mounts.size())) return nullptr;
  return mounts[static_cast<size_t>(index)];
}

std::string GWFileSystem::GetPath(int index, const std::string& fileName) const {
  const GWMountEntry* m = GetMount(index);
  return m ? m->path + "/" + fileName : fileName;
}

}  // namespace GlimmerwickFramework

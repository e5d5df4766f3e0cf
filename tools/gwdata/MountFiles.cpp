// What the commands and data checks share: opening a mount's file, and the walk over its
// packed and loose files.
#include <algorithm>
#include <filesystem>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/framework/GWTextDatabase.h"
#include "tools/gwdata/GWData.h"

namespace GWData {

// Helpers that turn ids, keys and mount names into file names and open files. Names come from the
// file-name table, with the empty string standing for "no such name", so InMount can take a
// lookup's result unchecked. Opening by mount tries the mount before a plain path. VisitMountFiles
// walks a mount's package first and its folder second, handing each opened file to the caller's
// visit together with a readable location built on ShownFolder.
std::string ShownFolder(const std::string& data, const std::string& path) {
  std::string p = path;
  if (p.compare(0, data.size(), data) == 0) p = p.substr(data.size());
  while (!p.empty() && p[0] == '/') p.erase(0, 1);
  // One slash goes per pass until no pair is left, so "a///b" becomes "a//b" and then "a/b".
  for (size_t at; (at = p.find("//")) != std::string::npos;) p.erase(at, 1);
  return p;
}

std::string FileNameOf(uint32_t id) {
  using GlimmerwickFramework::GWFileDatabase;
  const std::string& name = GWFileDatabase::GetString(id, GWFileDatabase::GetInstance());
  // The lookup answers an unknown id with a reference to the shared error string. Comparing
  // addresses rather than text keeps a real entry that happens to read the same.
  return &name == &GWFileDatabase::ErrorString() ? std::string() : name;
}

std::string FileNameOfKey(const std::string& key) {
  // The id stays signed until tested, because a negative one means the key was not found; the cast
  // would turn it into a huge id.
  const int32_t id = GlimmerwickFramework::GWTextDatabase::FindId(
      key, GlimmerwickFramework::GWFileDatabase::GetInstance());
  return id < 0 ? std::string() : FileNameOf(static_cast<uint32_t>(id));
}

bool InMount(int mount, const std::string& name) {
  GlimmerwickFramework::GWFile f;
  return !name.empty() && f.OpenFromMount(mount, name);
}

// On true, file is open and from tells where it was found; on false, from is left as the caller
// had it. An unknown mount name is no failure in itself, since the plain path is still tried.
bool OpenMountFileOrPath(const std::string& mountName, const std::string& name, GlimmerwickFramework::GWFile& file,
                         std::string& from) {
  using GlimmerwickFramework::GWFile;
  GlimmerwickFramework::GWFileSystem* fs = GlimmerwickFramework::GWFileSystem::Instance();
  const int mount = fs->FindMountIndex(mountName);
  if (mount >= 0 && file.OpenFromMount(mount, name)) {
    from = file.CameFromPackage() ? "the package " + fs->GetMount(mount)->package : "the folder";
    return true;
  }
  if (file.OpenRead(name, GWFile::kWholeFile, -1)) {
    from = "the path";
    return true;
  }
  return false;
}

void VisitMountFiles(const Options& options, const std::string& mountName,
                     const std::function<bool(const std::string& name)>& wanted,
                     const std::function<void(GlimmerwickFramework::GWFile& file, const std::string& shown)>& visit,
                     std::vector<CheckProblem>& problems) {
  using GlimmerwickFramework::GWFile;
  GlimmerwickFramework::GWFileSystem* fs = GlimmerwickFramework::GWFileSystem::Instance();
  const int mount = fs->FindMountIndex(mountName);
  const GlimmerwickFramework::GWMountEntry* entry = fs->GetMount(mount);
  // An unknown mount gives one problem and no visits, so the caller needs no check of its own
  // beforehand.
  if (!entry) {
    problems.push_back({mountName, "there is no " + mountName + " mount"});
    return;
  }
  const std::string folder = ShownFolder(options.data, entry->path);
  if (!entry->package.empty()) {
    std::vector<std::string> names;
    if (const GlimmerwickFramework::GWPackage* package = fs->MountedPackage(mount))
      for (const std::string& n : package->Names())
        if (wanted(n)) names.push_back(n);
    // Sorting makes the order of visits, and so of reported problems, independent of how the
    // package lists its names.
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) {
      GWFile file;
      if (GWFile::OpenFromPackage(mount, entry->package, n, file)) visit(file, folder + "/" + entry->package + ": " + n);
    }
  }
  namespace stdfs = std::filesystem;
  std::error_code ec;
  std::vector<std::string> loose;
  // The error_code forms report through ec instead of throwing, so a mount with no folder on disk
  // simply adds no loose files.
  for (stdfs::recursive_directory_iterator it(entry->path, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string n = stdfs::relative(it->path(), entry->path, ec).generic_string();
    if (it->is_regular_file(ec) && wanted(n)) loose.push_back(n);
  }
  std::sort(loose.begin(), loose.end());
  // Loose files are visited even when the package holds the same name, so such a name can reach
  // visit twice, with a different shown location each time.
  for (const std::string& n : loose) {
    GWFile file;
    if (!file.OpenRead(n, GWFile::kWholeFile, mount))
      problems.push_back({folder + "/" + n, "cannot be read"});
    else
      visit(file, folder + "/" + n);
  }
}

}  // namespace GWData

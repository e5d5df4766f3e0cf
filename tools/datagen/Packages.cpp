// Loose mount files and the ZIP packages of the mounts.
//   data/mounts/<mount folder>/...  copied as they are
//   data/packages/<mount name>/...  zipped into <mount folder>/<mount name>.pkg, with the
//                                   entries earlier steps made (Context::packageEntries)
// Packages get fixed times and attributes and their entries in name order, so the same
// sources give the same bytes.
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/platform/GWFiles.h"
#include "tools/datagen/DataGen.h"

namespace DataGen {
namespace {
namespace fs = std::filesystem;

const std::map<std::string, std::string>& PackageFolders() {
  static const std::map<std::string, std::string> kFolders = {
      {"Json", "Json"},
      {"LevelData", "LevelData"},
      {"Assets", "Platform/Win32/Assets"},
      {"Textures", "Platform/Win32/Textures"},
      {"Fonts", "Platform/Win32/Fonts"},
  };
  return kFolders;
}

// Every regular file below `root`, as paths relative to it with '/' separators, sorted.
std::vector<std::string> FilesBelow(const fs::path& root) {
  std::vector<std::string> files;
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void CopyLooseFiles(Context& ctx) {
  const fs::path root = fs::path(ctx.source) / "mounts";
  for (const std::string& rel : FilesBelow(root)) {
    std::string bytes;
    if (!ReadFile((root / rel).string(), bytes)) {
      ctx.Fail("cannot read " + (root / rel).string());
      continue;
    }
    std::string name = rel;
    if (!ConvertSource(ctx, name, bytes)) continue;
    WriteFile(ctx, name, bytes);
  }
}

// Fixed modification time of every entry: 2020-01-01 00:00 UTC.
constexpr time_t kEntryTime = 1577836800;

void WritePackage(Context& ctx, const std::string& mount, const std::string& folder) {
  const fs::path root = fs::path(ctx.source) / "packages" / mount;
  // Entries in name order: the source files (converted where they are scene sources),
  // then those earlier steps generated.
  std::map<std::string, std::string> entries;
  for (const std::string& rel : FilesBelow(root)) {
    std::string name = rel, bytes;
    if (!ReadFile((root / rel).string(), bytes)) {
      ctx.Fail("cannot read " + (root / rel).string());
      return;
    }
    if (!ConvertSource(ctx, name, bytes)) return;
    entries[name] = std::move(bytes);
  }
  const auto generated = ctx.packageEntries.find(mount);
  if (generated != ctx.packageEntries.end()) {
    for (const auto& [name, bytes] : generated->second) {
      if (!entries.emplace(name, bytes).second)
        ctx.Fail(mount + ".pkg: " + name + " is both a source and generated");
    }
  }
  if (entries.empty()) return;
  const std::string dir = GlimmerwickPlatform::GWJoinPath(ctx.out, folder);
  if (!MakeFolders(dir)) {
    ctx.Fail("cannot create " + dir);
    return;
  }
  const std::string path = dir + "/" + mount + ".pkg";
  const std::string tmp = path + ".tmp";
  GlimmerwickPlatform::GWDeleteFile(tmp);
  int error = 0;
  zip_t* za = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) {
    ctx.Fail("cannot create " + path);
    return;
  }
  bool good = true;
  for (const auto& [name, bytes] : entries) {
    // libzip reads the buffer when the archive is closed; `entries` outlives that.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    const zip_int64_t idx = src ? zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (idx < 0) {
      if (src) zip_source_free(src);
      good = false;
      break;
    }
    const auto index = static_cast<zip_uint64_t>(idx);
    good = zip_set_file_compression(za, index, ZIP_CM_DEFLATE, 9) == 0 &&
           zip_file_set_mtime(za, index, kEntryTime, 0) == 0 &&
           zip_file_set_external_attributes(za, index, 0, ZIP_OPSYS_UNIX, 0100644u << 16) == 0;
    if (!good) break;
  }
  if (!good) {
    ctx.Fail("cannot write " + path + ": " + zip_strerror(za));
    zip_discard(za);
    return;
  }
  if (zip_close(za) != 0) {
    ctx.Fail("cannot write " + path + ": " + zip_strerror(za));
    zip_discard(za);
    return;
  }
  if (!GlimmerwickPlatform::GWRenameFile(tmp, path)) ctx.Fail("cannot write " + path);
}

void WritePackages(Context& ctx) {
  for (const auto& [mount, folder] : PackageFolders()) WritePackage(ctx, mount, folder);
}
}  // namespace

DATAGEN_STEP(10, "loose files", CopyLooseFiles);
DATAGEN_STEP(20, "packages", WritePackages);

}  // namespace DataGen

// gwdata check: loads the whole data set through the engine's readers and reports each
// file that fails, one line each ("<file>: <reason>"); prints nothing and exits 0 when
// everything loads.
//   - every entry of every package reads back (CRC and size checked);
//   - every JSON file, in the Json package and loose in the Json folder, parses;
//   - the seven text tables load, with the five language texts of every entry;
//   - the file-name table loads, with every variant, and names the files of the ids the
//     application's start asks for; its sounds are in the Audio folder;
//   - and the checks other readers register (GWDATA_CHECK): the asset files, packed and
//     loose, load without a chunk the dispatcher had to pass over.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWFiles.h"
#include "tools/gwdata/GWData.h"

namespace GWData {
namespace {
using GlimmerwickFramework::GWDatabaseStats;
using GlimmerwickFramework::GWFile;
using GlimmerwickFramework::GWFileDatabase;
using GlimmerwickFramework::GWFileSystem;
using GlimmerwickFramework::GWMountEntry;
using GlimmerwickFramework::GWTextDatabase;
namespace fs = std::filesystem;

constexpr uint32_t kLanguageCount = 5;
constexpr uint32_t kFileNameVariants = 5;
// The file-name ids the application's start loads: menu music, the six interface
// sounds, the application's asset file.
const uint32_t kStartFileIds[] = {62, 63, 64, 65, 66, 69, 71, 249};
// Of these, the menu music and the interface sounds, read from the Audio folder.
const uint32_t kStartSoundIds[] = {62, 63, 64, 65, 66, 69, 71};

class Checker {
 public:
  explicit Checker(const Options& options) : data_(options.data) {}

  void Report(const std::string& file, std::string why) {
    // One line a problem: JsonCpp's messages come on several.
    std::replace(why.begin(), why.end(), '\n', ' ');
    while (!why.empty() && why.back() == ' ') why.pop_back();
    std::printf("%s: %s\n", file.c_str(), why.c_str());
    ++problems_;
    reported_.insert(file);
  }

  // A mount's path as the reader sees it: relative to the data folder.
  std::string Shown(const GWMountEntry& m) const {
    std::string p = m.path;
    if (p.compare(0, data_.size(), data_) == 0) p = p.substr(data_.size());
    while (!p.empty() && p[0] == '/') p.erase(0, 1);
    // Collapse the doubled separators of the mount folders for the report.
    for (size_t at; (at = p.find("//")) != std::string::npos;) p.erase(at, 1);
    return p;
  }

  void CheckJsonText(const std::string& shown, const GWFile& f) {
    const char* text = reinterpret_cast<const char*>(f.image);
    const void* zero = f.size ? std::memchr(text, 0, f.size) : nullptr;
    const char* end = zero ? static_cast<const char*>(zero) : text + f.size;
    Json::Value root;
    std::string error;
    if (!GlimmerwickFramework::GWJson::Parse(text, end, root, &error))
      Report(shown, "does not parse: " + error);
  }

  static bool IsJsonName(const std::string& name) {
    if (name.size() < 5) return false;
    std::string ext = name.substr(name.size() - 5);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".json";
  }

  void CheckPackages() {
    for (const auto& m : GWFileSystem::Instance()->mounts) {
      if (m->package.empty()) continue;
      const std::string path = m->path + "//" + m->package;
      const std::string shown = Shown(*m) + "/" + m->package;
      struct stat st{};
      if (stat(path.c_str(), &st) != 0) {
        Report(shown, "the package is missing");
        continue;
      }
      std::string why;
      const std::unique_ptr<GlimmerwickFramework::GWPackage> package =
          GlimmerwickFramework::GWPackage::Open(path, &why);
      if (!package) {
        Report(shown, "not a readable ZIP package: " + why);
        continue;
      }
      for (const std::string& name : package->Names()) {
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        GWFile f;
        if (!GWFile::OpenFromPackage(m->index, m->package, name, f)) {
          Report(shown + ": " + name, "the entry cannot be read (damaged, encrypted, or of another method)");
          continue;
        }
        if (m->index == GlimmerwickFramework::g_JsonMount && IsJsonName(name))
          CheckJsonText(shown + ": " + name, f);
      }
    }
  }

  void CheckLooseJson() {
    const GWMountEntry* json = GWFileSystem::Instance()->GetMount(GlimmerwickFramework::g_JsonMount);
    if (!json) {
      Report("Json", "there is no Json mount");
      return;
    }
    std::error_code ec;
    const fs::path top(json->path);
    if (!fs::is_directory(top, ec)) {
      Report(Shown(*json), "the Json folder is missing");
      return;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(top, ec), end; !ec && it != end; it.increment(ec))
      if (it->is_regular_file(ec) && IsJsonName(it->path().filename().string()))
        files.push_back(fs::relative(it->path(), top, ec).generic_string());
    std::sort(files.begin(), files.end());
    for (const std::string& name : files) {
      GWFile f;
      if (!f.OpenRead(name, GWFile::kWholeFile, json->index))
        Report(Shown(*json) + "/" + name, "cannot be read");
      else
        CheckJsonText(Shown(*json) + "/" + name, f);
    }
  }

  // Loads one table file the way its database does; false when it failed.
  bool CheckTable(const std::string& shown, const std::string& name, int mount, uint32_t column,
                  const std::string& fallback, uint32_t maxLength, uint32_t variants,
                  std::vector<std::string>& keys, std::vector<std::string>& values) {
    GWFile f;
    if (!f.OpenRead(name, GWFile::kWholeFile, mount)) {
      Report(shown, "missing or unreadable");
      return false;
    }
    std::string error;
    GWDatabaseStats stats;
    if (!GWFileDatabase::ParseTable(f, column, fallback, maxLength, keys, values, &error, &stats)) {
      Report(shown, "damaged: " + error);
      return false;
    }
    if (stats.entries > 0 && stats.fewestVariants < variants)
      Report(shown, "an entry has only " + std::to_string(stats.fewestVariants) + " of its " +
                        std::to_string(variants) + " variants");
    if (stats.refusedStrings > 0)
      Report(shown, std::to_string(stats.refusedStrings) + " strings are longer than the reader takes");
    return true;
  }

  void CheckTextTables() {
    for (uint32_t t = 0; t < GWTextDatabase::kTableFileCount; ++t) {
      const std::string name = GWTextDatabase::kTableFiles[t];
      std::vector<std::string> keys, values;
      CheckTable("Text/" + name, name, GlimmerwickFramework::g_TextMount, 0, GWTextDatabase::NullString(), 0,
                 kLanguageCount, keys, values);
    }
  }

  void CheckFileDatabase() {
    const std::string shown = "FileDatabase/FileDatabase.fdb";
    std::vector<std::string> keys, values;
    if (!CheckTable(shown, "FileDatabase.fdb", GlimmerwickFramework::g_FilesMount, 4,
                    GWFileDatabase::ErrorString(), 1023, kFileNameVariants, keys, values))
      return;
    for (uint32_t id : kStartFileIds)
      if (id >= values.size() || values[id] == GWFileDatabase::ErrorString())
        Report(shown, "the id " + std::to_string(id) + ", which the start loads, names no file");
    for (uint32_t id : kStartSoundIds)
      if (id < values.size() && values[id] != GWFileDatabase::ErrorString() &&
          !GWFile::Exists(values[id], GlimmerwickFramework::g_AudioMount))
        Report(shown, "the id " + std::to_string(id) + " names " + values[id] +
                          ", which is not in the Audio folder");
  }

  void CheckRegistered(const Options& options) {
    std::vector<CheckProblem> found;
    for (const DataCheck& c : DataChecks()) c.run(options, found);
    for (const CheckProblem& p : found) Report(p.file, p.reason);
  }

  // What the engine's readers could not load while the checks ran them: a file that is
  // not there at all is found only because something names it (an asset file a texture
  // or a font, a screen its asset files), and a sound only because it is played. Damage
  // to the files that are there is the file checks' to name.
  void CheckNamedFiles() {
    const int audio = GlimmerwickFramework::g_AudioMount;
    for (const GlimmerwickFramework::GWDataFailure& f : GlimmerwickFramework::GWDataReportLog()) {
      const GWMountEntry* m = GWFileSystem::Instance()->GetMount(f.mountIndex);
      if (!m || (f.why != GlimmerwickFramework::kGWDataFileMissing && f.mountIndex != audio)) continue;
      const std::string shown = Shown(*m) + "/" + f.name;
      if (reported_.count(shown)) continue;
      Report(shown, f.why == GlimmerwickFramework::kGWDataFileMissing ? "missing or unreadable, and the data names it"
                                                                      : f.why);
    }
  }

  int Run(const Options& options) {
    CheckPackages();
    CheckLooseJson();
    CheckTextTables();
    CheckFileDatabase();
    CheckRegistered(options);
    CheckNamedFiles();
    return problems_ == 0 ? 0 : 1;
  }

 private:
  std::string data_;
  int problems_ = 0;
  std::set<std::string> reported_;
};

int Check(const Options& options) {
  if (!options.args.empty()) {
    std::fprintf(stderr, "usage: gwdata check\n");
    return 2;
  }
  QuietMessageBoxes();
  // The check names every failing file itself, by its place in the data folder.
  GlimmerwickFramework::GWShowDataReports(false);
  MountData(options);
  return Checker(options).Run(options);
}
}  // namespace

std::vector<DataCheck>& DataChecks() {
  static std::vector<DataCheck> checks;
  return checks;
}

GWDATA_COMMAND("check", "", Check);

}  // namespace GWData

// gwdata's command table: each source file registers the commands it implements.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace GlimmerwickFramework {
class GWFile;
}

namespace GWData {

struct Options {
  std::string data;               // the Data folder (--data), default: beside the tool
  std::vector<std::string> args;  // the command's own arguments
};

struct Command {
  const char* name;
  const char* usage;  // arguments, for the help text
  int (*run)(const Options&);
};
std::vector<Command>& Commands();
struct CommandRegistrar {
  CommandRegistrar(const char* name, const char* usage, int (*run)(const Options&)) {
    Commands().push_back({name, usage, run});
  }
};
#define GWDATA_COMMAND(name, usage, fn) static ::GWData::CommandRegistrar gwdata_command_##fn(name, usage, fn)

// A further part of "gwdata check", registered by the code that reads that part of the
// data set: it loads its files (the data is mounted before it runs) and adds one problem
// for each that fails, named as the file that has it ("<folder>/<file>", or
// "<package>: <entry>", relative to the data folder).
struct CheckProblem {
  std::string file;
  std::string reason;
};
struct DataCheck {
  const char* name;
  void (*run)(const Options& options, std::vector<CheckProblem>& problems);
};
std::vector<DataCheck>& DataChecks();
struct DataCheckRegistrar {
  DataCheckRegistrar(const char* name, void (*run)(const Options&, std::vector<CheckProblem>&)) {
    DataChecks().push_back({name, run});
  }
};
#define GWDATA_CHECK(name, fn) static ::GWData::DataCheckRegistrar gwdata_check_##fn(name, fn)

}  // namespace GWData

namespace Json {
class Value;
}

namespace GWData {
// A file of the "Json" mount read as the game reads it and parsed, with the name the
// reports give it; false when it is missing (a problem, when `problems` is given) or does
// not parse (the JSON check names those).
bool ReadJsonForCheck(const std::string& file, std::string& shown, Json::Value& root,
                      std::vector<CheckProblem>* problems);
// Mounts the data folder of `options` as the game does.
void MountData(const Options& options);
// Message boxes of the engine's readers go to standard error; a tool never waits on one.
void QuietMessageBoxes();
// A text or file id, decimal or 0x-prefixed hex; false when it is neither.
bool ParseId(const std::string& text, uint32_t& id);

// The word for an engine type id in the tool's listings and reports ("sprite",
// "animation-set", ...).
const char* KindName(uint32_t type);

// A mount's folder as a report names it: relative to the data folder, single slashes.
std::string ShownFolder(const std::string& data, const std::string& path);
// Opens a file for a command: from the mount's package, its folder, or else as a path;
// `from` says which ("the package <name>", "the folder", "the path").
bool OpenMountFileOrPath(const std::string& mountName, const std::string& name, GlimmerwickFramework::GWFile& file,
                         std::string& from);
// The file name of a file-name id, or "" when the table names none; the same for a key
// of the table.
std::string FileNameOf(uint32_t id);
std::string FileNameOfKey(const std::string& key);
// Whether the mount's package or folder holds the file, as the readers open it.
bool InMount(int mount, const std::string& name);
// Opens, for a check, each file of a mount whose name `wanted` accepts: the package's
// entries in name order, then the loose files of the folder and below, in name order.
// visit gets the open file and the name a report gives it ("<folder>/<package>: <entry>"
// or "<folder>/<file>"). A package or entry that cannot be read is left to the packages
// check; a loose file that cannot be read is reported here.
void VisitMountFiles(const Options& options, const std::string& mountName,
                     const std::function<bool(const std::string& name)>& wanted,
                     const std::function<void(GlimmerwickFramework::GWFile& file, const std::string& shown)>& visit,
                     std::vector<CheckProblem>& problems);
}  // namespace GWData

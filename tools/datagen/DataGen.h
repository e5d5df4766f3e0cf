// Shared pieces of the sample-data generator: where sources are read and output goes,
// and the steps that each write one part of the data set.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace DataGen {

struct Context {
  std::string source;  // the data/ folder of the sources
  std::string out;     // the Data folder being written
  std::vector<std::string> errors;
  // Package entries made by steps that run before the packages are written (order below
  // 20): mount name -> entry name -> bytes, zipped with the mount's source files.
  std::map<std::string, std::map<std::string, std::string>> packageEntries;
  void Fail(const std::string& what) { errors.push_back(what); }
};

// The mount folders of the game's mount table, relative to the Data folder.
const std::vector<std::string>& MountFolders();

bool ReadFile(const std::string& path, std::string& out);
// Writes a file, creating its folders; records an error on failure.
bool WriteFile(Context& ctx, const std::string& relative, const std::string& bytes);
// Creates a folder and its parents.
bool MakeFolders(const std::string& path);

// One entry of the file-name table's sources (data/files/*.txt): its key, its file name,
// and where it is written (for messages).
struct FileNameSource {
  std::string key;
  std::string name;
  std::string where;
};
// Every entry of the file-name sources by id: FileDatabase.txt, then the other .txt files
// of data/files in name order, each with rising ids; an id given twice is an error.
// False (with ctx.Fail) when a source cannot be read or has a bad line.
bool ReadFileNames(Context& ctx, std::map<uint32_t, FileNameSource>& out);

// A generation step: writes one part of the data set. Steps run in ascending order;
// each source file of the generator registers its own with DATAGEN_STEP.
struct Step {
  int order;
  const char* name;
  void (*run)(Context&);
};
std::vector<Step>& Steps();
struct StepRegistrar {
  StepRegistrar(int order, const char* name, void (*run)(Context&)) { Steps().push_back({order, name, run}); }
};
#define DATAGEN_STEP(order, name, fn) static ::DataGen::StepRegistrar datagen_step_##fn(order, name, fn)

// A source converter: a file under data/mounts or data/packages whose name ends with
// `suffix` is turned into the file named with `outputSuffix` in its place (a readable
// scene into an asset file) before it is copied or packed. convert gets the output
// name, the source bytes, and returns the output bytes; false (with ctx.Fail) on errors.
struct Converter {
  const char* suffix;
  const char* outputSuffix;
  bool (*convert)(Context& ctx, const std::string& outputName, const std::string& in, std::string& out);
};
std::vector<Converter>& Converters();
struct ConverterRegistrar {
  ConverterRegistrar(const char* suffix, const char* outputSuffix,
                     bool (*convert)(Context&, const std::string&, const std::string&, std::string&)) {
    Converters().push_back({suffix, outputSuffix, convert});
  }
};
#define DATAGEN_CONVERTER(suffix, outputSuffix, fn) \
  static ::DataGen::ConverterRegistrar datagen_converter_##fn(suffix, outputSuffix, fn)
// Runs the converter whose suffix ends `name` (if any): name and bytes become the output's.
// False when the conversion failed.
bool ConvertSource(Context& ctx, std::string& name, std::string& bytes);

}  // namespace DataGen

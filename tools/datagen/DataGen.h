// Shared pieces of the sample-data generator: where sources are read and output goes,
// and the steps that each write one part of the data set.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace DataGen {

struct Context {
  std::string source;  // the data/ folder of the sources
  std::string out;     // the Data folder being written
  std::vector<std::string> errors;
  void Fail(const std::string& what) { errors.push_back(what); }
};

// The mount folders of the game's mount table, relative to the Data folder.
const std::vector<std::string>& MountFolders();

bool ReadFile(const std::string& path, std::string& out);
// Writes a file, creating its folders; records an error on failure.
bool WriteFile(Context& ctx, const std::string& relative, const std::string& bytes);
// Creates a folder and its parents.
bool MakeFolders(const std::string& path);

// A generation step: writes one part of the data set.
struct Step {
  const char* name;
  void (*run)(Context&);
};
const std::vector<Step>& Steps();

// The steps, one per source kind.
void MakeFolderLayout(Context& ctx);

}  // namespace DataGen

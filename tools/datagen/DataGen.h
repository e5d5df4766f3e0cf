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

}  // namespace DataGen

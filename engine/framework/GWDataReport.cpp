// Data-file reports, each file once.
#include "engine/framework/GWDataReport.h"

#include <cstdio>
#include <set>

#include "engine/framework/GWFileSystem.h"

namespace GlimmerwickFramework {

// A report builds the file's full name, passes a set that admits each name once, then goes to the
// log and, while shown is true, to standard error. One static object holds all of this state.
const char* const kGWDataFileMissing = "missing or unreadable";

namespace {
struct Reports {
  std::set<std::string> files;
  std::vector<GWDataFailure> failures;
  bool shown = true;
};
Reports& TheReports() {
  static Reports reports;
  return reports;
}
}  // namespace

void GWReportDataFile(int mountIndex, const std::string& name, const std::string& why) {
  const GWMountEntry* m = mountIndex >= 0 ? GWFileSystem::Instance()->GetMount(mountIndex) : nullptr;
  const std::string file = m ? m->name + "/" + name : name;
  Reports& r = TheReports();
  // insert yields false for a name already in the set, so a second report is dropped even when its
  // reason differs.
  if (!r.files.insert(file).second) return;
  r.failures.push_back({m ? mountIndex : -1, name, file, why});
  if (!r.shown) return;
  std::fprintf(stderr, "cannot load %s: %s\n", file.c_str(), why.c_str());
  std::fflush(stderr);
}

void GWShowDataReports(bool shown) { TheReports().shown = shown; }

// The reference is to the live log: a later report may move its elements, and a clear empties it.
const std::vector<GWDataFailure>& GWDataReportLog() { return TheReports().failures; }

void GWClearDataReportLog() {
  TheReports().files.clear();
  TheReports().failures.clear();
}

}  // namespace GlimmerwickFramework

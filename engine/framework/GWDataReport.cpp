// Data-file reports, each file once.
#include "engine/framework/GWDataReport.h"

#include <cstdio>
#include <set>

#include "engine/framework/GWFileSystem.h"

namespace GlimmerwickFramework {
namespace {
struct Reports {
  std::set<std::string> files;
  std::vector<std::string> lines;
  bool shown = true;
};
Reports& TheReports() {
  static Reports reports;
  return reports;
}
}  // namespace

void GWReportDataFile(const std::string& mountName, const std::string& name, const std::string& why) {
  const std::string file = mountName.empty() ? name : mountName + "/" + name;
  Reports& r = TheReports();
  if (!r.files.insert(file).second) return;
  const std::string line = "cannot load " + file + ": " + why;
  r.lines.push_back(line);
  if (!r.shown) return;
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

void GWReportDataFile(int mountIndex, const std::string& name, const std::string& why) {
  const GWMountEntry* m = mountIndex >= 0 ? GWFileSystem::Instance()->GetMount(mountIndex) : nullptr;
  GWReportDataFile(m ? m->name : std::string(), name, why);
}

void GWShowDataReports(bool shown) { TheReports().shown = shown; }

const std::vector<std::string>& GWDataReportLog() { return TheReports().lines; }

void GWClearDataReportLog() {
  TheReports().files.clear();
  TheReports().lines.clear();
}

}  // namespace GlimmerwickFramework

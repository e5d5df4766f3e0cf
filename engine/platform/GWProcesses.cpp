// Process list from /proc: the executable's file name from /proc/<pid>/exe, or from
// /proc/<pid>/comm when the link cannot be read (another user's process).
#include "engine/platform/GWProcesses.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace GlimmerwickPlatform {
namespace {
std::string BaseName(const std::string& p) {
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string ProcessName(const std::string& dir) {
  char buf[4096];
  ssize_t n = readlink((dir + "/exe").c_str(), buf, sizeof buf - 1);
  if (n > 0) {
    std::string target(buf, static_cast<size_t>(n));
    const std::string deleted = " (deleted)";
    if (target.size() > deleted.size() &&
        target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
      target.erase(target.size() - deleted.size());
    return BaseName(target);
  }
  std::ifstream comm(dir + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}
}  // namespace

std::vector<GWProcessInfo> GWListProcesses() {
  std::vector<GWProcessInfo> list;
  DIR* proc = opendir("/proc");
  if (!proc) return list;
  while (dirent* e = readdir(proc)) {
    char* end = nullptr;
    long pid = std::strtol(e->d_name, &end, 10);
    if (*end != '\0' || pid <= 0) continue;
    std::string name = ProcessName(std::string("/proc/") + e->d_name);
    if (!name.empty()) list.push_back({static_cast<int>(pid), name});
  }
  closedir(proc);
  return list;
}

int GWCurrentProcessId() { return static_cast<int>(getpid()); }

}  // namespace GlimmerwickPlatform

// Process list from /proc: the executable's file name from /proc/<pid>/exe, or from
// /proc/<pid>/comm when the link cannot be read (another user's process). Programs are
// started with posix_spawn and an argument vector.
#include "engine/platform/GWProcesses.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

extern char** environ;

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
// The owner of the process and, where the link can be followed, the file it runs.
void FillIdentity(const std::string& dir, GWProcessInfo& info) {
  struct stat st;
  if (stat(dir.c_str(), &st) == 0) info.uid = st.st_uid;
  if (stat((dir + "/exe").c_str(), &st) == 0) {
    info.hasFile = true;
    info.fileDevice = st.st_dev;
    info.fileInode = st.st_ino;
  }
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
    const std::string dir = std::string("/proc/") + e->d_name;
    GWProcessInfo info;
    info.pid = static_cast<int>(pid);
    info.name = ProcessName(dir);
    if (info.name.empty()) continue;
    FillIdentity(dir, info);
    list.push_back(info);
  }
  closedir(proc);
  return list;
}

int GWCurrentProcessId() { return static_cast<int>(getpid()); }

GWProcessInfo GWCurrentProcessInfo() {
  GWProcessInfo info;
  info.pid = GWCurrentProcessId();
  info.name = ProcessName("/proc/self");
  FillIdentity("/proc/self", info);
  info.uid = static_cast<unsigned>(getuid());
  return info;
}

bool GWRunProgram(const std::string& program, const std::vector<std::string>& args, int& exitCode) {
  exitCode = -1;
  if (program.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child starts with no signal blocked and a broken pipe fatal again, whatever the
  // game's own settings are.
  posix_spawnattr_t attr;
  if (posix_spawnattr_init(&attr) != 0) return false;
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = -1;
  const int started = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (started != 0) return false;

  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(pid, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited != pid) return false;
  if (WIFEXITED(status))
    exitCode = WEXITSTATUS(status);
  else if (WIFSIGNALED(status))
    exitCode = 128 + WTERMSIG(status);
  return true;
}

}  // namespace GlimmerwickPlatform

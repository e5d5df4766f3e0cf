// POSIX implementations of the file-system services.
#include "engine/platform/GWFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

namespace GlimmerwickPlatform {

bool GWFileExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool GWFolderExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool GWPathExists(const std::string& path) {
  struct stat st{};
  return lstat(path.c_str(), &st) == 0;
}

namespace {
// What stands at a path that is no regular file, in the words a refusal uses.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder, not a file";
  if (S_ISFIFO(mode)) return "a FIFO, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a file";
  if (S_ISSOCK(mode)) return "a socket, not a file";
  return "not a regular file";
}
}  // namespace

int GWOpenRegularFile(const std::string& path, std::string* why) {
  // Looked at before it is opened, so that no device is ever opened; and again through
  // the descriptor, since the path may have changed in between. Opening without waiting
  // is what keeps a FIFO from blocking until a writer comes.
  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = KindOf(st.st_mode);
    return -1;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = KindOf(st.st_mode);
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    if (why) *why = std::strerror(errno);
    close(fd);
    return -1;
  }
  return fd;
}

int64_t GWFileSize(const std::string& path) {
  struct stat st{};
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

namespace {
bool WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
}  // namespace

bool GWCopyFile(const std::string& from, const std::string& to, bool failIfExists) {
  if (!GWFileExists(from)) return false;
  if (failIfExists && GWFileExists(to)) return false;
  int in = GWOpenRegularFile(from);
  if (in < 0) return false;
  // Copy into a temporary beside the target and rename it over, so that a failed copy
  // never leaves a half-written target behind; its name is new each time, so that nothing
  // left behind by an earlier run stands in the way.
  std::string tmp;
  int out = GWCreateUniqueFile(to + ".copy-", tmp);
  if (out < 0) {
    close(in);
    return false;
  }
  bool ok = true;
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t r = read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) ok = false;
    if (r <= 0) break;
    if (!WriteAll(out, buf.data(), static_cast<size_t>(r))) {
      ok = false;
      break;
    }
  }
  close(in);
  if (fsync(out) != 0) ok = false;
  if (close(out) != 0) ok = false;
  if (ok && failIfExists) {
    // link() refuses an existing target, keeping the "fail if exists" promise atomic.
    ok = link(tmp.c_str(), to.c_str()) == 0;
    unlink(tmp.c_str());
    return ok;
  }
  if (ok) ok = rename(tmp.c_str(), to.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

bool GWDeleteFile(const std::string& path) { return unlink(path.c_str()) == 0; }

bool GWRenameFile(const std::string& from, const std::string& to) {
  return rename(from.c_str(), to.c_str()) == 0;
}

bool GWCreateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0) return true;
  return errno == EEXIST && GWFolderExists(path);
}

bool GWSyncFolder(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0;
  return close(fd) == 0 && ok;
}

int GWCreateUniqueFile(const std::string& prefix, std::string& path) {
  std::vector<char> name(prefix.begin(), prefix.end());
  const char kPattern[] = "XXXXXX";
  name.insert(name.end(), kPattern, kPattern + sizeof kPattern);
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  // mkostemp makes the file private; a save is as readable as any file the user writes.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0644 & ~mask);
  path = name.data();
  return fd;
}

std::string GWGetCurrentFolder() {
  std::vector<char> buf(4096);
  if (!getcwd(buf.data(), buf.size())) return "";
  return buf.data();
}

bool GWSetCurrentFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

namespace {
// Reads XDG_DOCUMENTS_DIR="..." from user-dirs.dirs, expanding a leading $HOME.
bool DocumentsFromUserDirs(const std::string& home, std::string& out) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string file = (config && *config) ? std::string(config) : home + "/.config";
  std::ifstream in(file + "/user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_DOCUMENTS_DIR=";
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value.front() != '"') return false;
    size_t close = value.find('"', 1);
    if (close == std::string::npos) return false;
    value = value.substr(1, close - 1);
    if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
    if (value.empty() || value[0] != '/') return false;
    // A documents folder set to the home itself means "none" to the XDG tools.
    if (value == home || value == home + "/") return false;
    out = value;
    return true;
  }
  return false;
}
}  // namespace

bool GWGetDocumentsFolder(std::string& out) {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return false;
  std::string h = home;
  if (DocumentsFromUserDirs(h, out)) return true;
  out = h + "/Documents";
  return true;
}

std::string GWExecutablePath() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "";
  return std::string(buf.data(), static_cast<size_t>(n));
}

std::string GWExecutableFolder() {
  std::string p = GWExecutablePath();
  size_t slash = p.rfind('/');
  if (slash == std::string::npos) return "";
  return slash == 0 ? "/" : p.substr(0, slash);
}

std::string GWJoinPath(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  if (a.back() == '/') return b.front() == '/' ? a + b.substr(1) : a + b;
  return b.front() == '/' ? a + b : a + "/" + b;
}

}  // namespace GlimmerwickPlatform

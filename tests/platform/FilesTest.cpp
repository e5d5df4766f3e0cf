// File helpers, the documents folder and the process list.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/platform/GWFiles.h"
#include "engine/platform/GWProcesses.h"

using namespace GlimmerwickPlatform;

namespace {
// Exercises the file, folder and process helpers against the real file system and environment.
// Test files are written and read back through standard streams, so the contents checked do not
// depend on the helpers being tested. The current folder and the environment variables belong to
// the whole process, so the tests that change them save the old values first and put them back at
// the end.
std::string Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// Opening the stream empties an existing file, and its destructor closes it, so the new contents
// are complete on return.
void Spit(const std::string& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary);
  out << s;
}
}  // namespace

TEST(Files, ExistsSizeCopyDelete) {
  const std::string dir = testing::TempDir() + "gw_files_test";
  ASSERT_TRUE(GWCreateFolder(dir));
  ASSERT_TRUE(GWCreateFolder(dir));  // an existing folder is fine
  const std::string a = dir + "/a.bin", b = dir + "/b.bin";
  // Clears what an earlier run may have left; the results are ignored because the files may well
  // not exist.
  GWDeleteFile(a);
  GWDeleteFile(b);
  EXPECT_FALSE(GWFileExists(a));
  EXPECT_EQ(GWFileSize(a), -1);
  // The length is given because of the zero byte: without it the string would end after "x" and
  // the size would be 1, not 4.
  Spit(a, std::string("x\0yz", 4));
  EXPECT_TRUE(GWFileExists(a));
  EXPECT_FALSE(GWFileExists(dir));  // a folder is not a file
  EXPECT_TRUE(GWFolderExists(dir));
  EXPECT_EQ(GWFileSize(a), 4);
  ASSERT_TRUE(GWCopyFile(a, b, true));
  EXPECT_EQ(Slurp(b), std::string("x\0yz", 4));
  Spit(a, "new");
  EXPECT_FALSE(GWCopyFile(a, b, true));  // the existing target is kept
  // Still the 4 old bytes; a copy of "new" would have made it 3.
  EXPECT_EQ(GWFileSize(b), 4);
  EXPECT_TRUE(GWCopyFile(a, b, false));
  EXPECT_EQ(Slurp(b), "new");
  EXPECT_FALSE(GWCopyFile(dir + "/missing", b, false));
  // A copy whose source is missing must not empty or remove the target.
  EXPECT_EQ(Slurp(b), "new");
  EXPECT_TRUE(GWDeleteFile(a));
  EXPECT_FALSE(GWDeleteFile(a));
  GWDeleteFile(b);
}

TEST(Files, CurrentFolderAndJoin) {
  const std::string here = GWGetCurrentFolder();
  ASSERT_FALSE(here.empty());
  ASSERT_TRUE(GWSetCurrentFolder("/"));
  EXPECT_EQ(GWGetCurrentFolder(), "/");
  ASSERT_TRUE(GWSetCurrentFolder(here));
  EXPECT_FALSE(GWSetCurrentFolder("/nonexistent/folder"));
  EXPECT_EQ(GWJoinPath("a", "b"), "a/b");
  // Slashes on both sides of the joint become one. An empty first part adds none, as "/b" would
  // turn a relative path into an absolute one.
  EXPECT_EQ(GWJoinPath("a/", "/b"), "a/b");
  EXPECT_EQ(GWJoinPath("", "b"), "b");
  EXPECT_FALSE(GWExecutableFolder().empty());
}

TEST(Files, DocumentsFolderFromUserDirs) {
  const char* oldHome = std::getenv("HOME");
  // Copied because setenv can invalidate the pointer from getenv; afterwards the old pointers only
  // tell whether the variable was set.
  const std::string savedHome = oldHome ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  const std::string home = testing::TempDir() + "gw_home";
  GWCreateFolder(home);
  GWCreateFolder(home + "/cfg");
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/cfg").c_str(), 1);

  const struct {
    const char* file;
    std::string expected;
  } cases[] = {
      {"XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n", home + "/Papiere"},
      {"  XDG_DOCUMENTS_DIR=\"/srv/docs\"\n", "/srv/docs"},
      {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", home + "/Documents"},  // "none" falls back
      {"XDG_DOCUMENTS_DIR=relative\n", home + "/Documents"},
      {"", home + "/Documents"},
  };
  // The file is rewritten for each case within one process, so a folder remembered from an earlier
  // call would fail here.
  for (const auto& c : cases) {
    Spit(home + "/cfg/user-dirs.dirs", c.file);
    std::string got;
    EXPECT_TRUE(GWGetDocumentsFolder(got));
    EXPECT_EQ(got, c.expected) << c.file;
  }
  // Without HOME there is nothing to build even the fallback from, so the call must report
  // failure.
  unsetenv("HOME");
  std::string got;
  EXPECT_FALSE(GWGetDocumentsFolder(got));

  // No else is needed for HOME: if it was unset at the start, it already is again.
  if (oldHome) setenv("HOME", savedHome.c_str(), 1);
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  else unsetenv("XDG_CONFIG_HOME");
}

TEST(Processes, ListHoldsThisProcessUnderItsExecutableName) {
  const auto list = GWListProcesses();
  const std::string exe = GWExecutablePath();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, which keeps the whole string.
  const std::string name = exe.substr(exe.rfind('/') + 1);
  bool found = false;
  // The id and the name must match in the same entry; the id alone would let a wrongly read name
  // pass.
  for (const auto& p : list) found = found || (p.pid == GWCurrentProcessId() && p.name == name);
  EXPECT_TRUE(found) << name;
}

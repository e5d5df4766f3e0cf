// What stands in a data file's place when it is no file: a FIFO, a folder, a device. The
// file object, the packages and the platform's copy refuse each at once; none of them may
// wait for a writer that never comes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWPackage.h"
#include "engine/platform/GWFiles.h"

using namespace GlimmerwickFramework;

namespace {

// A blocking open would hang the test run: a watchdog ends it as a failure instead.
class FileKinds : public testing::Test {
 protected:
  void SetUp() override {
    alarm(60);
    std::string pattern = testing::TempDir() + "gw_file_kinds_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    ASSERT_EQ(mkfifo((dir + "/fifo.data").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo((dir + "/Fifo.pkg").c_str(), 0644), 0);
    ASSERT_TRUE(GlimmerwickPlatform::GWCreateFolder(dir + "/folder.data"));
    ASSERT_TRUE(GlimmerwickPlatform::GWCreateFolder(dir + "/Folder.pkg"));
    std::ofstream(dir + "/plain.data") << "plain";
    GWFileSystem::DeleteInstance();
    mount = GWFileSystem::Instance()->Mount("Fifo.pkg", dir, "Kinds", true);
  }
  void TearDown() override {
    GWFileSystem::DeleteInstance();
    std::system(("rm -rf '" + dir + "'").c_str());
    alarm(0);
  }
  std::string dir;
  int mount = -1;
};

}  // namespace

TEST_F(FileKinds, OnlyRegularFilesOpen) {
  const struct {
    const char* path;  // under the test folder, or absolute
    const char* why;   // the refusal's reason; null: it opens
  } kCases[] = {
      {"plain.data", nullptr},
      {"fifo.data", "a FIFO, not a file"},
      {"folder.data", "a folder, not a file"},
      {"/dev/zero", "a device, not a file"},
      {"missing.data", "No such file or directory"},
  };
  for (const auto& c : kCases) {
    const std::string path = c.path[0] == '/' ? std::string(c.path) : dir + "/" + c.path;
    std::string why;
    const int fd = GlimmerwickPlatform::GWOpenRegularFile(path, &why);
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(fd >= 0, c.why == nullptr) << c.path;
    EXPECT_EQ(why, c.why ? c.why : "") << c.path;
  }
}

TEST_F(FileKinds, TheFileObjectRefusesAFifoOrAFolderInAFilesPlace) {
  for (const char* name : {"fifo.data", "folder.data"}) {
    GWFile f;
    EXPECT_FALSE(f.OpenRead(name, GWFile::kWholeFile, mount)) << name;
    EXPECT_FALSE(f.OpenRead(name, 0, mount)) << name;
    EXPECT_FALSE(f.OpenFromMount(mount, name)) << name;
    EXPECT_FALSE(GWFile::Exists(name, mount)) << name;
    // Writing never waits for a reader either, and a folder is never written over.
    EXPECT_FALSE(f.OpenWrite(name, 0, mount)) << name;
  }
  struct stat st{};
  ASSERT_EQ(stat((dir + "/fifo.data").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  GWFile f;
  EXPECT_TRUE(f.OpenFromMount(mount, "plain.data"));
  EXPECT_TRUE(GWFile::Exists("plain.data", mount));
  EXPECT_FALSE(GlimmerwickPlatform::GWCopyFile(dir + "/fifo.data", dir + "/copy.data", false));
  EXPECT_FALSE(GlimmerwickPlatform::GWFileExists(dir + "/copy.data"));
}

TEST_F(FileKinds, APackageThatIsNoFileIsRefusedUnread) {
  for (const char* package : {"Fifo.pkg", "Folder.pkg"}) {
    std::string why;
    EXPECT_EQ(GWPackage::Open(dir + "/" + package, &why), nullptr) << package;
    EXPECT_NE(why, "") << package;
    GWFile f;
    EXPECT_FALSE(GWFile::OpenFromPackage(mount, package, "plain.data", f)) << package;
  }
  std::ofstream(dir + "/Empty.pkg");
  std::string why;
  EXPECT_EQ(GWPackage::Open(dir + "/Empty.pkg", &why), nullptr);
  EXPECT_EQ(why.rfind("not a readable ZIP archive", 0), 0u) << why;
}

// Mounts and ZIP packages: package first, case-blind full names, damaged archives.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/platform/GWFiles.h"
#include "game/shell/DataMounts.h"

using namespace GlimmerwickFramework;

namespace {
using Bytes = std::vector<uint8_t>;

// Callers make a parent before its child. The names are fixed and the folders stay after the run,
// so files of an earlier run may still be there; Spit and MakeZip replace what they write.
std::string Dir(const std::string& name) {
  const std::string d = testing::TempDir() + name;
  GlimmerwickPlatform::GWCreateFolder(d);
  return d;
}
void Spit(const std::string& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}
Bytes Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void SpitBytes(const std::string& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// A stored entry's bytes stand unchanged in the archive, so a test can damage them at a known
// offset. The others are deflated.
struct Entry {
  std::string name, data;
  bool stored;
};
// Builds a package with libzip.
void MakeZip(const std::string& path, const std::vector<Entry>& entries) {
  std::remove(path.c_str());
  int err = 0;
  zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(za, nullptr);
  for (const Entry& e : entries) {
    // The final 0 leaves the buffer with the caller: libzip neither copies nor frees it. The
    // entries must therefore live until zip_close has read them.
    zip_source_t* src = zip_source_buffer(za, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(za, e.name.c_str(), src, 0);
    ASSERT_GE(i, 0);
    zip_set_file_compression(za, static_cast<zip_uint64_t>(i), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 9);
  }
  // The archive is written only here, so a failure to read an entry or write the file shows up in
  // this result.
  ASSERT_EQ(zip_close(za), 0);
}

// ZIP numbers are little-endian: the bytes 50 4B 01 02 give 0x02014b50. The top byte is widened to
// unsigned first, because shifting it as an int could reach the sign bit.
uint32_t Get32(const Bytes& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
void Put16(Bytes& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Gives the first match, or npos. Testing i + 4 against the size, and not i against size - 4,
// keeps a buffer of under four bytes from wrapping round.
size_t Find32(const Bytes& b, uint32_t sig) {
  for (size_t i = 0; i + 4 <= b.size(); ++i)
    if (Get32(b, i) == sig) return i;
  return std::string::npos;
}
uint16_t Get16(const Bytes& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
// The first central directory record, and the one after a given record.
size_t Central(const Bytes& b) { return Find32(b, 0x02014b50u); }
// A central record has 46 fixed bytes, then a name, an extra field and a comment whose lengths
// stand at 28, 30 and 32. With the name "a.txt" and nothing else, the next record starts 51 bytes
// on.
size_t NextCentral(const Bytes& b, size_t at) {
  return at + 46 + Get16(b, at + 28) + Get16(b, at + 30) + Get16(b, at + 32);
}
// Sets an entry's uncompressed size in both its central record and its local header.
void SetStatedSize(Bytes& b, size_t central, uint32_t size) {
  // The central record holds the size at 24 and the offset of the local header at 42; that header
  // holds its own copy at 22. Changing both keeps them in agreement, so only the data contradicts
  // them.
  Put32(b, central + 24, size);
  Put32(b, Get32(b, central + 42) + 22, size);
}

// The buffer that comes back belongs to the caller and is freed here after the copy. The found
// flag tells an absent or refused entry from one that is empty, since both give an empty string.
std::string ReadEntry(const std::string& pkg, const std::string& entry, bool& found) {
  GWFile f;
  uint32_t n = 0;
  uint8_t* data = f.ReadFromPackage(pkg, entry, n);
  found = data != nullptr;
  std::string s(reinterpret_cast<char*>(data), data ? n : 0);
  std::free(data);
  return s;
}

class Mounts : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    root = Dir("gw_mounts");
    // Mounts whose last argument is false are placed under this root, so it must be set before a
    // test mounts anything.
    GWFileSystem::Instance()->root = root;
  }
  void TearDown() override { GWFileSystem::DeleteInstance(); }
  std::string root;
};
}  // namespace

TEST_F(Mounts, PackageFirstThenLooseAndCaseBlindFullNames) {
  const std::string json = Dir("gw_mounts/Json");
  // Both.json exists in the package and as a loose file with different text, so the text read
  // shows which one was served.
  MakeZip(json + "/Json.pkg", {{"Units/Soldier.json", "packaged soldier", false}, {"Both.json", "package", true}});
  Spit(json + "/Both.json", "loose");
  Spit(json + "/Loose.json", "only loose");
  const int index = GWFileSystem::Instance()->Mount("Json.pkg", "Json", "Json", false);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(GWFileSystem::Instance()->GetPath(index, "a.json"), root + "/Json/a.json");

  GWFile f;
  ASSERT_TRUE(f.OpenFromMount(index, "Both.json"));
  EXPECT_TRUE(f.CameFromPackage());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image), f.size), "package");
  ASSERT_TRUE(f.OpenFromMount(index, "units/soldier.JSON"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image), f.size), "packaged soldier");
  // The entry is Units/Soldier.json, and the bare file name without its folder must not match it.
  EXPECT_FALSE(f.OpenFromMount(index, "Soldier.json"));
  ASSERT_TRUE(f.OpenFromMount(index, "Loose.json"));
  EXPECT_FALSE(f.CameFromPackage());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image), f.size), "only loose");
  EXPECT_FALSE(f.OpenFromMount(index, "../gw_mounts/Json/Loose.json"));
}

TEST_F(Mounts, MissingPackageStillServesLooseFilesAndDoubleMountKeepsTheFirst) {
  const std::string a = Dir("gw_mounts/A");
  Dir("gw_mounts/B");
  Spit(a + "/x.txt", "from A");
  auto* fs = GWFileSystem::Instance();
  EXPECT_EQ(fs->Mount("Missing.pkg", "A", "Json", false), 0);
  // The name is taken, so the call returns the existing index 0 and the mount keeps folder A and
  // its files.
  EXPECT_EQ(fs->Mount("Other.pkg", "B", "Json", false), 0);
  EXPECT_EQ(fs->FindMount("Json")->path, root + "/A");
  EXPECT_EQ(fs->Mount(nullptr, "/abs/olute", "Saves", true), 1);
  EXPECT_EQ(fs->FindMount("Saves")->path, "/abs/olute");
  EXPECT_EQ(fs->FindMountIndex("json"), -1);  // names are case-sensitive
  GWFile f;
  ASSERT_TRUE(f.OpenFromMount(0, "x.txt"));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(f.image), f.size), "from A");
}

TEST_F(Mounts, TheGameMountsNineFoldersInOrderAndMakesTheSaveFolder) {
  const std::string home = Dir("gw_home_mounts");
  const char* oldHome = std::getenv("HOME");
  // The value is copied because the setenv below may invalidate the pointer from getenv.
  const std::string saved = oldHome ? oldHome : "";
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/nocfg").c_str(), 1);
  // The order of these two calls gives the indices: the data folders take 0 to 7, then the save
  // folder takes 8.
  Vulmoth::MountDataFolders();
  const std::string folder = Vulmoth::PrepareSaveFolder("Tallowbrook Ltd");
  const char* names[] = {"Json", "LevelData", "Text", "Files", "Audio", "Assets", "Textures", "Fonts", "SaveGames"};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(GWFileSystem::Instance()->FindMountIndex(names[i]), i) << names[i];
  EXPECT_EQ(folder, home + "/Documents/Tallowbrook Ltd");
  EXPECT_TRUE(GlimmerwickPlatform::GWFolderExists(folder));
  EXPECT_EQ(g_SaveGamesMount, 8);
  // The path is compared as text, so the doubled slashes count; the mount keeps them as they were
  // given.
  EXPECT_EQ(GWFileSystem::Instance()->GetMount(g_AudioMount)->path, root + "/Platform//Win32//Audio");
  // Save-folder file operations go through the "SaveGames" mount.
  {
    // The inner block destroys the writer before the file is looked for and copied.
    GWFile w;
    ASSERT_TRUE(w.OpenWrite("a.data", 0, g_SaveGamesMount));
    w.WriteU32(42);
  }
  EXPECT_TRUE(GWFile::Exists("a.data", g_SaveGamesMount));
  EXPECT_TRUE(GWFile::CopyFile("a.data", "b.data"));
  EXPECT_FALSE(GWFile::CopyFile("missing.data", "c.data"));
  GWFile::DeleteFile("a.data");
  GWFile::DeleteFile("never.data");  // returns at once
  EXPECT_FALSE(GWFile::Exists("a.data", g_SaveGamesMount));
  EXPECT_TRUE(GWFile::Exists("b.data", g_SaveGamesMount));
  if (oldHome) setenv("HOME", saved.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

TEST_F(Mounts, ASaveFolderThatCannotBeMadeFallsBackUnderTheDataRoot) {
  const char* oldHome = std::getenv("HOME");
  const std::string saved = oldHome ? oldHome : "";
  const std::string blocker = testing::TempDir() + "gw_blocked_home";
  // No folder can be made beneath a regular file, so every path under this HOME fails, even for a
  // user with full rights.
  Spit(blocker, "a file where the home folder should be");
  setenv("HOME", blocker.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (blocker + "/cfg").c_str(), 1);
  const std::string folder = Vulmoth::PrepareSaveFolder("Tallowbrook Ltd");
  EXPECT_EQ(folder, root + "/SaveGames");
  EXPECT_TRUE(GlimmerwickPlatform::GWFolderExists(folder));
  EXPECT_EQ(GWFileSystem::Instance()->FindMount("SaveGames")->path, root + "/SaveGames");
  if (oldHome) setenv("HOME", saved.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

TEST(Packages, DamagedArchivesFailCleanly) {
  const std::string dir = Dir("gw_damaged");
  const std::string good = dir + "/good.zip";
  const std::string text(3000, 'q');
  MakeZip(good, {{"a.txt", text, true}, {"b.txt", text + "deflated", false}});
  bool found = false;
  // The undamaged archive must read first; otherwise the failures below would prove nothing about
  // the damage.
  ASSERT_EQ(ReadEntry(good, "A.TXT", found), text);
  ASSERT_TRUE(found);
  const Bytes base = Slurp(good);
  // The offsets come from the intact archive and hold for each case, as each starts from a fresh
  // copy. Records follow the order of adding: a.txt, then b.txt.
  const size_t central = Central(base);
  ASSERT_NE(central, std::string::npos);
  const size_t second = NextCentral(base, central);
  ASSERT_EQ(Get32(base, second), 0x02014b50u);
  // This is 3008, the 3000 letters and the eight of "deflated", so the two size cases state 3007
  // and 3108.
  const uint32_t bSize = Get32(base, second + 24);

  struct Damage {
    const char* what;
    std::function<void(Bytes&)> apply;
    const char* entry;
  };
  // Cutting 30 bytes takes the 22-byte end record and the tail of the central directory. A length
  // of 200 ends within a.txt's stored data. The CRC case flips bits past the 30-byte local header
  // and the 5-byte name.
  const Damage cases[] = {
      {"truncated central directory", [](Bytes& b) { b.resize(b.size() - 30); }, "a.txt"},
      {"cut inside the data", [](Bytes& b) { b.resize(200); }, "a.txt"},
      {"bad CRC", [](Bytes& b) { b[30 + 5 + 100] ^= 0x55; }, "a.txt"},
      {"stated size smaller than the data", [&](Bytes& b) { SetStatedSize(b, second, bSize - 1); }, "b.txt"},
      {"stated size larger than the data", [&](Bytes& b) { SetStatedSize(b, second, bSize + 100); }, "b.txt"},
      {"a method other than stored or deflated",
       [&](Bytes& b) {
         // The first local header starts at offset 0, so its method field is at 8; the central
         // record has it at 10.
         Put16(b, 8, 14);
         Put16(b, central + 10, 14);
       },
       "a.txt"},
      {"an encrypted entry",
       [&](Bytes& b) {
         // Bit 0 of the flags marks an entry as encrypted; the field is at 6 in the local header
         // and at 8 in the central record.
         Put16(b, 6, 1);
         Put16(b, central + 8, 1);
       },
       "a.txt"},
      {"not a zip at all", [](Bytes& b) { b.assign(64, 0x41); }, "a.txt"},
      {"emptied", [](Bytes& b) { b.clear(); }, "a.txt"},
  };
  for (const Damage& d : cases) {
    Bytes b = base;
    d.apply(b);
    const std::string path = dir + "/damaged.zip";
    SpitBytes(path, b);
    bool ok = true;
    const std::string got = ReadEntry(path, d.entry, ok);
    EXPECT_FALSE(ok) << d.what;
    EXPECT_TRUE(got.empty()) << d.what;
    // The same through a mount, which keeps the package open.
    GWFileSystem::DeleteInstance();
    // No loose a.txt or b.txt is written to this folder, so a successful open could only come from
    // the damaged package. The instance is dropped after each case because the next one rewrites
    // the same path.
    GWFileSystem::Instance()->Mount("damaged.zip", dir, "Damaged", true);
    GWFile f;
    EXPECT_FALSE(f.OpenFromMount(0, d.entry)) << d.what;
    GWFileSystem::DeleteInstance();
  }
}

TEST_F(Mounts, AMountedPackageIsCheckedOnceAndStaysOpen) {
  const std::string folder = Dir("gw_mounts/Later");
  const std::string package = folder + "/Later.pkg";
  // A package left by an earlier run would be found at the mount and spoil the first read.
  std::remove(package.c_str());
  Spit(folder + "/a.txt", "loose");
  const int index = GWFileSystem::Instance()->Mount("Later.pkg", "Later", "Later", false);
  // The image is copied into a string before f goes out of scope. When the open fails, fromPackage
  // keeps its old value.
  auto read = [&](const char* name, bool& fromPackage) {
    GWFile f;
    if (!f.OpenFromMount(index, name)) return std::string("(none)");
    fromPackage = f.CameFromPackage();
    return std::string(reinterpret_cast<char*>(f.image), f.size);
  };
  bool fromPackage = true;
  EXPECT_EQ(read("a.txt", fromPackage), "loose");
  EXPECT_FALSE(fromPackage);
  // A package that was not there at the mount is opened at the first read after it came.
  MakeZip(package, {{"A.txt", "packaged", false}, {"Deep/B.txt", std::string(20000, 'b'), false}});
  EXPECT_EQ(read("a.TXT", fromPackage), "packaged");
  EXPECT_TRUE(fromPackage);
  // Then it is read as it stood when it was opened, without being opened again.
  std::remove(package.c_str());
  // The file is gone from the folder and this entry was not read before, so its 20000 bytes can
  // only come from the archive already open.
  EXPECT_EQ(read("deep/b.txt", fromPackage), std::string(20000, 'b'));
  EXPECT_TRUE(fromPackage);
  EXPECT_EQ(read("Missing.txt", fromPackage), "(none)");
}

TEST(Packages, AZipMadeByAnotherProgramServesItsEntries) {
  if (std::system("command -v zip >/dev/null 2>&1") != 0) GTEST_SKIP() << "zip is not installed";
  const std::string dir = Dir("gw_infozip");
  Dir("gw_infozip/src");
  Dir("gw_infozip/src/Units");
  Spit(dir + "/src/Units/Soldier.json", "{\"a\": 1}");
  Spit(dir + "/src/Plain.txt", std::string(5000, 'z'));
  // The old archive is removed first because zip would add to it. Running inside src makes the
  // entry names start at Units and not at the temporary folder.
  const std::string cmd = "cd '" + dir + "/src' && rm -f ../other.zip && zip -q -r ../other.zip Units Plain.txt";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  bool found = false;
  EXPECT_EQ(ReadEntry(dir + "/other.zip", "UNITS/soldier.json", found), "{\"a\": 1}");
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadEntry(dir + "/other.zip", "plain.TXT", found), std::string(5000, 'z'));
  EXPECT_TRUE(found);
}

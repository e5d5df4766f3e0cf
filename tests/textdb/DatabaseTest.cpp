// Text and file-name databases: ids, fallbacks, columns, language names, the writer's
// byte layout, and damaged table files, which must leave a table as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/framework/GWDatabaseWriter.h"
#include "engine/framework/GWFileDatabase.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/platform/GWFiles.h"
#include "engine/platform/GWMessageBox.h"
#include "game/shell/DataMounts.h"
#include "game/shell/Databases.h"

using namespace GlimmerwickFramework;

namespace {
std::string Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void Spit(const std::string& p, const std::string& s) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << s;
}

GWDatabaseEntry Entry(const std::string& key, std::vector<std::string> variants) {
  return {key, std::move(variants)};
}
// Five variants "<key>.0" ... "<key>.4".
GWDatabaseEntry Full(const std::string& key) {
  std::vector<std::string> v;
  for (int i = 0; i < 5; ++i) v.push_back(key + "." + std::to_string(i));
  return {key, v};
}

// Fresh databases over a temporary folder mounted as "Text" and "Files".
class Databases : public testing::Test {
 protected:
  void SetUp() override {
    GWFileSystem::DeleteInstance();
    GWTextDatabase::DestroyInstance();
    GWFileDatabase::DestroyInstance();
    dir_ = testing::TempDir() + "gw_textdb";
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    GlimmerwickPlatform::GWCreateFolder(dir_);
    g_TextMount = GWFileSystem::Instance()->Mount(nullptr, dir_, "Text", true);
    g_FilesMount = GWFileSystem::Instance()->Mount(nullptr, dir_, "Files", true);
    Vulmoth::InitDatabases("English");
    texts_ = GWTextDatabase::GetInstance();
    files_ = GWFileDatabase::GetInstance();
  }
  void TearDown() override {
    GWTextDatabase::DestroyInstance();
    GWFileDatabase::DestroyInstance();
    GWFileSystem::DeleteInstance();
  }
  void WriteTable(const std::string& name, const std::vector<GWDatabaseEntry>& entries) {
    ASSERT_TRUE(GWDatabaseWriter::Write(name, g_TextMount, {1, 2, 3}, entries));
  }
  std::string dir_;
  GWTextDatabase* texts_ = nullptr;
  GWFileDatabase* files_ = nullptr;
};
}  // namespace

TEST(Language, NamesAndCodes) {
  const struct {
    const char* name;
    uint32_t id;
  } cases[] = {
      {"Français", 3}, {"ESP", 1},         {"Deutsch", 2},  {"English", 0}, {"en", 0},
      {"", 0},         {"Español", 1},     {"Italiano", 4}, {"ITA", 4},     {"frs", 3},
      {"GERMAN", 2},   {"deutschland", 0}, {"FRANÇAIS", 0},  // only A to Z are lower-cased: the Ç stays
                                                             // upper-case
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageFromName(c.name), c.id) << c.name;
}

TEST(Writer, ByteLayout) {
  const std::string path = testing::TempDir() + "gw_writer.tdb";
  ASSERT_TRUE(GWDatabaseWriter::Write(path, -1, {7}, {Entry("k", {"a", ""})}));
  const std::string expected("\x01\0\0\0\x07\0\0\0\x01\0\0\0\x02\0\0\0k\0\x02\0\0\0\x02\0\0\0a\0\x01\0\0\0\0",
                             33);
  EXPECT_EQ(Slurp(path), expected);
}

TEST_F(Databases, IdsSelectTableAndEntry) {
  std::vector<GWDatabaseEntry> entries;
  for (int i = 0; i < 7; ++i) entries.push_back(Full("e" + std::to_string(i)));
  WriteTable("shared.tdb", entries);
  ASSERT_TRUE(GWTextDatabase::Load(2, texts_, "shared.tdb"));
  EXPECT_EQ(GWTextDatabase::GetString((2 << 16) | 5, texts_), "e5.0");
  EXPECT_EQ(GWTextDatabase::GetString((2 << 16) | 0, texts_), "e0.0");
  // Out of range, each gives the very fallback object.
  const uint32_t misses[] = {(2u << 16) | 7, (2u << 16) | 0xFFFF, 5,
                             (3u << 16) | 0, (10u << 16) | 0,     0xFFFFFFFFu /* FindId's -1 */};
  for (uint32_t id : misses) {
    EXPECT_EQ(&GWTextDatabase::GetString(id, texts_), &GWTextDatabase::NullString()) << std::hex << id;
    EXPECT_EQ(&GWFileDatabase::GetString(id, files_), &GWFileDatabase::ErrorString()) << std::hex << id;
  }
  EXPECT_EQ(&GWTextDatabase::GetString(0, nullptr), &GWTextDatabase::NullString());
  EXPECT_EQ(GWTextDatabase::NullString(), "*NULL STRING*");
  EXPECT_EQ(GWFileDatabase::ErrorString(), "*ERROR*");
}

TEST_F(Databases, ColumnsAndMissingVariants) {
  // b has only two variants, fewer than column 3: it keeps its key paired with the
  // fallback, and c still answers with its own text.
  const std::vector<GWDatabaseEntry> entries = {Full("a"), Entry("b", {"b.0", "b.1"}), Full("c"),
                                                Entry("d", {"d.0", "d.1", "d.2", ""})};
  WriteTable("t.tdb", entries);
  texts_->column = 3;
  ASSERT_TRUE(GWTextDatabase::Load(0, texts_, "t.tdb"));
  EXPECT_EQ(GWTextDatabase::GetString(0, texts_), "a.3");
  EXPECT_EQ(&GWTextDatabase::GetString(1, texts_), &GWTextDatabase::NullString());
  EXPECT_EQ(GWTextDatabase::GetString(2, texts_), "c.3");
  EXPECT_EQ(&GWTextDatabase::GetString(3, texts_), &GWTextDatabase::NullString());  // empty text
  EXPECT_EQ(GWTextDatabase::FindId("c", texts_), 2);

  // File names: columns 7 and 8 keep variant 3; others their own.
  ASSERT_TRUE(GWDatabaseWriter::Write("FileDatabase.fdb", g_FilesMount, {}, entries));
  const struct {
    uint32_t column;
    const char* a;
    const char* c;
  } columns[] = {
      {4, "a.4", "c.4"}, {7, "a.3", "c.3"}, {8, "a.3", "c.3"}, {0, "a.0", "c.0"}, {9, "*ERROR*", "*ERROR*"}};
  for (const auto& c : columns) {
    files_->ClearTable(0);
    files_->column = c.column;
    ASSERT_TRUE(GWFileDatabase::Load(files_));
    EXPECT_EQ(GWFileDatabase::GetString(0, files_), c.a) << c.column;
    EXPECT_EQ(GWFileDatabase::GetString(2, files_), c.c) << c.column;
  }
}

TEST_F(Databases, LoadAppendsFindIdAndClearTable) {
  WriteTable("one.tdb", {Full("x"), Full("y")});
  WriteTable("two.tdb", {Full("y"), Full("z")});
  ASSERT_TRUE(GWTextDatabase::Load(1, texts_, "one.tdb"));
  ASSERT_TRUE(GWTextDatabase::Load(4, texts_, "two.tdb"));
  ASSERT_TRUE(GWTextDatabase::Load(4, texts_, "two.tdb"));  // loaded twice: held twice
  EXPECT_EQ(texts_->keys[4].size(), 4u);
  EXPECT_EQ(GWTextDatabase::FindId("y", texts_), (1 << 16) | 1);  // the first table holding it
  EXPECT_EQ(GWTextDatabase::FindId("z", texts_), (4 << 16) | 1);  // the first copy
  EXPECT_EQ(GWTextDatabase::FindId("Z", texts_), -1);
  EXPECT_EQ(GWTextDatabase::FindId("nothing", texts_), -1);
  texts_->ClearTable(4);
  EXPECT_EQ(GWTextDatabase::FindId("z", texts_), -1);
  EXPECT_EQ(&GWTextDatabase::GetString((4 << 16) | 0, texts_), &GWTextDatabase::NullString());
  EXPECT_EQ(GWTextDatabase::GetString((1 << 16) | 0, texts_), "x.0");
  texts_->ClearTable(99);  // no such table: nothing happens

  // The file-name database is searched the same way.
  ASSERT_TRUE(GWDatabaseWriter::Write("FileDatabase.fdb", g_FilesMount, {}, {Full("sound"), Full("music")}));
  ASSERT_TRUE(GWFileDatabase::Load(files_));
  EXPECT_EQ(GWTextDatabase::FindId("music", files_), 1);
  EXPECT_EQ(GWFileDatabase::GetString(static_cast<uint32_t>(GWTextDatabase::FindId("music", files_)), files_),
            "music.4");
}

TEST_F(Databases, MissingFilesAndTablesPastTheCountChangeNothing) {
  GlimmerwickPlatform::GWClearMessageBoxLog();
  WriteTable("t.tdb", {Full("a")});
  EXPECT_FALSE(GWTextDatabase::Load(0, texts_, "missing.tdb"));
  EXPECT_FALSE(GWTextDatabase::Load(10, texts_, "t.tdb"));
  EXPECT_FALSE(GWTextDatabase::Load(0xFFFF, texts_, "t.tdb"));
  EXPECT_FALSE(GWTextDatabase::Load(0, texts_, "../t.tdb"));
  EXPECT_FALSE(GWFileDatabase::Load(files_));  // no FileDatabase.fdb
  for (const auto& table : texts_->keys) EXPECT_TRUE(table.empty());
  EXPECT_TRUE(files_->keys[0].empty());
  EXPECT_TRUE(GlimmerwickPlatform::GWMessageBoxLog().empty());  // silently
}

TEST_F(Databases, FileNamesLongerThanTheReadersBufferAreRefused) {
  const std::string fits(1022, 'f');  // stored with its zero: 1023 bytes, the most that fits
  const std::string over(1023, 'o');  // 1024 stored bytes: one too many
  const std::string longKey(2000, 'k');
  std::vector<std::string> v(5, fits), w(5, over);
  ASSERT_TRUE(
      GWDatabaseWriter::Write("FileDatabase.fdb", g_FilesMount, {},
                              {Entry("fits", v), Entry("over", w), Entry(longKey, v), Full("after")}));
  files_->column = 4;
  ASSERT_TRUE(GWFileDatabase::Load(files_));
  EXPECT_EQ(GWFileDatabase::GetString(0, files_), fits);
  EXPECT_EQ(&GWFileDatabase::GetString(1, files_), &GWFileDatabase::ErrorString());
  // A key too long is refused (it can never be found); its entry keeps its place.
  EXPECT_EQ(files_->keys[0][2], "");
  EXPECT_EQ(GWFileDatabase::GetString(2, files_), fits);
  EXPECT_EQ(GWTextDatabase::FindId(longKey, files_), -1);
  EXPECT_EQ(GWFileDatabase::GetString(3, files_), "after.4");
  EXPECT_EQ(GWTextDatabase::FindId("after", files_), 3);
  // Text tables have no such limit.
  WriteTable("long.tdb", {Entry("long", w)});
  ASSERT_TRUE(GWTextDatabase::Load(0, texts_, "long.tdb"));
  EXPECT_EQ(GWTextDatabase::GetString(0, texts_), over);
}

// A .tdb cut short anywhere, or with counts and lengths that lie, is refused whole: the
// table keeps what it held before, and nothing is read past the file (AddressSanitizer).
TEST_F(Databases, DamagedTablesAreRefusedWhole) {
  WriteTable("good.tdb", {Full("first"), Entry("second", {"", "s1"}), Full("third")});
  const std::string good = Slurp(dir_ + "/good.tdb");
  ASSERT_TRUE(GWTextDatabase::Load(2, texts_, "good.tdb"));
  ASSERT_EQ(texts_->keys[2].size(), 3u);

  std::vector<std::pair<std::string, std::string>> damaged;
  for (size_t cut :
       {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{8}, size_t{15}, size_t{16}, size_t{19}, size_t{20},
        size_t{26}, size_t{30}, good.size() / 2, good.size() - 5, good.size() - 1})
    damaged.push_back({"cut at " + std::to_string(cut), good.substr(0, cut)});
  auto patched = [&](size_t at, uint32_t v) {
    std::string s = good;
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // Layout: id count at 0, three ids, entry count at 16, the first key's length at 20,
  // "first" and its zero, its variant count at 30, its first variant's length at 34.
  damaged.push_back({"id count 0xFFFFFFFF", patched(0, 0xFFFFFFFFu)});
  damaged.push_back({"id count one too many", patched(0, 0x40000000u)});
  damaged.push_back({"entry count 0x7FFFFFFF", patched(16, 0x7FFFFFFFu)});
  damaged.push_back({"entry count one too many", patched(16, 4)});
  damaged.push_back({"key length past the end", patched(20, static_cast<uint32_t>(good.size()))});
  damaged.push_back({"variant count 0xFFFFFFFF", patched(30, 0xFFFFFFFFu)});
  damaged.push_back({"variant length 0xFFFFFFFF", patched(34, 0xFFFFFFFFu)});
  for (const auto& [what, bytes] : damaged) {
    SCOPED_TRACE(what);
    Spit(dir_ + "/bad.tdb", bytes);
    std::string error;
    EXPECT_FALSE(GWTextDatabase::Load(2, texts_, "bad.tdb", &error));
    EXPECT_FALSE(error.empty());
    ASSERT_EQ(texts_->keys[2].size(), 3u);
    ASSERT_EQ(texts_->values[2].size(), 3u);
    EXPECT_EQ(GWTextDatabase::GetString((2 << 16) | 2, texts_), "third.0");
  }
  // The same bytes as a file-name table.
  Spit(dir_ + "/FileDatabase.fdb", good.substr(0, good.size() - 3));
  EXPECT_FALSE(GWFileDatabase::Load(files_));
  EXPECT_TRUE(files_->keys[0].empty());
}

TEST_F(Databases, StartUpOverTheGeneratedData) {
  GWFileSystem::DeleteInstance();
  GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  GWTextDatabase::DestroyInstance();
  GWFileDatabase::DestroyInstance();
  Vulmoth::InitDatabases("Deutsch");
  GWTextDatabase* texts = GWTextDatabase::GetInstance();
  GWFileDatabase* files = GWFileDatabase::GetInstance();
  EXPECT_EQ(texts->column, 2u);
  EXPECT_EQ(texts->tableCount, 10u);
  EXPECT_EQ(texts->keys.size(), 10u);
  EXPECT_EQ(files->column, 4u);
  EXPECT_EQ(files->tableCount, 1u);
  Vulmoth::InitDatabases("English");  // set up again: the tables are kept
  EXPECT_EQ(texts->keys.size(), 10u);
  texts->column = 2;
  ASSERT_TRUE(Vulmoth::LoadStartTables());
  EXPECT_EQ(GWTextDatabase::GetString(0x20005, texts), "Das Moor vergisst keinen Schritt.");
  EXPECT_EQ(GWTextDatabase::FindId("text_marsh_warning", texts), 0x20005);
  EXPECT_EQ(GWFileDatabase::GetString(249, files), "App.gfxMob");
  EXPECT_EQ(GWFileDatabase::GetString(62, files), "Menu_Music.flac");
  EXPECT_EQ(&GWFileDatabase::GetString(97, files), &GWFileDatabase::ErrorString());      // an unused id
  EXPECT_EQ(&GWTextDatabase::GetString(0x10000, texts), &GWTextDatabase::NullString());  // table 1 not loaded
}

// The report of a data file that did not load: each reader of the data says it once, on
// standard error, naming the file by its mount and name, and goes on as before.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/framework/GWAudio.h"
#include "engine/framework/GWDataReport.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWJson.h"
#include "engine/framework/GWTextDatabase.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWFont.h"
#include "engine/platform/GWMessageBox.h"

using namespace GlimmerwickFramework;

namespace {

// The readers' mounts over one fresh folder, with a damaged file of each kind in it.
class DataReport : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X characters in place, so it needs a string it
    // may change and not a literal.
    std::string pattern = testing::TempDir() + "gw_data_report_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
    // A second mount under a name already in use keeps the first folder, so mounts left from an
    // earlier test would hide this one's.
    GWFileSystem::DeleteInstance();
    GWFileSystem* fs = GWFileSystem::Instance();
    g_TextMount = fs->Mount(nullptr, dir, "Text", true);
    g_JsonMount = fs->Mount(nullptr, dir, "Json", true);
    g_AudioMount = fs->Mount(nullptr, dir, "Audio", true);
    fs->Mount(nullptr, dir, "Assets", true);
    fs->Mount(nullptr, dir, "Fonts", true);
    // No Cut.ogg is made, so LoadStream is tried with a missing file only.
    for (const char* name : {"Cut.tdb", "Cut.json", "Cut.gfxMob", "Cut.fnt", "Cut.wav"})
      std::ofstream(dir + "/" + name) << "\x05\x00\x00\x00half";
    // One table is enough because both text cases load into table 0. The count is set before
    // AllocateTables, which is handed nothing but the database.
    GWTextDatabase* texts = GWTextDatabase::GetInstance();
    texts->tableCount = 1;
    GWTextDatabase::AllocateTables(texts);
    // The test compares the log's size with its number of cases, so entries from before must go.
    GWClearDataReportLog();
  }
  void TearDown() override {
    GWClearDataReportLog();
    GlimmerwickPlatform::GWClearMessageBoxLog();
    GWTextDatabase::DestroyInstance();
    GWAudio::DestroyInstance();
    GWFileSystem::DeleteInstance();
    // The indices pointed into the file system just deleted; -1 keeps them from naming some mount
    // of the next test.
    g_TextMount = g_JsonMount = g_AudioMount = -1;
    std::filesystem::remove_all(dir);
  }
  std::string dir;
};

}  // namespace

TEST_F(DataReport, EachReaderNamesAFileItCouldNotLoadOnce) {
  GlimmerwickGfx::AssetLoaderClass loader;
  const struct {
    const char* file;  // as the report names it
    const char* why;   // how the report begins
    std::function<void()> load;
  } kCases[] = {
      {"Text/Missing.tdb", "missing or unreadable",
       [] { GWTextDatabase::Load(0, GWTextDatabase::GetInstance(), "Missing.tdb"); }},
      {"Text/Cut.tdb", "the file ends before", [] { GWTextDatabase::Load(0, GWTextDatabase::GetInstance(), "Cut.tdb"); }},
      {"Json/Missing.json", "missing or unreadable", [] { GWJson().Load("Missing.json"); }},
      {"Json/Cut.json", "does not parse", [] { GWJson().Load("Cut.json"); }},
      {"Assets/Missing.gfxMob", "missing or unreadable",
       [&] { GlimmerwickGfx::AssetFileChunkFile::LoadAsset(nullptr, "Missing.gfxMob", &loader); }},
      {"Assets/Cut.gfxMob", "it holds no chunk records",
       [&] { GlimmerwickGfx::AssetFileChunkFile::LoadAsset(nullptr, "Cut.gfxMob", &loader); }},
      {"Fonts/Missing.fnt", "missing or unreadable", [] { GlimmerwickGfx::GWFont().LoadBMFont("Missing.fnt"); }},
      {"Fonts/Cut.fnt", "not a BMFont file", [] { GlimmerwickGfx::GWFont().LoadBMFont("Cut.fnt"); }},
      {"Audio/Missing.wav", "missing or unreadable", [] { GWAudio::GetInstance()->LoadSound("Missing.wav"); }},
      {"Audio/Cut.wav", "not a sound it plays", [] { GWAudio::GetInstance()->LoadSound("Cut.wav"); }},
      {"Audio/Missing.ogg", "missing, unreadable or not a sound it plays",
       [] { GWAudio::GetInstance()->LoadStream("Missing.ogg"); }},
  };
  // Standard error is captured anew for each case, so one reader's report cannot satisfy the check
  // of another.
  for (const auto& c : kCases) {
    testing::internal::CaptureStderr();
    c.load();
    // The second load fails in the same way and must add nothing to the output or the log.
    c.load();
    const std::string said = testing::internal::GetCapturedStderr();
    const std::string line = "cannot load " + std::string(c.file) + ": " + c.why;
    const size_t at = said.find(line);
    EXPECT_NE(at, std::string::npos) << c.file << " said: " << said;
    // This search leaves out the reason, so a repeat with different wording counts too. If the
    // first search found nothing, at + 1 wraps round to 0 and the whole text is searched.
    EXPECT_EQ(said.find("cannot load " + std::string(c.file), at + 1), std::string::npos)
        << c.file << " was said twice: " << said;
    ASSERT_FALSE(GWDataReportLog().empty());
    EXPECT_EQ(GWDataReportLog().back().file, c.file);
  }
  // Eleven cases loaded twice each leave eleven entries, not twenty-two.
  EXPECT_EQ(GWDataReportLog().size(), std::size(kCases));
}

// The application object: level table, names, cursor placement, UI metrics and the
// progress file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/platform/GWFiles.h"
#include "game/shell/SaveFiles.h"
#include "game/shell/VulmothApp.h"

using namespace Vulmoth;
using GlimmerwickFramework::GWFileSystem;

namespace {
using Bytes = std::vector<uint8_t>;
Bytes Slurp(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}
void SpitBytes(const std::string& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

class AppTest : public testing::Test {
 protected:
  void SetUp() override {
    app = new VulmothApp();
    // A folder of this run's own: other runs of these tests may share the temporary folder.
    std::string pattern = testing::TempDir() + "gw_app_saves_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    saves = pattern;
    GWFileSystem::Instance()->Mount(nullptr, saves, "SaveGames", true);
    GameSettings::masterVolume = 1.0f;
  }
  void TearDown() override {
    delete app;
    std::error_code ec;
    std::filesystem::remove_all(saves, ec);
  }
  VulmothApp* app = nullptr;
  std::string saves;
};
}  // namespace

TEST_F(AppTest, LevelTable) {
  app->SetLevel(1);
  EXPECT_EQ(app->levelFile, "LevelTutorial.json");
  app->SetLevel(17);
  EXPECT_EQ(app->levelFile, "Level_DLC_OrlesksDiary_TheSacrifice_5.json");
  for (uint32_t id : {0u, 18u}) {
    app->SetLevel(id);
    EXPECT_EQ(app->levelId, id);
    EXPECT_EQ(app->levelFile, "");
  }
  for (uint32_t id = 1; id <= 17; ++id) {
    app->SetLevel(id);
    EXPECT_EQ(app->IsEffectSoundLevel(), id == 4 || id == 6 || id == 9 || id == 10) << id;
  }
}

TEST_F(AppTest, RandomNames) {
  // A single surname already used is still drawn and reused.
  app->firstInitials = {{"Albert", 0}};
  app->surnames = {{"Hale", 1}};
  EXPECT_EQ(app->MakeRandomName(), "A.Hale");
  EXPECT_EQ(app->surnames[0].used, 1);

  // Two recruits in a row share no initial or surname while unused ones remain.
  app->firstInitials = {{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}};
  app->surnames = {{"Hale", 0}, {"Crane", 0}, {"Marsh", 0}, {"Tollard", 0}};
  for (int round = 0; round < 20; ++round) {
    app->ResetNameUse();
    const std::string a = app->MakeRandomName(), b = app->MakeRandomName();
    EXPECT_NE(a.substr(0, 1), b.substr(0, 1)) << a << " " << b;
    EXPECT_NE(a.substr(2), b.substr(2)) << a << " " << b;
  }

  // Empty lists give no part instead of a division by zero.
  app->surnames.clear();
  EXPECT_EQ(app->MakeRandomName().size(), 2u);
  app->firstInitials.clear();
  EXPECT_EQ(app->MakeRandomName(), "");
}

TEST_F(AppTest, CursorFollowsThePointerInLayoutUnits) {
  auto* r = GlimmerwickGfx::GWRenderer::Instance();
  r->viewportOffsetX = 38.4f;
  r->viewportOffsetY = 10.0f;
  r->unitFactor = 0.5f;
  GlimmerwickGfx::GWSprite2D cursor;
  app->cursor = &cursor;
  app->pointerEvent.rawX = 38.4f + 100.0f;
  app->pointerEvent.rawY = 10.0f + 40.0f;
  app->PlaceCursor();
  EXPECT_FLOAT_EQ(cursor.localMatrix.m[12], 50.0f);
  EXPECT_FLOAT_EQ(cursor.localMatrix.m[14], -20.0f);
  app->cursor = nullptr;
}

TEST(UIMetricsTest, DoubledForVariantFourOnly) {
  EXPECT_TRUE(UIMetrics::DoubledForVariant(4));
  for (uint32_t v : {0u, 1u, 5u, 6u, 9u}) EXPECT_FALSE(UIMetrics::DoubledForVariant(v)) << v;
  UIMetrics::Apply(UIMetrics::DoubledForVariant(4));
  const float doubled[UIMetrics::kCount] = {2, 256, 256, 108, 64, 108, 108};
  for (int i = 0; i < UIMetrics::kCount; ++i) EXPECT_EQ(UIMetrics::values[i], doubled[i]) << i;
  UIMetrics::Apply(false);
  for (int i = 0; i < UIMetrics::kCount; ++i) EXPECT_EQ(UIMetrics::values[i], UIMetrics::kStart[i]) << i;
}

TEST_F(AppTest, ProgressFileBytes) {
  GameSettings::masterVolume = 0.0f;
  app->encounteredTypes.met[14] = 1;
  app->SaveAppData();
  Bytes expected(50, 0);
  // Volume 0.0 twice (zero bytes), then 42 flags: types 1, 13 and 14 met.
  expected[8 + 1] = 1;
  expected[8 + 13] = 1;
  expected[8 + 14] = 1;
  EXPECT_EQ(Slurp(saves + "/app.data"), expected);

  // Read back from a hand-built file: volume 1.0 (00 00 80 3F), type 20 met.
  Bytes file(50, 0);
  file[2] = 0x80;
  file[3] = 0x3F;
  file[8 + 20] = 1;
  SpitBytes(saves + "/app.data", file);
  VulmothApp* other = app;
  other->encounteredTypes = EncounteredTypes{};
  other->LoadAppData();
  EXPECT_EQ(GameSettings::masterVolume, 1.0f);
  EXPECT_EQ(other->encounteredTypes.met[20], 1);
  EXPECT_EQ(other->encounteredTypes.met[1], 0);
}

TEST_F(AppTest, DamagedProgressFilesLeaveTheDefaults) {
  const Bytes shapes[] = {Bytes(49, 1), Bytes(51, 1), Bytes(), Bytes(50, 0xFF)};  // 0xFF..: a NaN volume
  for (const Bytes& b : shapes) {
    SpitBytes(saves + "/app.data", b);
    GameSettings::masterVolume = 0.25f;
    app->encounteredTypes = EncounteredTypes{};
    app->encounteredTypes.met[1] = 1;
    app->LoadAppData();
    EXPECT_EQ(GameSettings::masterVolume, 0.25f) << b.size();
    EXPECT_EQ(app->encounteredTypes.met[2], 0) << b.size();
  }
}

TEST_F(AppTest, AFailedOrInterruptedWriteKeepsThePreviousFile) {
  app->SaveAppData();
  const Bytes before = Slurp(saves + "/app.data");
  ASSERT_EQ(before.size(), 50u);
  // A write that fails part way (the file goes away under the writer).
  EXPECT_FALSE(WriteSaveFile("app.data", [](GlimmerwickFramework::GWFile& f) {
    f.WriteU32(1);
    f.Close();
    f.WriteU32(2);
  }));
  EXPECT_EQ(Slurp(saves + "/app.data"), before);
  for (const auto& e : std::filesystem::directory_iterator(saves))
    EXPECT_NE(e.path().filename().string().rfind("app.data.writing-", 0), 0u) << e.path() << " was left behind";
  // A run killed before the rename leaves only its temporary file behind.
  SpitBytes(saves + "/app.data.writing-KILLED", Bytes(7, 9));
  GameSettings::masterVolume = 0.5f;
  app->LoadAppData();
  EXPECT_EQ(GameSettings::masterVolume, 1.0f);
  EXPECT_EQ(Slurp(saves + "/app.data"), before);
}

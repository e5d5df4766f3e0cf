// The icon atlas's cells: the quads of the worked sizes, the cells ids share, the doubled
// metrics, and the generated atlas whose tiles lie exactly under the quads.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstring>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "game/shell/DataMounts.h"
#include "game/shell/VulmothApp.h"
#include "game/squad/IconAtlas.h"

using namespace Vulmoth;
using GlimmerwickGfx::GWTexture;

namespace {

// A texture of that size in both directions, as the routine reads it.
void Size(GWTexture& t, float size) {
  t.width = t.height = static_cast<uint32_t>(size);
  t.inverseWidth = t.inverseHeight = 1.0f / size;
}

bool SameQuad(const IconUVQuad& a, const IconUVQuad& b) { return std::memcmp(a.uv, b.uv, sizeof a.uv) == 0; }

// The quad of a cell: (u0, vBottom), (u1, vBottom), (u1, vTop), (u0, vTop).
void ExpectQuad(const IconUVQuad& q, float u0, float u1, float vTop, float vBottom) {
  const float want[8] = {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(q.uv[i], want[i]) << "corner value " << i;
}

class IconAtlas : public testing::Test {
 protected:
  void SetUp() override { UIMetrics::Apply(false); }
  void TearDown() override { UIMetrics::Apply(false); }
  IconUVTables tables;
};

}  // namespace

TEST_F(IconAtlas, TheWorkedCellsOfA1024Atlas) {
  GWTexture atlas;
  Size(atlas, 1024.0f);
  tables.BuildIconUVTables(&atlas);
  ExpectQuad(tables.weapons[1], 0.052734375f, 0.10546875f, 1.0f, 0.96875f);
  ExpectQuad(tables.portraits[1], 0.31640625f, 0.369140625f, 0.658203125f, 0.60546875f);
  // A quad goes onto a sprite's corners as it stands.
  GlimmerwickGfx::GWSprite2D sprite;
  ApplyIconQuad(&sprite, tables.portraits[1]);
  EXPECT_FLOAT_EQ(sprite.uv[0][0], 0.31640625f);
  EXPECT_FLOAT_EQ(sprite.uv[0][1], 0.60546875f);
  EXPECT_FLOAT_EQ(sprite.uv[2][0], 0.369140625f);
  EXPECT_FLOAT_EQ(sprite.uv[2][1], 0.658203125f);
}

TEST_F(IconAtlas, CellsThatIdsShare) {
  GWTexture atlas;
  Size(atlas, 1024.0f);
  tables.BuildIconUVTables(&atlas);
  // The empty slots of the three item kinds show the one cell (0, 0).
  ExpectQuad(tables.weapons[0], 0.0f, 54.0f / 1024.0f, 1.0f, 1.0f - 32.0f / 1024.0f);
  EXPECT_TRUE(SameQuad(tables.equipment[0], tables.weapons[0]));
  EXPECT_TRUE(SameQuad(tables.armour[0], tables.weapons[0]));
  // Every creature attack shows the fixing attack's cell (column 2, row 1).
  for (int id = 23; id <= 30; ++id) EXPECT_TRUE(SameQuad(tables.weapons[id], tables.weapons[19])) << id;
  ExpectQuad(tables.weapons[19], 108.0f / 1024.0f, 162.0f / 1024.0f, 1.0f - 32.0f / 1024.0f,
             1.0f - 64.0f / 1024.0f);
  // The creature armours share (7, 1); the soldiers' portraits share (2, 0).
  for (int id = 10; id <= 12; ++id) EXPECT_TRUE(SameQuad(tables.armour[id], tables.armour[9])) << id;
  for (int id : {6, 7, 9}) EXPECT_TRUE(SameQuad(tables.portraits[id], tables.portraits[5])) << id;
  // No unit: portrait cell (0, 3) of the portrait grid, which starts 296 pixels down.
  ExpectQuad(tables.portraits[0], 0.0f, 54.0f / 1024.0f, 1.0f - (296.0f + 162.0f) / 1024.0f,
             1.0f - (296.0f + 216.0f) / 1024.0f);
}

TEST_F(IconAtlas, DoubledMetricsOnADoubleSizeAtlasGiveTheSameQuads) {
  GWTexture small, large;
  Size(small, 1024.0f);
  Size(large, 2048.0f);
  tables.BuildIconUVTables(&small);
  UIMetrics::Apply(true);
  IconUVTables doubled;
  doubled.BuildIconUVTables(&large);
  EXPECT_EQ(std::memcmp(&tables, &doubled, sizeof tables), 0);
}

TEST_F(IconAtlas, WithoutAnAtlasOrArmourTheArraysStayAsTheyWere) {
  IconUVTables before;
  const GWTexture empty;
  tables.BuildIconUVTables(nullptr);
  tables.BuildIconUVTables(&empty);
  EXPECT_EQ(std::memcmp(&tables, &before, sizeof tables), 0);
  // The battle interface's set has no armour array to fill.
  GWTexture atlas;
  Size(atlas, 1024.0f);
  tables.BuildIconUVTables(&atlas, false);
  EXPECT_TRUE(SameQuad(tables.armour[4], before.armour[4]));
  EXPECT_FALSE(SameQuad(tables.weapons[1], before.weapons[1]));
}

// The sample atlas holds a framed tile under every quad: each quad's centre is a tile's
// colour and the pixel just inside each of its edges is the tile's frame.
TEST_F(IconAtlas, TheSampleAtlasHasATileUnderEveryQuad) {
  // The game's file-name variant doubles the metrics; the sample atlas is drawn for them.
  UIMetrics::Apply(true);
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  MountDataFolders();
  GlimmerwickFramework::GWFile file;
  ASSERT_TRUE(file.OpenFromMount(GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Textures"),
                                 "interface_textures.png"));
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load_from_memory(file.image, static_cast<int>(file.size), &w, &h, &n, 4);
  file.Close();
  ASSERT_NE(px, nullptr);
  GWTexture atlas;
  Size(atlas, static_cast<float>(w));
  atlas.inverseHeight = 1.0f / static_cast<float>(h);
  tables.BuildIconUVTables(&atlas);
  auto pixel = [&](float u, float v) {
    const int x = static_cast<int>(u * static_cast<float>(w)),
              y = static_cast<int>((1.0f - v) * static_cast<float>(h));
    return px + 4 * (static_cast<size_t>(y) * w + x);
  };
  auto check = [&](const IconUVQuad& q, const char* what, int id) {
    SCOPED_TRACE(std::string(what) + " " + std::to_string(id));
    const float u0 = q.uv[0], u1 = q.uv[2], vBottom = q.uv[1], vTop = q.uv[5];
    const unsigned char* centre = pixel((u0 + u1) / 2, (vTop + vBottom) / 2);
    EXPECT_EQ(centre[3], 255);
    EXPECT_GT(centre[0] + centre[1] + centre[2], 120);
    const float du = 0.5f / static_cast<float>(w), dv = 0.5f / static_cast<float>(h);
    for (const unsigned char* edge :
         {pixel(u0 + du, (vTop + vBottom) / 2), pixel(u1 - du, (vTop + vBottom) / 2),
          pixel((u0 + u1) / 2, vTop - dv), pixel((u0 + u1) / 2, vBottom + dv)})
      EXPECT_LT(edge[0] + edge[1] + edge[2], 80);
  };
  for (uint32_t i = 0; i < kWeaponIconCount; ++i) check(tables.weapons[i], "weapon", static_cast<int>(i));
  for (uint32_t i = 0; i < kEquipmentIconCount; ++i)
    check(tables.equipment[i], "equipment", static_cast<int>(i));
  for (uint32_t i = 0; i < kPortraitCount; ++i) check(tables.portraits[i], "portrait", static_cast<int>(i));
  for (uint32_t i = 0; i < kArmourIconCount; ++i) check(tables.armour[i], "armour", static_cast<int>(i));
  stbi_image_free(px);
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
}

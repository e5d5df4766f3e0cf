// The meshes made from the grid: tile positions, the fallback floor with its colours and
// the tile pick mesh with its walls, read back from their vertex and index buffers.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <set>
#include <string>

#include "engine/framework/GWFile.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/gridfile/LevelGridFile.h"
#include "game/battle/gridfile/LevelMapText.h"

using namespace GlimmerwickGfx;
using Vulmoth::Level;

namespace {

struct Vertex {
  float x, y, z;
  uint8_t r, g, b, a;
};

Vertex VertexOf(const GWTriangleModel* model, uint32_t i) {
  Vertex v;
  std::memcpy(&v, model->mesh->vertexBuffer.data + 16u * i, sizeof v);
  return v;
}

// Reads a map into a Level through the reader, with no mount: straight from memory.
void LoadMap(Level& level, const std::string& map) {
  Vulmoth::LevelGridFileData data;
  std::string error;
  ASSERT_TRUE(Vulmoth::ParseLevelMap(map, data, error)) << error;
  const std::string bytes = Vulmoth::WriteLevelGridFile(data);
  GlimmerwickFramework::GWFile file;
  file.OpenMemory(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(level.ReadLevelData(file));
}

// The four vertices of each quad the pick strip draws, with the strip's joins checked.
std::vector<std::vector<Vertex>> PickQuads(const GWTriangleModel* pick) {
  const GWTriangleMesh* mesh = pick->mesh;
  const GWMeshSection* s = mesh->sections[0];
  EXPECT_EQ(s->primitiveMode, static_cast<uint32_t>(GL_TRIANGLE_STRIP));
  const uint32_t vertices = mesh->vertexBuffer.vertexCount;
  EXPECT_EQ(vertices % 4, 0u);
  const uint32_t quads = vertices / 4;
  EXPECT_EQ(s->indexCount, quads ? 6 * quads - 2 : 0);
  std::vector<std::vector<Vertex>> out;
  const uint16_t* idx = mesh->indexBuffer.data;
  uint32_t k = 0;
  for (uint32_t q = 0; q < quads; ++q) {
    if (q > 0) {
      EXPECT_EQ(idx[k++], 4 * q) << "the join repeats the next quad's first vertex";
    }
    std::vector<Vertex> quad;
    for (uint32_t v = 0; v < 4; ++v) {
      EXPECT_EQ(idx[k], 4 * q + v);
      quad.push_back(VertexOf(pick, idx[k++]));
    }
    if (q + 1 < quads) {
      EXPECT_EQ(idx[k++], 4 * q + 3) << "the join repeats this quad's last vertex";
    }
    out.push_back(quad);
  }
  return out;
}

}  // namespace

TEST(Floor, TilesSitACellApartWhileTheMeshesUseTheUnroundedCell) {
  Level level;
  LoadMap(level, "cell 115\nmap\n.=~\n#^.\n");
  level.BuildFloor();
  // Cell size ceil(115 x 0.416) = 48; tile (0, 0) centred at (24, -24), a trench's floor
  // 18 below ground, raised ground 18 above.
  EXPECT_FLOAT_EQ(Level::CellSize(115), 48.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(0, 0)->position[0], 24.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(0, 0)->position[1], -24.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 0)->position[0], 72.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 0)->position[2], -18.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 1)->position[1], -72.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 1)->position[2], 18.0f);

  // The fallback floor covers world x 0 to c0 x 3 and y -c0 x 2 to 0, c0 = 47.84.
  const float c0 = 115.0f * 0.416f;
  const GWTriangleModel* floor = level.landModel;
  ASSERT_NE(floor, nullptr);
  EXPECT_FLOAT_EQ(floor->boxMinimum.x, -1.5f * c0);
  EXPECT_FLOAT_EQ(floor->boxMaximum.y, c0);
  EXPECT_FLOAT_EQ(floor->worldMatrix.m[12], 1.5f * c0);
  EXPECT_FLOAT_EQ(floor->worldMatrix.m[13], -c0);
  EXPECT_TRUE(level.scene.IsRegistered(floor));
  // Tile (1, 0) (a trench): two triangles (left top, right bottom, left bottom) and
  // (right top, right bottom, left top), at the trench's floor.
  const float left = -1.5f * c0 + c0, bottom = c0 - c0;
  const float expected[6][2] = {{left, bottom + c0}, {left + c0, bottom},      {left, bottom},
                                {left + c0, bottom + c0}, {left + c0, bottom}, {left, bottom + c0}};
  for (uint32_t v = 0; v < 6; ++v) {
    const Vertex got = VertexOf(floor, 6 + v);
    EXPECT_FLOAT_EQ(got.x, expected[v][0]) << v;
    EXPECT_FLOAT_EQ(got.y, expected[v][1]) << v;
    EXPECT_FLOAT_EQ(got.z, -18.0f) << v;
  }
  EXPECT_EQ(floor->mesh->vertexBuffer.vertexCount, 36u);
  EXPECT_EQ(floor->mesh->sections[0]->primitiveMode, static_cast<uint32_t>(GL_TRIANGLES));
  EXPECT_EQ(floor->mesh->sections[0]->indexCount, 36u);
  EXPECT_EQ(floor->mesh->materialList->Entry(0), reinterpret_cast<GWMaterial*>(level.floorMaterial));
}

TEST(Floor, TheFallbackFloorColoursEachTerrainAndGasAboveAll) {
  Level level;
  LoadMap(level, "cell 115\nmap\n.~#+=-*^G\n\nG ~ marker \"Mustard Gas\"\n");
  level.BuildFloor();
  const uint8_t expected[9][3] = {{200, 200, 200}, {234, 28, 28},  {128, 128, 128}, {28, 198, 238}, {11, 114, 40},
                                  {200, 200, 200}, {28, 198, 238}, {200, 200, 200}, {200, 200, 0}};
  for (uint32_t t = 0; t < 9; ++t) {
    const Vertex v = VertexOf(level.landModel, 6 * t);
    EXPECT_EQ((std::vector<int>{v.r, v.g, v.b, v.a}),
              (std::vector<int>{expected[t][0], expected[t][1], expected[t][2], 255}))
        << "tile " << t;
  }
}

TEST(Floor, PickQuadsCarryTheirTilesAndWallsFaceTheTrenches) {
  Level level;
  // (1, 1) has trenches east and south; (3, 2) is a trench between ground tiles.
  LoadMap(level, "cell 115\nmap\n#..#\n#.=#\n#=.=\n");
  level.grid.GetTile(2, 0)->occupant = reinterpret_cast<Vulmoth::Character*>(&level);
  level.BuildFloor();
  ASSERT_NE(level.pickModel, nullptr);
  EXPECT_EQ(level.pickModel->name, "LevelCl");
  const std::vector<std::vector<Vertex>> quads = PickQuads(level.pickModel);
  // Walkable tiles without an occupant, in row order, each followed by its walls.
  std::vector<std::string> seen;
  for (const auto& q : quads) {
    for (const Vertex& v : q) {
      EXPECT_EQ(v.r, 0);
      EXPECT_EQ(v.a, 255);
      EXPECT_EQ(v.g, q[0].g);
      EXPECT_EQ(v.b, q[0].b);
    }
    const bool wall = q[0].z == -20.0f;
    seen.push_back(std::to_string(q[0].g) + "," + std::to_string(q[0].b) + (wall ? " wall" : ""));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1,0", "1,1", "1,1 wall", "1,1 wall", "2,1", "1,2", "2,2",
                                            "2,2 wall", "2,2 wall", "2,2 wall", "3,2"}));
  const float c0 = 115.0f * 0.416f;
  const float minX = -2.0f * c0, maxY = 1.5f * c0;
  // (1, 1)'s east wall stands on x = X + c0 from -20 to c0 - 20; its south wall on y = Y.
  const float X = minX + c0, Y = maxY - 2.0f * c0;
  const auto& east = quads[2];
  for (const Vertex& v : east) EXPECT_FLOAT_EQ(v.x, X + c0);
  EXPECT_FLOAT_EQ(east[0].z, -20.0f);
  EXPECT_FLOAT_EQ(east[2].z, c0 - 20.0f);
  for (const Vertex& v : quads[3]) EXPECT_FLOAT_EQ(v.y, Y);
  // A trench's own quad lies at its floor.
  EXPECT_FLOAT_EQ(quads[4][0].z, -18.0f);
  // The pick model's box comes from its vertices.
  EXPECT_FLOAT_EQ(level.pickModel->boxMinimum.z, -20.0f);
  EXPECT_FLOAT_EQ(level.pickModel->boxMaximum.z, c0 - 20.0f);
  EXPECT_FLOAT_EQ(level.pickModel->mesh->sections[0]->boundsMaximum.z, c0 - 20.0f);
}

TEST(Floor, ALandModelPlacesTheTilesAndKeepsItsOwnMesh) {
  Level level;
  auto* land = dynamic_cast<GWTriangleModel*>(level.loader.CreateAsset("Land", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  land->boxMinimum = GWVector3(-100.0f, -50.0f, 0.0f);
  land->boxMaximum = GWVector3(100.0f, 50.0f, 0.0f);
  GWNode::SetPosition(land, 1000.0f, 0.0f, 5.0f);
  land->UpdateWorldTransform(nullptr);
  level.landModel = land;
  LoadMap(level, "cell 115\nmap\n..\n");
  EXPECT_EQ(level.floorMaterial, nullptr);
  level.BuildFloor();
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 0)->position[0], 1000.0f - 100.0f + 72.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 0)->position[1], 50.0f - 24.0f);
  EXPECT_FLOAT_EQ(level.grid.GetTile(1, 0)->position[2], 5.0f);
  EXPECT_EQ(land->mesh->vertexBuffer.vertexCount, 0u);
  EXPECT_FALSE(level.scene.IsRegistered(land));
}

TEST(Floor, TheLargestGridKeepsItsMeshesWithinSixteenBitIndices) {
  std::string map = "cell 115\nmap\n";
  for (int y = 0; y < 255; ++y) map += std::string(255, y % 2 ? '=' : '.') + "\n";
  Level level;
  LoadMap(level, map);
  level.BuildFloor();
  for (const GWTriangleModel* m : {static_cast<const GWTriangleModel*>(level.landModel),
                                   static_cast<const GWTriangleModel*>(level.pickModel)}) {
    const GWTriangleMesh* mesh = m->mesh;
    const uint32_t vertices = mesh->vertexBuffer.vertexCount;
    EXPECT_LE(vertices, 65536u) << m->name;
    EXPECT_GT(vertices, 60000u) << m->name;
    const GWMeshSection* s = mesh->sections[0];
    uint32_t highest = 0;
    for (uint32_t i = 0; i < s->indexCount; ++i) highest = std::max<uint32_t>(highest, mesh->indexBuffer.data[i]);
    EXPECT_LT(highest, vertices) << m->name;
    EXPECT_LE(s->indexCount, mesh->indexBuffer.indexCount) << m->name;
  }
}

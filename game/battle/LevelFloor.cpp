// The meshes made from the grid once the level's scene is loaded: the fallback floor a
// level without a land model shows, and the pick mesh through which a click finds its tile
// (each walkable tile drawn in the colour (0, x, y), with walls where it meets a trench).
// Both are 16-bit indexed: a mesh holds at most 65536 vertices, and tiles past that get no
// quad rather than quads of other tiles' vertices.
#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMatrix44.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWTypeId.h"
#include "game/battle/Level.h"
#include "game/battle/LevelMeshes.h"
#include "game/battle/LevelTilePoint.h"

namespace Vulmoth {
namespace {
using namespace GlimmerwickGfx;

constexpr float kTrenchWallBottom = -20.0f;

struct Colour {
  uint8_t r, g, b;
};

// The fallback floor's colour of a tile: gas over any terrain, then by terrain.
Colour FloorColour(const LevelTile& t) {
  if (t.flags & kTileGas) return {200, 200, 0};
  switch (t.terrain) {
    case kTerrainMud:
      return {234, 28, 28};
    case kTerrainBlocked:
      return {128, 128, 128};
    case kTerrainCover:
    case kTerrainCover2:
      return {28, 198, 238};
    case kTerrainTrench:
      return {11, 114, 40};
    default:
      return {200, 200, 200};
  }
}

// Vertices written into a mesh's buffer, never past its end.
class VertexWriter {
 public:
  explicit VertexWriter(GWVertexBuffer& buffer) : buffer_(buffer) {}
  bool Room(uint32_t n) const { return written_ + n <= buffer_.vertexCount; }
  void Put(float x, float y, float z, Colour c) {
    uint8_t* at = buffer_.data + size_t{written_} * LevelMeshVertexBytes(LevelMeshLayout::kColour);
    const float p[3] = {x, y, z};
    std::memcpy(at, p, sizeof p);
    at[12] = c.r;
    at[13] = c.g;
    at[14] = c.b;
    at[15] = 255;
    ++written_;
  }
  uint32_t written() const { return written_; }

 private:
  GWVertexBuffer& buffer_;
  uint32_t written_ = 0;
};

// The model's box centred on the origin, c0 x width by c0 x height, moved so that it
// covers world x 0 to c0 x width and y -c0 x height to 0.
void PlaceOverGrid(GWTriangleModel* model, float c0, int32_t width, int32_t height) {
  const float w = c0 * static_cast<float>(width) / 2.0f;
  const float h = c0 * static_cast<float>(height) / 2.0f;
  model->boxMinimum = GWVector3(-w, -h, 0.0f);
  model->boxMaximum = GWVector3(w, h, 0.0f);
  GWNode::SetPosition(model, w, -h, 0.0f);
  model->UpdateWorldTransform(nullptr);
}

bool IsTrench(const LevelTile* t) { return t && t->terrain == kTerrainTrench; }
bool IsPickable(const LevelTile& t) { return IsWalkableTerrain(t.terrain) && !t.occupant; }

// Trench runs along the rows and then the columns: entering a run and leaving it count
// one each. Every wall quad stands on such an edge, so this bounds them.
uint32_t CountTrenchEdges(const LevelTile* tiles, int32_t width, int32_t height) {
  auto edges = [](int32_t lines, int32_t length, auto tileAt) {
    uint32_t n = 0;
    for (int32_t line = 0; line < lines; ++line) {
      bool inRun = false;
      for (int32_t i = 0; i < length; ++i) {
        const bool trench = IsTrench(tileAt(line, i));
        if (trench != inRun) ++n;
        inRun = trench;
      }
    }
    return n;
  };
  return edges(height, width, [&](int32_t y, int32_t x) { return &tiles[y * width + x]; }) +
         edges(width, height, [&](int32_t x, int32_t y) { return &tiles[y * width + x]; });
}
}  // namespace

float TileFloorHeight(int32_t terrain) {
  if (terrain == kTerrainTrench) return -18.0f;
  if (terrain == kTerrainRaised) return 18.0f;
  return 0.0f;
}

GWVector3 LevelTilePoint(const GWTriangleModel* land, float cellSize, uint32_t x, uint32_t y, int32_t terrain) {
  const float minX = land ? land->boxMinimum.x : 0.0f;
  const float maxY = land ? land->boxMaximum.y : 0.0f;
  const GWVector3 local(minX + (static_cast<float>(x) + 0.5f) * cellSize,
                        maxY - (static_cast<float>(y) + 0.5f) * cellSize, TileFloorHeight(terrain));
  if (!land) return local;
  float out[4];
  TransformPoint(out, local, land->worldMatrix);
  return GWVector3(out[0], out[1], out[2]);
}

void Level::BuildFloor() {
  if (!tiles) return;
  const int32_t count = grid.count;
  const float cell = CellSize(cellBase);
  for (int32_t i = 0; i < count; ++i) {
    LevelTile& t = tiles[i];
    const GWVector3 p = LevelTilePoint(landModel, cell, t.x, t.y, t.terrain);
    t.position[0] = p.x;
    t.position[1] = p.y;
    t.position[2] = p.z;
  }
  const float c0 = MeshCellSize(cellBase);

  if (landModel && landModel->name == "__levelFloor") {
    PlaceOverGrid(landModel, c0, width, height);
    scene.AddNodeTree(landModel);
    if (PrepareLevelMesh(landModel, 6u * static_cast<uint32_t>(count), LevelMeshLayout::kColour, floorMaterial)) {
      VertexWriter out(landModel->mesh->vertexBuffer);
      const float minX = landModel->boxMinimum.x;
      const float maxY = landModel->boxMaximum.y;
      for (int32_t i = 0; i < count && out.Room(6); ++i) {
        const LevelTile& t = tiles[i];
        const float left = minX + static_cast<float>(t.x) * c0;
        const float bottom = maxY - static_cast<float>(t.y + 1) * c0;
        const float z = TileFloorHeight(t.terrain);
        const Colour c = FloorColour(t);
        out.Put(left, bottom + c0, z, c);  // left top
        out.Put(left + c0, bottom, z, c);  // right bottom
        out.Put(left, bottom, z, c);       // left bottom
        out.Put(left + c0, bottom + c0, z, c);
        out.Put(left + c0, bottom, z, c);
        out.Put(left, bottom + c0, z, c);
      }
      GWTriangleMesh* mesh = landModel->mesh;
      const uint32_t n = out.written();
      mesh->indexBuffer.Allocate(n ? n : 1);
      for (uint32_t v = 0; v < n; ++v) mesh->indexBuffer.data[v] = static_cast<uint16_t>(v);
      FinishLevelMeshSection(mesh, GL_TRIANGLES, n, n);
    }
  }

  if (!pickModel)
    pickModel = dynamic_cast<GWTriangleModel*>(loader.CreateAsset("LevelCl", GW_TYPE_TRIANGLE_MODEL, false, nullptr));
  if (!pickModel) return;
  auto* pickMaterial = dynamic_cast<GWFixedMaterial*>(loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "LevelCLMat"));
  if (!pickMaterial) {
    pickMaterial = dynamic_cast<GWFixedMaterial*>(loader.CreateAsset("LevelCLMat", GW_TYPE_FIXED_MATERIAL, false, nullptr));
    // Read back in the picking pass: the vertex colours must arrive as they are.
    if (pickMaterial) pickMaterial->materialFlags |= GW_MATERIAL_OPAQUE;
  }
  // The tiles' quads face up and the walls either way, and the camera turns round them:
  // the pick mesh is drawn from both sides (one face culled, a click there found nothing).
  if (pickMaterial) pickMaterial->materialFlags |= GW_MATERIAL_TWO_SIDED;
  uint32_t quads = CountTrenchEdges(tiles, width, height);
  for (int32_t i = 0; i < count; ++i) quads += IsPickable(tiles[i]) ? 1 : 0;
  PlaceOverGrid(pickModel, c0, width, height);
  if (!PrepareLevelMesh(pickModel, 4u * quads, LevelMeshLayout::kColour, pickMaterial)) return;
  VertexWriter out(pickModel->mesh->vertexBuffer);
  const float minX = pickModel->boxMinimum.x;
  const float maxY = pickModel->boxMaximum.y;
  for (int32_t i = 0; i < count; ++i) {
    const LevelTile& t = tiles[i];
    if (!IsPickable(t)) continue;
    const Colour c{0, t.x, t.y};
    const float X = minX + static_cast<float>(t.x) * c0;
    const float Y = maxY - static_cast<float>(t.y + 1) * c0;
    const float z = TileFloorHeight(t.terrain);
    if (!out.Room(4)) break;
    out.Put(X, Y, z, c);
    out.Put(X + c0, Y, z, c);
    out.Put(X, Y + c0, z, c);
    out.Put(X + c0, Y + c0, z, c);
    if (t.terrain == kTerrainTrench) continue;
    // Walls on the edges shared with trenches, so that a click on a trench's side wall
    // finds the ground tile at its top: W, E, N and S, each along its edge from (x0, y0) to (x1, y1), bottom
    // corners first, then the top ones.
    const float top = c0 + kTrenchWallBottom;
    const struct {
      LevelTile::Neighbour side;
      float x0, y0, x1, y1;
    } walls[] = {{LevelTile::kW, X, Y, X, Y + c0},
                 {LevelTile::kE, X + c0, Y, X + c0, Y + c0},
                 {LevelTile::kN, X, Y + c0, X + c0, Y + c0},
                 {LevelTile::kS, X, Y, X + c0, Y}};
    for (const auto& w : walls) {
      if (!IsTrench(t.neighbours[w.side]) || !out.Room(4)) continue;
      out.Put(w.x0, w.y0, kTrenchWallBottom, c);
      out.Put(w.x1, w.y1, kTrenchWallBottom, c);
      out.Put(w.x0, w.y0, top, c);
      out.Put(w.x1, w.y1, top, c);
    }
  }
  GWTriangleMesh* mesh = pickModel->mesh;
  JoinQuadsIntoStrip(mesh, out.written());
  pickModel->ComputeLocalBounds();
  mesh->sections[0]->boundsMinimum = pickModel->boxMinimum;
  mesh->sections[0]->boundsMaximum = pickModel->boxMaximum;
}

}  // namespace Vulmoth

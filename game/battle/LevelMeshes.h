// The meshes the battle builds from its tiles (the fallback floor, the tile pick mesh, the
// route and the objective area): a model's fresh vertex buffer in one of two layouts, one
// section drawn with one material, and quads joined into one triangle strip. Indices are
// 16-bit: a mesh holds at most 65536 vertices.
#pragma once
#include <cstdint>

namespace GlimmerwickGfx {
class GWMaterial;
class GWTriangleMesh;
class GWTriangleModel;
}  // namespace GlimmerwickGfx

namespace Vulmoth {

enum class LevelMeshLayout {
  kColour,    // three floats of position, then red, green, blue and alpha bytes
  kTexcoord,  // three floats of position, then two floats of texture coordinates
};

constexpr uint32_t kLevelMeshMaxVertices = 65536;

// The bytes of one vertex of the layout.
uint32_t LevelMeshVertexBytes(LevelMeshLayout layout);
// Gives the model a mesh (made when it has none) with room for that many vertices of the
// layout (at most kLevelMeshMaxVertices) and one section drawn with the material. False
// when the buffer cannot be had.
bool PrepareLevelMesh(GlimmerwickGfx::GWTriangleModel* model, uint32_t vertices, LevelMeshLayout layout,
                      GlimmerwickGfx::GWMaterial* material);
// Section 0 draws `indices` indices of the mode over vertices 0 to `vertices`.
void FinishLevelMeshSection(GlimmerwickGfx::GWTriangleMesh* mesh, uint32_t mode, uint32_t vertices,
                            uint32_t indices);
// The mesh's first `vertices` vertices (whole quads of four, each in strip order) drawn as
// one strip: quads joined by repeating the last index of one and the first of the next.
void JoinQuadsIntoStrip(GlimmerwickGfx::GWTriangleMesh* mesh, uint32_t vertices);

}  // namespace Vulmoth

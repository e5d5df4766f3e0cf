// The shared making of the battle's tile meshes.
#include "game/battle/LevelMeshes.h"

#include <GL/gl.h>

#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"

namespace Vulmoth {
using namespace GlimmerwickGfx;

// Sizes a model's vertex buffer for one of two layouts, gives it one section and one material,
// then sets what that section draws. PrepareLevelMesh must run first, as it allocates the section
// that FinishLevelMeshSection fills in; JoinQuadsIntoStrip writes the indices and ends in the
// latter.
uint32_t LevelMeshVertexBytes(LevelMeshLayout layout) { return layout == LevelMeshLayout::kColour ? 16 : 20; }

bool PrepareLevelMesh(GWTriangleModel* model, uint32_t vertices, LevelMeshLayout layout,
                      GWMaterial* material) {
  if (!model) return false;
  if (!model->mesh) model->CreateData();
  GWTriangleMesh* mesh = model->mesh;
  GWVertexBuffer& vb = mesh->vertexBuffer;
  if (vertices > kLevelMeshMaxVertices) vertices = kLevelMeshMaxVertices;
  // Zero vertices still get room for one, while vertexCount stays 0.
  if (!vb.Allocate(vertices ? vertices : 1, LevelMeshVertexBytes(layout))) return false;
  vb.vertexCount = vertices;
  // A model loaded from a file may have come with other attributes.
  vb.attributeMask = 0;
  for (GWVertexAttribute& a : vb.format) a = GWVertexAttribute();
  vb.SetAttribute(GW_ATTRIBUTE_POSITION, 0, 3, GL_FLOAT);
  // Position takes bytes 0 to 11, so the second attribute starts at 12: four colour bytes end at
  // 16, two floats at 20.
  if (layout == LevelMeshLayout::kColour)
    vb.SetAttribute(GW_ATTRIBUTE_COLOUR, 12, 4, GL_UNSIGNED_BYTE);
  else
    vb.SetAttribute(GW_ATTRIBUTE_TEXCOORD, 12, 2, GL_FLOAT);
  mesh->AllocSections(1);
  if (!mesh->materialList) mesh->CreateData();
  mesh->materialList->Resize(1);
  mesh->materialList->SetEntry(0, material);
  return true;
}

void FinishLevelMeshSection(GWTriangleMesh* mesh, uint32_t mode, uint32_t vertices, uint32_t indices) {
  GWMeshSection* s = mesh->sections[0];
  s->primitiveMode = mode;
  s->firstIndex = 0;
  s->indexCount = indices;
  s->firstVertex = 0;
  s->endVertex = vertices;
}

void JoinQuadsIntoStrip(GWTriangleMesh* mesh, uint32_t vertices) {
  const uint32_t n = vertices / 4;
  // Four indices a quad plus two for each join: two quads give 10, as 0 1 2 3 3 4 4 5 6 7.
  const uint32_t indices = n ? 6 * n - 2 : 0;
  mesh->indexBuffer.Allocate(indices ? indices : 1);
  uint16_t* idx = mesh->indexBuffer.data;
  uint32_t k = 0;
  for (uint32_t q = 0; q < n; ++q) {
    const uint32_t first = 4 * q;
    // The repeats add only zero-area triangles, and six indices from quad to quad, an even step,
    // keep the winding.
    if (q > 0) idx[k++] = static_cast<uint16_t>(first);
    for (uint32_t v = 0; v < 4; ++v) idx[k++] = static_cast<uint16_t>(first + v);
    if (q + 1 < n) idx[k++] = static_cast<uint16_t>(first + 3);
  }
  // Vertices past the last whole quad are dropped: 10 become 8.
  mesh->vertexBuffer.vertexCount = 4 * n;
  FinishLevelMeshSection(mesh, GL_TRIANGLE_STRIP, 4 * n, indices);
}

}  // namespace Vulmoth

// What the mesh tests share: loading hand-built bytes into a loader, a skinned mesh built
// in code (position, two weights and blend indices in 32-byte vertices) with bones placed
// by translation, and reading positions back.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"

namespace MeshTest {

// Parses the bytes into the loader as one asset file (registry emptied first).
GlimmerwickGfx::AssetParseStats Load(GlimmerwickGfx::AssetFileLoadClass& loader,
                                     const std::vector<uint8_t>& bytes);

// One vertex of a skinned test mesh.
struct SkinVertex {
  float x, y, z;
  float w0, w1;
  uint8_t j0, j1;
};

// A model whose mesh has the vertices (stride 32: position at 0, two weights at 12, four
// index bytes at 20), a bind-pose copy, `weights` blend-weight components (which choose
// the skin modifier) and `bones` bone slots; one section over all vertices with the
// palette 0, 1, ... bones - 1. The caller releases the model.
GlimmerwickGfx::GWTriangleModel* MakeSkinnedModel(const std::vector<SkinVertex>& vertices, uint32_t bones,
                                                  uint8_t weights = 2);

// A bone bound at bind translation `bind` (its inverse bind matrix undoes it), now at
// `now`: its skin matrix moves a bind-pose point by now - bind.
GlimmerwickGfx::GWBone* MakeBone(const GlimmerwickGfx::GWVector3& bind, const GlimmerwickGfx::GWVector3& now);

// The position of vertex v in the data block, or in the bind-pose copy.
GlimmerwickGfx::GWVector3 PositionOf(const GlimmerwickGfx::GWVertexBuffer& buffer, uint32_t v);
GlimmerwickGfx::GWVector3 BindPositionOf(const GlimmerwickGfx::GWVertexBuffer& buffer, uint32_t v);

GlimmerwickGfx::GWMatrix44 Translation(float x, float y, float z);

}  // namespace MeshTest

// The mesh tests' shared fixtures.
#include "tests/meshes/MeshFixtures.h"

#include <GL/gl.h>

#include <cstring>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWMeshSection.h"
#include "tests/support/AssetLoad.h"

using namespace GlimmerwickGfx;

namespace MeshTest {

AssetParseStats Load(AssetFileLoadClass& loader, const std::vector<uint8_t>& bytes) {
  return TestSupport::LoadAssetBytes(loader, bytes);
}

GWMatrix44 Translation(float x, float y, float z) {
  GWMatrix44 m;
  m.SetTranslation(GWVector3(x, y, z));
  return m;
}

GWTriangleModel* MakeSkinnedModel(const std::vector<SkinVertex>& vertices, uint32_t bones, uint8_t weights) {
  auto* model = new GWTriangleModel();
  GWTriangleMesh* mesh = model->mesh;
  GWVertexBuffer& vb = mesh->vertexBuffer;
  vb.Allocate(static_cast<uint32_t>(vertices.size()), 32);
  vb.SetAttribute(GW_ATTRIBUTE_POSITION, 0, 3, GL_FLOAT);
  // Only the declared component count varies: w0 and w1 are stored at 12 and 16 whatever it is.
  // With 3, the declared weights run from 12 to 24, over the index bytes at 20.
  vb.SetAttribute(GW_ATTRIBUTE_BLEND_WEIGHTS, 12, weights, GL_FLOAT);
  vb.SetAttribute(GW_ATTRIBUTE_BLEND_INDICES, 20, 4, GL_UNSIGNED_BYTE);
  for (size_t v = 0; v < vertices.size(); ++v) {
    uint8_t* at = vb.data + 32 * v;
    const SkinVertex& s = vertices[v];
    const float p[5] = {s.x, s.y, s.z, s.w0, s.w1};
    std::memcpy(at, p, sizeof p);
    // Only two of the four index bytes are filled in; those at 22 and 23 are not written here.
    at[20] = s.j0;
    at[21] = s.j1;
  }
  mesh->indexBuffer.Allocate(static_cast<uint32_t>(vertices.size()));
  // Index i names vertex i, so each three vertices in a row make a triangle. Indices have 16 bits:
  // past 65536 vertices they would wrap.
  for (uint32_t i = 0; i < vertices.size(); ++i) mesh->indexBuffer.data[i] = static_cast<uint16_t>(i);
  mesh->AllocSections(1);
  GWMeshSection* s = mesh->sections[0];
  s->primitiveMode = GL_TRIANGLES;
  s->indexCount = static_cast<uint32_t>(vertices.size());
  // One past the last vertex.
  s->endVertex = static_cast<uint32_t>(vertices.size());
  std::vector<uint8_t> palette;
  for (uint32_t b = 0; b < bones; ++b) palette.push_back(static_cast<uint8_t>(b));
  s->SetPalette(palette.data(), bones);
  mesh->AllocBones(bones);
  return model;
}

// Along one axis: bound at 10 and now at 12, a bind-pose point at 11 goes to 1, then to 13.
GWBone* MakeBone(const GWVector3& bind, const GWVector3& now) {
  auto* bone = new GWBone();
  *bone->inverseBindMatrix = Translation(-bind.x, -bind.y, -bind.z);
  bone->worldMatrix = Translation(now.x, now.y, now.z);
  return bone;
}

namespace {
// Expects the position at offset 0 of the vertex. v is widened first so that the byte offset
// cannot wrap at 32 bits; the caller keeps v below the vertex count.
GWVector3 Read(const uint8_t* block, uint32_t stride, uint32_t v) {
  float p[3];
  std::memcpy(p, block + uint64_t{v} * stride, sizeof p);
  return GWVector3(p[0], p[1], p[2]);
}
}  // namespace

GWVector3 PositionOf(const GWVertexBuffer& buffer, uint32_t v) { return Read(buffer.data, buffer.stride, v); }

GWVector3 BindPositionOf(const GWVertexBuffer& buffer, uint32_t v) {
  return Read(buffer.bindPose, buffer.stride, v);
}

}  // namespace MeshTest

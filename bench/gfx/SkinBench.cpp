// Processor skinning of a 12,000-vertex mesh of 32-byte vertices blending two of eight
// bones each (one vertex in eight held by one bone alone), through the engine's two-weight
// modifier, beside the same maths in a tight scalar loop over the same bind pose: the
// palette built once from the bones, then each vertex read, its two matrices blended and
// the position written. The sides run in turns and the median of their ratios is printed.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "bench/InterleavedRatio.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifierSkin.h"

using namespace GlimmerwickGfx;

namespace {

constexpr uint32_t kVertices = 12000;
constexpr uint32_t kBones = 8;
// Position takes bytes 0 to 11, the two weights 12 to 19 and the indices 20 to 23; the last 8
// bytes carry no attribute.
constexpr uint32_t kStride = 32;

GWMatrix44 Turned(float angle, float x, float y, float z) {
  GWMatrix44 m;
  m.SetRotationZ(angle);
  m.m[12] = x;
  m.m[13] = y;
  m.m[14] = z;
  return m;
}

struct Rig {
  GWTriangleModel* model = nullptr;
  std::vector<GWBone*> bones;

  Rig() {
    model = new GWTriangleModel();
    GWTriangleMesh* mesh = model->mesh;
    GWVertexBuffer& vb = mesh->vertexBuffer;
    vb.Allocate(kVertices, kStride);
    vb.SetAttribute(GW_ATTRIBUTE_POSITION, 0, 3, GL_FLOAT);
    vb.SetAttribute(GW_ATTRIBUTE_BLEND_WEIGHTS, 12, 2, GL_FLOAT);
    vb.SetAttribute(GW_ATTRIBUTE_BLEND_INDICES, 20, 4, GL_UNSIGNED_BYTE);
    for (uint32_t v = 0; v < kVertices; ++v) {
      uint8_t* at = vb.data + kStride * v;
      // The first weight runs from 0.25 to 0.75 (v % 7 = 3 gives 0.5) and the second is the rest,
      // so they sum to 1.
      const float w0 = 0.25f + 0.5f * float(v % 7) / 6.0f;
      const float f[5] = {float(v % 100), float(v / 100), float(v % 13), w0, 1.0f - w0};
      std::memcpy(at, f, sizeof f);
      at[20] = static_cast<uint8_t>(v % kBones);
      // Vertex 8 gets bones 0 and 0, vertex 9 bones 1 and 4. Since v + 3 never equals v modulo 8,
      // equal indices come just from the one-in-eight case.
      at[21] = static_cast<uint8_t>(v % 8 == 0 ? v % kBones : (v + 3) % kBones);
    }
    mesh->AllocSections(1);
    GWMeshSection* s = mesh->sections[0];
    s->primitiveMode = GL_TRIANGLES;
    s->endVertex = kVertices;
    std::vector<uint8_t> palette;
    // An identity palette: the index in a vertex is the mesh's bone number, so TightLoop can use
    // it on its own palette directly.
    for (uint32_t b = 0; b < kBones; ++b) palette.push_back(static_cast<uint8_t>(b));
    s->SetPalette(palette.data(), kBones);
    mesh->AllocBones(kBones);
    for (uint32_t b = 0; b < kBones; ++b) {
      // Bone b first moves the bind pose by -b along x, then turns it by 0.1 * b and places it at
      // (b, 1, 0.5). For b = 2 the point (2, 0, 0) goes to the origin and ends at (2, 1, 0.5).
      auto* bone = new GWBone();
      *bone->inverseBindMatrix = Turned(0.0f, -float(b), 0.0f, 0.0f);
      bone->worldMatrix = Turned(0.1f * float(b), float(b), 1.0f, 0.5f);
      mesh->SetBone(b, bone);
      bones.push_back(bone);
    }
  }
  ~Rig() {
    for (GWBone* b : bones) GWRef::Release(b);
    GWRef::Release(model);
  }

  void Engine() {
    GWTriangleMesh* mesh = model->mesh;
    GWVertexStreamModifierSkin::CreateInstances()->twoWeights.Apply(mesh, mesh->sections[0], 0);
    benchmark::DoNotOptimize(mesh->vertexBuffer.data);
  }

  // The same maths written for speed: the palette, then one pass over the vertices.
  void TightLoop() {
    GWTriangleMesh* mesh = model->mesh;
    GWVertexBuffer& vb = mesh->vertexBuffer;
    float palette[kBones][16];
    for (uint32_t b = 0; b < kBones; ++b) {
      // The inverse bind matrix acts first, so it stands on the right. One product per bone makes
      // 8 for the whole mesh.
      const GWMatrix44 s = bones[b]->worldMatrix * *bones[b]->inverseBindMatrix;
      std::memcpy(palette[b], s.m, sizeof palette[b]);
    }
    // Reading the bind pose and writing to data lets repeated runs start from the same positions
    // instead of skinning the last result again.
    const uint8_t* in = vb.bindPose;
    uint8_t* out = vb.data;
    for (uint32_t v = 0; v < kVertices; ++v) {
      const uint8_t* from = in + v * kStride;
      float p[5];
      std::memcpy(p, from, sizeof p);
      const uint8_t j0 = from[20], j1 = from[21];
      float r[3];
      // The weights sum to 1, so blending a matrix with itself would give it back; the blend is
      // skipped.
      if (j0 == j1) {
        const float* m = palette[j0];
        for (int c = 0; c < 3; ++c) r[c] = p[0] * m[c] + p[1] * m[4 + c] + p[2] * m[8 + c] + m[12 + c];
      } else {
        const float *a = palette[j0], *b = palette[j1];
        for (int c = 0; c < 3; ++c) {
          // Just the four elements that make coordinate c are blended: 0, 4, 8 and 12 for x.
          // Element 12 is the translation, added as if by a fourth coordinate of 1.
          const float m0 = p[3] * a[c] + p[4] * b[c], m4 = p[3] * a[4 + c] + p[4] * b[4 + c];
          const float m8 = p[3] * a[8 + c] + p[4] * b[8 + c], m12 = p[3] * a[12 + c] + p[4] * b[12 + c];
          r[c] = p[0] * m0 + p[1] * m4 + p[2] * m8 + m12;
        }
      }
      // Twelve bytes: the weights and indices behind the position stay as they were.
      std::memcpy(out + v * kStride, r, sizeof r);
    }
    benchmark::DoNotOptimize(out);
  }
};

// Made in main before the benchmarks run and deleted after the ratio; both benchmark functions
// need it to exist.
Rig* g_Rig = nullptr;

void BM_EngineSkin(benchmark::State& state) {
  for (auto _ : state) g_Rig->Engine();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kVertices);
}
BENCHMARK(BM_EngineSkin)->Unit(benchmark::kMicrosecond);

void BM_TightLoop(benchmark::State& state) {
  for (auto _ : state) g_Rig->TightLoop();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kVertices);
}
BENCHMARK(BM_TightLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  g_Rig = new Rig();
  benchmark::RunSpecifiedBenchmarks();
  // One unmeasured run and 31 rounds of 20 make 621 runs of each side; a round's figure is the
  // mean of its 20.
  const BenchSupport::RatioResult r =
      BenchSupport::InterleavedRatio([] { g_Rig->Engine(); }, [] { g_Rig->TightLoop(); }, 31, 20);
  BenchSupport::PrintRatio("skinning 12000 vertices, two bones each", "engine", "tight loop", r, 1.2);
  delete g_Rig;
  benchmark::Shutdown();
  return 0;
}

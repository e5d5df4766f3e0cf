// One frame of 2000 textured quads in 20 textures (100 a texture, in texture order, as a
// screen lists them) drawn through the renderer's 2D pass, beside the same quads drawn by
// hand with the fewest plain GL calls: each frame the quads' corners are computed into one
// array, then per texture one bind and one strip draw. Both end with glFinish. The plain
// side keeps its GL state to itself (it saves what it finds and puts it back), so the
// renderer's state cache stays true whichever side runs first; the sides run in turns and
// the median of their ratios is printed beside both times. Run under a display (xvfb-run).
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/InterleavedRatio.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"

using namespace GlimmerwickGfx;

namespace {

constexpr int kQuads = 2000;
constexpr int kTextures = 20;

struct Scene {
  std::vector<GWTexture*> textures;
  std::vector<GWFixedMaterial*> materials;
  std::vector<GWSprite2D*> sprites;
  std::vector<GWNode*> list;
  // The plain side's vertices and strip indices, made once.
  struct Vertex {
    float x, y, z, u, v;
  };
  std::vector<Vertex> vertices;
  std::vector<GLushort> indices;

  Scene() {
    for (int t = 0; t < kTextures; ++t) {
      const unsigned char texel[4] = {static_cast<unsigned char>(12 * t), 128, 255, 255};
      GWTexture* texture = new GWTexture();
      glGenTextures(1, &texture->glName);
      glBindTexture(GL_TEXTURE_2D, texture->glName);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
      textures.push_back(texture);
      GWFixedMaterial* m = new GWFixedMaterial();
      m->materialFlags = GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
      m->SetTexture(0, texture);
      materials.push_back(m);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    for (int i = 0; i < kQuads; ++i) {
      GWSprite2D* s = new GWSprite2D();
      s->halfWidth = 80.0f;
      s->halfHeight = 60.0f;
      GWNode::SetPosition(s, 200.0f + 200.0f * (i % 50), 0.0f, -200.0f - 140.0f * (i / 50));
      s->SetMaterial(materials[i / (kQuads / kTextures)]);
      sprites.push_back(s);
      list.push_back(s);
    }
    vertices.resize(static_cast<size_t>(kQuads) * 4);
    for (int q = 0; q < kQuads / kTextures; ++q) {
      const GLushort v = static_cast<GLushort>(4 * q);
      if (q > 0) indices.push_back(v);
      for (GLushort k : {v, static_cast<GLushort>(v + 1), static_cast<GLushort>(v + 2),
                         static_cast<GLushort>(v + 3), static_cast<GLushort>(v + 3)})
        indices.push_back(k);
    }
  }
  ~Scene() {
    for (GWSprite2D* s : sprites) GWRef::Release(s);
    for (GWFixedMaterial* m : materials) GWRef::Release(m);
    for (GWTexture* t : textures) GWRef::Release(t);
  }
};

Scene* g_Scene = nullptr;

// The engine's side: the 2D pass.
void EngineFrame() {
  GWRenderer::Instance()->Draw2DNodes(0, g_Scene->list.data(), kQuads, false);
  glFinish();
}

// The hand-written side: the same quads in the same state, no engine. It sets up its
// state each frame as the engine's pass does, and gives back what it found.
void PlainFrame() {
  GWRenderer* r = GWRenderer::Instance();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadMatrixf(r->camera2D->projection.m);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadMatrixf(r->camera2D->view.m);
  glFrontFace(GL_CW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glColor4f(1, 1, 1, 1);
  std::vector<Scene::Vertex>& vertices = g_Scene->vertices;
  for (int i = 0; i < kQuads; ++i) {
    const GWSprite2D* s = g_Scene->sprites[i];
    const float* m = s->worldMatrix.m;
    const float x0 = m[12] - s->halfWidth, x1 = m[12] + s->halfWidth;
    const float z0 = m[14] - s->halfHeight, z1 = m[14] + s->halfHeight;
    Scene::Vertex* out = &vertices[static_cast<size_t>(i) * 4];
    out[0] = {x0, 1, z0, 0, 0};
    out[1] = {x1, 1, z0, 1, 0};
    out[2] = {x0, 1, z1, 0, 1};
    out[3] = {x1, 1, z1, 1, 1};
  }
  const int perTexture = kQuads / kTextures;
  for (int t = 0; t < kTextures; ++t) {
    const Scene::Vertex* first = &vertices[static_cast<size_t>(t) * perTexture * 4];
    glVertexPointer(3, GL_FLOAT, sizeof(Scene::Vertex), &first->x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Scene::Vertex), &first->u);
    glBindTexture(GL_TEXTURE_2D, g_Scene->textures[t]->glName);
    glDrawElements(GL_TRIANGLE_STRIP, static_cast<GLsizei>(g_Scene->indices.size()), GL_UNSIGNED_SHORT,
                   g_Scene->indices.data());
  }
  glFinish();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glPopClientAttrib();
  glPopAttrib();
}

void BM_Draw2DNodes(benchmark::State& state) {
  for (auto _ : state) EngineFrame();
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_Draw2DNodes)->Unit(benchmark::kMicrosecond);

void BM_PlainGL(benchmark::State& state) {
  for (auto _ : state) PlainFrame();
  state.SetItemsProcessed(state.iterations() * kQuads);
}
BENCHMARK(BM_PlainGL)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  GWRenderer* r = GWRenderer::Instance();
  r->SetFullScreen(false);
  if (!r->Init(1280, 720, 1024, 600, 512.0f, 300.0f, 10.0f)) {
    std::fprintf(stderr, "render_bench: no window (run it under xvfb-run)\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  g_Scene = new Scene();
  // Bring the world matrices up to date once, as a frame would before drawing.
  r->Draw2DNodes(0, g_Scene->list.data(), kQuads, false);
  benchmark::RunSpecifiedBenchmarks();
  const BenchSupport::RatioResult ratio = BenchSupport::InterleavedRatio(EngineFrame, PlainFrame, 21, 5);
  BenchSupport::PrintRatio("2000 quads in 20 textures", "engine", "plain GL", ratio, 1.5);
  delete g_Scene;
  benchmark::Shutdown();
  GWRenderer::DestroyInstance();
  return 0;
}

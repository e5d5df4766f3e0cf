// Drawing over a recording GL: batches of at most 255 quads through the renderer's strip
// indices, particles of all systems in one far-to-near order cut into runs of one
// material, the 1023-particle limit of a frame taken by whole systems, quad corners and
// texture cells for each orientation, colours, culling, and particles freed between the
// update and the draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleLayer.h"
#include "engine/gfx/GWParticleRandom.h"
#include "engine/gfx/GWRenderer.h"
#include "tests/particles/ParticleWorld.h"
#include "tests/renderer/RecordingGL.h"

using namespace GlimmerwickGfx;
using ParticleTest::TestPlugin;
using ParticleTest::World;

namespace {

// The recording GL that also keeps each draw's vertex colours.
class ColourGL : public RecordingGL {
 public:
  void ColorPointer(GLint n, GLenum t, GLsizei s, const void* p) override {
    colourPointer_ = static_cast<const unsigned char*>(p);
    colourStride_ = s;
    RecordingGL::ColorPointer(n, t, s, p);
  }
  void DrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override {
    RecordingGL::DrawElements(mode, count, type, indices);
    std::vector<std::array<uint8_t, 4>> c;
    for (size_t v = 0; colourPointer_ && v < draws.back().vertices.size(); ++v) {
      std::array<uint8_t, 4> rgba;
      for (int i = 0; i < 4; ++i) rgba[i] = colourPointer_[v * colourStride_ + i];
      c.push_back(rgba);
    }
    colours.push_back(c);
  }
  std::vector<std::vector<std::array<uint8_t, 4>>> colours;

 private:
  const unsigned char* colourPointer_ = nullptr;
  GLsizei colourStride_ = 0;
};

struct Point {
  float x, y, z;
};

class Draw : public testing::Test {
 protected:
  void SetUp() override {
    r = GWRenderer::Instance();
    r->ApplyPictureGeometry(1024, 600, 1024, 600, 10.0f);
    r->InitDrawing();
    // Looking along +Y from 100 in front of the origin: X to the right, Z up.
    camera.eye = GWVector3(0.0f, -100.0f, 0.0f);
    GWCamera::SetTarget(&camera, GWVector3(0.0f, 0.0f, 0.0f));
    GWCamera::UpdateViewMatrix(&camera);
    gl.Clear();
  }
  void TearDown() override {
    world.reset();
    for (GWRef* m : materials) GWRef::Release(m);
    GWRenderer::DestroyInstance();
  }
  GWFixedMaterial* Material(uint32_t flags) {
    auto* m = new GWFixedMaterial();
    m->materialFlags = flags;
    materials.push_back(m);
    return m;
  }
  // A playing system that emits nothing by itself, holding particles at the points, 1
  // unit wide, in the colour given.
  GWParticleSystem* Holding(const char* name, const std::vector<Point>& points, GWFixedMaterial* material,
                            uint8_t red = 10, uint32_t flags = 0) {
    TestPlugin* plugin = world->Plugin();
    plugin->Span(0.0f, 0.0f, 0.0f);
    plugin->layer.SetMaterial(material);
    GWParticleSystem* system = world->System(name, static_cast<uint32_t>(points.size()));
    system->systemFlags |= flags;
    system->textureWidth = system->textureHeight = 32.0f;
    system->cellWidth = system->cellHeight = 32.0f;
    std::vector<GWEffectTableEntry>& table = world->Table({{name, plugin}});
    world->manager->StartEffectTable(world->dummy, table.data(), nullptr);
    world->manager->RestartEffectTable(table.data());
    for (const Point& at : points) {
      GWParticle* p = world->manager->AllocParticle(system);
      p->position = GWVector3(at.x, at.y, at.z);
      p->velocity = GWVector3();
      p->lifetime = 1e6f;
      p->age = 1.0f;
      p->birthDelay = 0.0f;
      p->layerIndex = 0;
      p->size = 1.0f;
      p->angle = 0.0f;
      p->colour[0] = red;
      p->colour[1] = 20;
      p->colour[2] = 30;
    }
    return system;
  }
  void Frame() {
    world->Step(320.0f, &camera);
    gl.Clear();
    gl.colours.clear();
    world->manager->Render(&camera);
  }
  // The centre of quad q of draw d, from its four vertices.
  Point Centre(size_t d, size_t q) const {
    Point c{0, 0, 0};
    for (size_t v = 4 * q; v < 4 * q + 4; ++v) {
      c.x += gl.draws[d].vertices[v].x / 4;
      c.y += gl.draws[d].vertices[v].y / 4;
      c.z += gl.draws[d].vertices[v].z / 4;
    }
    return c;
  }
  std::vector<GLsizei> Counts() const {
    std::vector<GLsizei> out;
    for (const auto& d : gl.draws) out.push_back(d.count);
    return out;
  }

  ColourGL gl;
  GWRenderer* r = nullptr;
  GWCamera camera;
  std::unique_ptr<World> world = std::make_unique<World>();
  std::vector<GWRef*> materials;
};

}  // namespace

TEST_F(Draw, ThreeHundredParticlesOfOneMaterialTakeDrawsOf255And45FarthestFirst) {
  std::vector<Point> points;
  for (int i = 0; i < 300; ++i) points.push_back({0.0f, -50.0f + i, 0.0f});
  Holding("fx_A", points, Material(0x21));
  Frame();
  ASSERT_EQ(Counts(), (std::vector<GLsizei>{6 * 255 - 1, 6 * 45 - 1}));
  ASSERT_EQ(gl.draws[0].vertices.size(), 4u * 255);
  ASSERT_EQ(gl.draws[1].vertices.size(), 4u * 45);
  EXPECT_EQ(gl.Count("DrawElements(GL_TRIANGLE_STRIP,"), 2u);
  // Each draw shows its own particles, the farthest (greatest y) first.
  for (size_t q = 0; q < 255; ++q) EXPECT_NEAR(Centre(0, q).y, 249.0f - q, 1e-3f) << q;
  for (size_t q = 0; q < 45; ++q) EXPECT_NEAR(Centre(1, q).y, -6.0f - q, 1e-3f) << q;
}

TEST_F(Draw, SystemsWhoseParticlesInterleaveAreDrawnInterleavedFarToNear) {
  const std::vector<Point> a = {{-5, 40, 0}, {-5, 20, 0}, {-5, 0, 0}};
  const std::vector<Point> b = {{5, 30, 0}, {5, 10, 0}, {5, -10, 0}};
  const Point expected[6] = {{-5, 40, 0}, {5, 30, 0}, {-5, 20, 0}, {5, 10, 0}, {-5, 0, 0}, {5, -10, 0}};
  for (bool bFirst : {false, true}) {
    SCOPED_TRACE(bFirst ? "b listed first" : "a listed first");
    world = std::make_unique<World>();
    GWFixedMaterial* blended = Material(0x21);
    GWFixedMaterial* additive = Material(0x23);
    if (bFirst) {
      Holding("fx_B", b, additive);
      Holding("fx_A", a, blended);
    } else {
      Holding("fx_A", a, blended);
      Holding("fx_B", b, additive);
    }
    Frame();
    // Two materials: every particle is a run of its own, in depth order.
    ASSERT_EQ(Counts(), std::vector<GLsizei>(6, 5));
    for (size_t d = 0; d < 6; ++d) {
      EXPECT_NEAR(Centre(d, 0).x, expected[d].x, 1e-3f) << d;
      EXPECT_NEAR(Centre(d, 0).y, expected[d].y, 1e-3f) << d;
    }
    // One material: one draw, in the same order.
    world = std::make_unique<World>();
    GWFixedMaterial* shared = Material(0x21);
    Holding(bFirst ? "fx_B" : "fx_A", bFirst ? b : a, shared);
    Holding(bFirst ? "fx_A" : "fx_B", bFirst ? a : b, shared);
    Frame();
    ASSERT_EQ(Counts(), std::vector<GLsizei>{6 * 6 - 1});
    for (size_t q = 0; q < 6; ++q) EXPECT_NEAR(Centre(0, q).y, expected[q].y, 1e-3f) << q;
  }
}

TEST_F(Draw, ABusyFrameDrawsTheWholeSystemsGatheredBeforeTheSortArrayWouldFill) {
  // The whole pool live in four systems of 256. List order is the first made, then the
  // later ones newest first.
  GWFixedMaterial* shared = Material(0x21);
  const float xs[4] = {-30, -10, 10, 30};
  const char* names[4] = {"s1", "s2", "s3", "s4"};
  for (int s = 0; s < 4; ++s) {
    std::vector<Point> points;
    for (int i = 0; i < 256; ++i) points.push_back({xs[s], i * 0.5f, 0.0f});
    Holding(names[s], points, shared);
  }
  ASSERT_EQ(world->manager->freeCount, 0u);
  Frame();
  // 768 quads: the last system in list order (the second made, at x = -10) would bring the
  // array to 1024 and is left out whole.
  EXPECT_EQ(Counts(), (std::vector<GLsizei>{6 * 255 - 1, 6 * 255 - 1, 6 * 255 - 1, 6 * 3 - 1}));
  size_t quads = 0;
  for (size_t d = 0; d < gl.draws.size(); ++d) {
    for (size_t q = 0; q < gl.draws[d].vertices.size() / 4; ++q, ++quads)
      EXPECT_GT(std::fabs(Centre(d, q).x + 10.0f), 1.0f);
  }
  EXPECT_EQ(quads, 768u);
  EXPECT_EQ(world->manager->sortCount, 768u);
}

TEST_F(Draw, CornersAndCellsFollowTheOrientationAndTheSpin) {
  // The first vertex is the corner -R + U: camera-facing R is +X and U +Z here.
  const struct {
    uint32_t flags;
    float angle;
    Point corner;  // of the first vertex, from the particle
    float u, v;    // its texture coordinates
  } cases[] = {
      {0, 0.0f, {-2, 0, 2}, 0.5f, 0.0f},
      {GW_PSYS_PLANE_XY, 0.0f, {2, -2, 0}, 0.5f, 0.0f},
      {GW_PSYS_PLANE_YZ, 0.0f, {0, 2, 2}, 0.5f, 0.0f},
      {GW_PSYS_PLANE_XZ, 0.0f, {2, 0, -2}, 0.5f, 0.0f},
      // Spinning by a quarter turn: the first corner shows the cell's top right.
      {0, -kGWParticlePi / 2.0f, {-2, 0, 2}, 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " angle " << c.angle);
    world = std::make_unique<World>();
    GWParticleSystem* s = Holding("fx_A", {{3, 20, 4}}, Material(0x21), 10, c.flags);
    // The right half of a 64 x 32 atlas.
    s->textureWidth = 64.0f;
    s->cellLeft = 32.0f;
    world->plugins.back()->GetLook(0)->flags = c.angle != 0.0f ? GW_LOOK_SPIN : 0;
    world->manager->activeParticles->angle = c.angle;
    world->manager->activeParticles->size = 2.0f;
    Frame();
    ASSERT_EQ(gl.draws.size(), 1u);
    const RecordingGL::Vertex& v0 = gl.draws[0].vertices[0];
    EXPECT_NEAR(v0.x - 3.0f, c.corner.x, 1e-4f);
    EXPECT_NEAR(v0.y - 20.0f, c.corner.y, 1e-4f);
    EXPECT_NEAR(v0.z - 4.0f, c.corner.z, 1e-4f);
    EXPECT_NEAR(v0.u, c.u, 1e-5f);
    EXPECT_NEAR(v0.v, -c.v, 1e-5f);
    // The last vertex, R - U, shows the cell's opposite corner when unspun.
    if (c.angle == 0.0f) {
      EXPECT_NEAR(gl.draws[0].vertices[3].u, 1.0f, 1e-5f);
      EXPECT_NEAR(gl.draws[0].vertices[3].v, -1.0f, 1e-5f);
    }
  }
}

TEST_F(Draw, QuadsTakeTheirSystemsColourAndTheirOwnAlphaUnlessTheyHaveTheirOwnColour) {
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "own colours" : "system colour");
    world = std::make_unique<World>();
    GWParticleSystem* s = Holding("fx_A", {{0, 30, 0}, {0, 20, 0}, {0, 10, 0}}, Material(0x21));
    GWParticleLook* look = world->plugins.back()->GetLook(0);
    look->flags = own ? GW_LOOK_COLOUR : 0;  // colour keys of 0 length: the colour stays
    look->alphaKeys[0] = 0.0f;               // alpha rising over the whole life
    look->alphaKeys[1] = 1.0f;
    uint8_t red = 50;
    for (GWParticle* p = world->manager->activeParticles; p; p = p->next, red += 50) {
      p->colour[0] = red;  // newest first: 50 at y = 10, 100 at 20, 150 at 30
      p->lifetime = 1000.0f;
      p->age = 1000.0f - 10.0f * p->position.y;  // 900, 800, 700
    }
    ASSERT_EQ(s->liveCount, 3u);
    Frame();
    ASSERT_EQ(gl.colours.size(), 1u);
    const auto& c = gl.colours[0];
    ASSERT_EQ(c.size(), 12u);
    const int alpha[3] = {178, 204, 229};  // 255 x 0.7, 0.8, 0.9, far to near
    const int ownRed[3] = {150, 100, 50};
    for (int q = 0; q < 3; ++q) {
      for (int v = 0; v < 4; ++v) {
        // The system's colour is the one of its first particle drawn.
        EXPECT_EQ(c[4 * q + v][0], own ? ownRed[q] : 150) << q;
        EXPECT_EQ(c[4 * q + v][3], alpha[q]) << q;
      }
    }
  }
}

TEST_F(Draw, HiddenCulledOrMaterialFreeParticlesAreNotDrawn) {
  Holding("fx_A", {{0, 20, 0}}, Material(0x21));
  GWParticleSystem* bare = Holding("fx_B", {{0, 10, 0}}, nullptr);
  Frame();
  EXPECT_EQ(Counts(), std::vector<GLsizei>{5});  // the material-free one is left out
  bare->nodeFlags |= GW_NODE_HIDDEN;
  world->systems[0]->nodeFlags |= GW_NODE_HIDDEN;
  Frame();
  EXPECT_TRUE(gl.draws.empty());
  EXPECT_TRUE(world->systems[0]->systemFlags & GW_PSYS_CULLED);
  world->systems[0]->nodeFlags &= ~GW_NODE_HIDDEN;
  // Turned away: the particles and the origin, which every box holds, lie behind.
  GWCamera::SetTarget(&camera, GWVector3(0.0f, -200.0f, 0.0f));
  GWCamera::UpdateViewMatrix(&camera);
  Frame();
  EXPECT_TRUE(gl.draws.empty());
  EXPECT_TRUE(world->systems[0]->systemFlags & GW_PSYS_CULLED);
}

TEST_F(Draw, ParticlesFreedBetweenTheUpdateAndTheDrawArePassedOver) {
  GWFixedMaterial* shared = Material(0x21);
  Holding("fx_A", {{0, 20, 0}, {0, 25, 0}}, shared);
  GWParticleSystem* b = Holding("fx_B", {{0, 30, 0}, {0, 10, 0}}, shared);
  Frame();  // the boxes overlap (both hold the origin): b joins a's chain
  ASSERT_EQ(world->systems[0]->chainLink, b);
  world->Step(320.0f, &camera);
  std::vector<GWParticle*> freed;
  for (GWParticle* p = world->manager->activeParticles; p; p = p->next)
    if (p->system == b) freed.push_back(p);
  world->manager->FreeParticles(b);
  gl.Clear();
  world->manager->Render(&camera);
  // b's draw list still names its two particles; the chain gathers it, the draw skips them.
  EXPECT_EQ(world->manager->sortCount, 4u);
  ASSERT_EQ(Counts(), std::vector<GLsizei>{6 * 2 - 1});
  EXPECT_NEAR(Centre(0, 0).y, 25.0f, 1e-3f);
  EXPECT_NEAR(Centre(0, 1).y, 20.0f, 1e-3f);
  for (GWParticle* p : freed) EXPECT_EQ(p->age, 2.0f * p->lifetime);
}

TEST(DepthOrder, FartherFirstEqualKeysEqualAndKeylessOrMissingParticlesLast) {
  GWParticle near, far, same, keyless;
  near.depthKey = 0.2f;
  far.depthKey = 0.9f;
  same.depthKey = 0.9f;
  keyless.depthKey = NAN;
  GWParticle* none = nullptr;
  const struct {
    GWParticle* a;
    GWParticle* b;
    int order;
  } cases[] = {
      {&far, &near, -1},    {&near, &far, 1},      {&far, &same, 0},
      {&keyless, &near, 1}, {&near, &keyless, -1}, {&keyless, &keyless, 0},
      {none, &near, 1},     {&near, none, -1},     {none, none, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GWParticleManager::CompareParticleDepth(&c.a, &c.b), c.order)
        << (c.a ? c.a->depthKey : -1.0f) << " against " << (c.b ? c.b->depthKey : -1.0f);
  }
  // A sort over many equal and keyless keys ends, far to near, the keyless ones last.
  std::vector<GWParticle> many(600);
  std::vector<GWParticle*> order;
  for (size_t i = 0; i < many.size(); ++i) {
    many[i].depthKey = i % 7 == 0 ? NAN : static_cast<float>(i % 3);
    order.push_back(&many[i]);
  }
  std::sort(order.begin(), order.end(),
            [](GWParticle* a, GWParticle* b) { return GWParticleManager::CompareParticleDepth(&a, &b) < 0; });
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(GWParticleManager::CompareParticleDepth(&order[i - 1], &order[i]), 0) << i;
  EXPECT_TRUE(std::isnan(order.back()->depthKey));
}

TEST_F(Draw, RemovingAllSystemsEmptiesTheListAndTheChainsButKeepsTheMaterials) {
  GWFixedMaterial* shared = Material(0x21);
  GWParticleSystem* a = Holding("fx_A", {{0, 20, 0}}, shared);
  GWParticleSystem* b = Holding("fx_B", {{0, 30, 0}}, shared);
  Frame();
  ASSERT_EQ(a->chainLink, b);
  ASSERT_TRUE(b->systemFlags & GW_PSYS_LINKED);
  const uint16_t materialCount = shared->referenceCount;
  world->manager->RemoveAllSystems();
  EXPECT_EQ(world->manager->activeSystems, nullptr);
  EXPECT_EQ(world->manager->liveCount, 0u);
  EXPECT_EQ(world->manager->freeCount, GWParticleManager::kPoolSize);
  for (GWParticleSystem* s : {a, b}) {
    EXPECT_EQ(s->chainLink, nullptr);
    EXPECT_EQ(s->systemFlags & GW_PSYS_RUN_TIME_MASK, 0u);
    EXPECT_EQ(s->liveCount, 0u);
    EXPECT_EQ(s->manager, world->manager.get());
  }
  EXPECT_EQ(shared->referenceCount, materialCount);
  Frame();
  EXPECT_TRUE(gl.draws.empty());
}

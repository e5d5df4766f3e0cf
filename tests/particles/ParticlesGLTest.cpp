// Particles drawn by real GL in a 1024 x 600 window after the scene's meshes: a flat
// particle shows at the point its position projects to and nowhere else, a picking pass
// draws no particles, and a particle of the sample effect scene shows the soft puff of its
// atlas cell, opaque at its centre and clear at its corners. A failing test writes the
// picture it got to the build folder.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/GWFileSystem.h"
#include "engine/framework/GWFrameClock.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWEffectTableEntry.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParticleManager.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWScene.h"
#include "engine/gfx/GWSingleSetParticlePlugin.h"
#include "engine/gfx/GWTexture.h"
#include "game/shell/DataMounts.h"
#include "tests/support/GLFrameTest.h"

using namespace GlimmerwickGfx;

namespace {

using GLTest::Colour;

// A plug-in that emits nothing: the tests place their particles themselves.
class QuietPlugin : public GWSingleSetParticlePlugin {
 public:
  QuietPlugin() {
    emitter.flags = 0;  // span mode with no emission times
    look.startAlpha = 255.0f;
    for (float& k : look.alphaKeys) k = 2.0f;
    BuildRandomTables(&look);
  }
};

class ParticlesGL : public GLTest::GLFrameTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Open(1024, 600));
    camera = Keep(new GWCamera());
    camera->aspect = 1024.0f / 600.0f;
    camera->UpdateProjection();
    camera->eye = GWVector3(0.0f, -100.0f, 0.0f);
    GWCamera::SetTarget(camera, GWVector3(0.0f, 0.0f, 0.0f));
    GWCamera::UpdateViewMatrix(camera);
    r->currentCamera = camera;
    manager = GWParticleManager::Instance();
  }
  void TearDown() override {
    // The particles go before the systems and materials they point at.
    GWParticleManager::DestroyInstance();
    if (r) r->currentCamera = nullptr;
    GLFrameTest::TearDown();
  }
  // A playing system under a dummy at the origin with one particle at `at`, `size` either
  // side of it, in the colour given, drawn with the material.
  GWParticle* OneParticle(GWParticleSystem* system, GWFixedMaterial* material, const GWVector3& at,
                          float size, const uint8_t colour[3]) {
    auto* dummy = Keep(new GWDummy());
    GWRef::AddChild(dummy, system);
    system->maxParticles = 4;
    auto* plugin = Keep(new QuietPlugin());
    plugin->layer.SetMaterial(material);
    table = {{system->name.c_str(), plugin, nullptr}, {}};
    manager->StartEffectTable(dummy, table.data(), nullptr);
    manager->RestartEffectTable(table.data());
    GWParticle* p = manager->AllocParticle(system);
    p->position = at;
    p->velocity = GWVector3();
    p->lifetime = 1e6f;
    p->age = 1.0f;
    p->birthDelay = 0.0f;
    p->layerIndex = 0;
    p->size = size;
    for (int i = 0; i < 3; ++i) p->colour[i] = colour[i];
    return p;
  }
  // The scene's update and draw of one frame over a black clear.
  void Frame(GWScene& scene) {
    const float black[4] = {0, 0, 0, 1};
    r->BeginFrame(black);
    GWFrameClock clock;
    clock.frameSeconds = 1.0f / 30.0f;
    manager->clockSpeed = 1.0f;
    scene.Update(&clock);
    r->Begin3D();
    scene.Render();
  }
  // Where a world point shows: window pixels from the bottom left.
  void WindowPoint(const GWVector3& p, int& x, int& y) const {
    GWVector3 s;
    GWCamera::WorldToScreen(camera, p, s);
    x = static_cast<int>(s.x);
    y = static_cast<int>(600.0f + s.z);
  }
  GWCamera* camera = nullptr;
  GWParticleManager* manager = nullptr;
  std::vector<GWEffectTableEntry> table;
};

}  // namespace

TEST_F(ParticlesGL, AParticleShowsWhereItsPositionProjectsAndNotInAPickingPass) {
  auto* flat = Keep(new GWFixedMaterial());
  flat->materialFlags = GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_WRITE;
  auto* system = Keep(new GWParticleSystem());
  system->name = "flat";
  system->textureWidth = system->textureHeight = system->cellWidth = system->cellHeight = 1.0f;
  const uint8_t red[3] = {255, 0, 0};
  const GWVector3 at(20.0f, 0.0f, 10.0f);
  OneParticle(system, flat, at, 2.0f, red);
  GWScene scene;
  scene.camera = camera;
  Frame(scene);
  int x, y;
  WindowPoint(at, x, y);
  // Right of and above the centre of the picture, as the point lies right of and above the
  // point the camera looks at.
  EXPECT_GT(x, 512);
  EXPECT_GT(y, 300);
  const Colour centre = At(x, y);
  EXPECT_GE(centre.r, 250);
  EXPECT_LE(centre.g + centre.b, 4);
  // 2 units either side is about 21 pixels at this distance: 40 pixels off is clear, and so
  // is the middle of the picture.
  for (const auto& off : {std::pair<int, int>{40, 0}, {-40, 0}, {0, 40}, {0, -40}, {512 - x, 300 - y}}) {
    const Colour p = At(x + off.first, y + off.second);
    EXPECT_LE(p.r + p.g + p.b, 4) << off.first << ", " << off.second;
  }
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

  // Drawn into the pick box it would show; a picking pass leaves it out.
  for (bool picking : {false, true}) {
    r->BeginPick(static_cast<float>(x), static_cast<float>(y));
    r->SetPicking(picking);
    r->Begin3D();
    scene.Render();
    r->ReadPickPixels();
    r->SetPicking(false);
    r->EndPick();
    EXPECT_EQ(r->IsColourPicked(255, 0, 0), !picking) << picking;
    if (picking) {
      EXPECT_FALSE(r->AnyPixelPicked());
    }
  }
  r->Present();
}

TEST_F(ParticlesGL, AParticleOfTheSampleEffectShowsTheSoftPuffOfItsCell) {
  GlimmerwickFramework::GWFileSystem::DeleteInstance();
  GlimmerwickFramework::GWFileSystem::Instance()->root = GW_TEST_DATA_DIR;
  Vulmoth::MountDataFolders();
  auto* loader = new AssetLoaderClass();
  ASSERT_TRUE(AssetFileChunkFile::LoadAsset(r, "TestFx.gfxMob", loader, nullptr));
  auto* smoke =
      dynamic_cast<GWFixedMaterial*>(loader->FindAsset(GW_TYPE_ANY_MATERIAL, "test_particles.smoke"));
  auto* system = dynamic_cast<GWParticleSystem*>(loader->FindAsset(GW_TYPE_PARTICLE_SYSTEM, "test_fx_A"));
  ASSERT_TRUE(smoke && system);
  ASSERT_NE(smoke->CurrentTexture(), nullptr);
  ASSERT_NE(smoke->CurrentTexture()->glName, 0u);
  // Under its own dummy at the origin, in the middle of the picture.
  GWRef::Detach(system);
  const uint8_t amber[3] = {255, 160, 0};
  OneParticle(system, smoke, GWVector3(0.0f, 0.0f, 0.0f), 8.0f, amber);
  GWScene scene;
  scene.camera = camera;
  Frame(scene);
  int x, y;
  WindowPoint(GWVector3(0.0f, 0.0f, 0.0f), x, y);
  const Colour centre = At(x, y);
  EXPECT_NEAR(centre.r, 255, 6);
  EXPECT_NEAR(centre.g, 160, 6);
  EXPECT_LE(centre.b, 6);
  // The quad reaches 8 units (about 84 pixels) each way; its corners lie outside the puff.
  int cx, cy;
  WindowPoint(GWVector3(7.0f, 0.0f, 7.0f), cx, cy);
  const Colour corner = At(cx, cy);
  EXPECT_LE(corner.r + corner.g + corner.b, 6);
  // Half way out from the centre the puff is thinner than in the middle but still there.
  int hx, hy;
  WindowPoint(GWVector3(4.0f, 0.0f, 0.0f), hx, hy);
  const Colour half = At(hx, hy);
  EXPECT_GT(half.r, 20);
  EXPECT_LT(half.r, centre.r);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  r->Present();
  manager->DetachEffectTable(table.data());
  delete loader;
}

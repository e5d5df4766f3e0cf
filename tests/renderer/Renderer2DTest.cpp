// The renderer's drawing over a recording GL: materials through the cache, the 2D pass
// (batches, skip rules, clipping, culling, mirroring, picking), models and sections, and
// the cameras it makes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWMaterialList.h"
#include "engine/gfx/GWMeshSection.h"
#include "engine/gfx/GWRenderer.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleMesh.h"
#include "engine/gfx/GWTriangleModel.h"
#include "engine/gfx/GWVertexStreamModifier.h"
#include "tests/renderer/RecordingGL.h"

using namespace GlimmerwickGfx;
using Calls = std::vector<std::string>;

namespace {

// Releases every engine object it was given, last first.
class Holder {
 public:
  // Release order matters when one kept object refers to another: the newest goes first, so a
  // sprite lets go of its material before the holder gives up its own reference to that material.
  ~Holder() {
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) GWRef::Release(*it);
  }
  template <typename T>
  T* Keep(T* object) {
    // No reference is added here, so the holder takes over the one the caller got from new. An
    // object kept this way must not also be released by the test, or its count drops once too
    // often.
    objects_.push_back(object);
    return object;
  }

 private:
  std::vector<GWRef*> objects_;
};

// Runs the real renderer singleton against a recording GL and checks either the recorded call
// strings or the recorded draws. A test calls Start, builds its objects through the helpers so
// that they live until TearDown, and then draws. Members are built in the order they are declared,
// so the recording GL exists before SetUp makes the renderer and outlives it.
class Draw : public testing::Test {
 protected:
  void SetUp() override { r = GWRenderer::Instance(); }
  void TearDown() override {
    // The objects go while the renderer still exists, since freeing a buffer or texture can reach
    // into the renderer's cached bindings. Destroying the instance afterwards gives the next test
    // a fresh state cache.
    held.reset();
    GWRenderer::DestroyInstance();
  }
  // The geometry has to come first, because InitDrawing sets the viewport and makes the cameras
  // from it. Clearing the log at the end means a test sees just the calls it causes itself,
  // starting from a cache that already holds the default state.
  void Start(uint32_t W, uint32_t H) {
    r->ApplyPictureGeometry(W, H, 1024, 600, 10.0f);
    r->InitDrawing();
    gl.Clear();
  }
  // The GL name is set by hand and nothing is uploaded, so the number serves to recognise the
  // texture in the log as BindTexture(n). Two calls with the same number give two separate objects
  // that look alike there.
  GWTexture* Texture(uint32_t glName) {
    GWTexture* t = held->Keep(new GWTexture());
    t->glName = glName;
    return t;
  }
  // A material of the default sprite kind (transparent, no depth), with a texture.
  GWFixedMaterial* SpriteMaterial(GWTexture* texture) {
    GWFixedMaterial* m = held->Keep(new GWFixedMaterial());
    m->materialFlags = GW_MATERIAL_TRANSPARENT | GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE;
    if (texture) m->SetTexture(0, texture);
    return m;
  }
  // A sprite centred at layout pixel (x, y) from the top left, w x h layout pixels.
  GWSprite2D* Sprite(float x, float y, float w, float h, GWFixedMaterial* material) {
    GWSprite2D* s = held->Keep(new GWSprite2D());
    // One layout pixel is 10 world units, so half a width of w pixels is w x 5. The 2D plane is x
    // and z with z pointing up, hence the negated y: Sprite(100, 100, 10, 20) is centred at (1000,
    // -1000) and spans x 950..1050, z -1100..-900.
    s->halfWidth = w * 5.0f;
    s->halfHeight = h * 5.0f;
    GWNode::SetPosition(s, x * 10.0f, 0.0f, -y * 10.0f);
    if (material) s->SetMaterial(material);
    return s;
  }
  // The counts are indices, not sprites. A strip of n quads takes 6n - 1 of them, so 5 means one
  // sprite, 11 means two sharing a batch, and 1535 a full batch of 256.
  std::vector<GLsizei> DrawCounts() const {
    std::vector<GLsizei> counts;
    for (const auto& d : gl.draws) counts.push_back(d.count);
    return counts;
  }

  RecordingGL gl;
  GWRenderer* r = nullptr;
  std::unique_ptr<Holder> held = std::make_unique<Holder>();
};

}  // namespace

TEST(Camera, NewCameraHasTheDefaultPerspective) {
  GWCamera c;
  EXPECT_EQ(c.projectionType, GW_PROJECTION_PERSPECTIVE);
  // 2.4142 is 1 / tan(0.7854 / 2), the scale for a 45 degree angle, and it is the same on both
  // axes because a new camera has an aspect of 1.
  EXPECT_NEAR(c.projection.m[0], 2.4142f, 1e-4f);
  EXPECT_NEAR(c.projection.m[5], 2.4142f, 1e-4f);
  EXPECT_NEAR(c.projection.m[10], -1.0001f, 1e-4f);
  EXPECT_FLOAT_EQ(c.projection.m[11], -1.0f);
  // This entry is -2fn / (f - n), which is close to -2n when the far plane is distant, so -0.2
  // stands for a near plane of about 0.1.
  EXPECT_NEAR(c.projection.m[14], -0.2000f, 1e-4f);
  EXPECT_FLOAT_EQ(c.projection.m[15], 0.0f);
  // Both names lead to the same parameter object, so animating "roll" animates the field of view.
  // An unknown name gives null, which a caller has to check for.
  EXPECT_EQ(c.GetParameter("roll"), &c.fov);
  EXPECT_EQ(c.GetParameter("fov"), &c.fov);
  EXPECT_EQ(c.GetParameter("zoom"), nullptr);
  EXPECT_EQ(c.fov.value.kind, GW_VALUE_FLOAT);
  EXPECT_FLOAT_EQ(c.distance, 200.0f);
  EXPECT_FLOAT_EQ(c.up.z, 1.0f);
  EXPECT_FLOAT_EQ(c.viewportWidth, 480.0f);
}

TEST(Camera, FittingAndZooming) {
  GWCamera c;
  GWCamera::FitFieldOfView(&c, 1843.0f, 1080.0f);
  // The default 45 degrees become the horizontal angle and the vertical one is derived from the
  // shape: 2 x atan(tan(0.7854 / 2) / (1843 / 1080)) = 2 x atan(0.2427) = 0.4762.
  EXPECT_NEAR(c.FieldOfView(), 0.4762f, 1e-4f);
  // An orthographic camera keeps its angle.
  GWCamera o;
  GWCamera::SetProjectionType(&o, GW_PROJECTION_ORTHOGRAPHIC);
  GWCamera::FitFieldOfView(&o, 1843.0f, 1080.0f);
  EXPECT_NEAR(o.FieldOfView(), 0.7854f, 1e-4f);

  // The amount is added on each side rather than multiplied: the rectangle starts at 1 in each
  // direction, so 5120 gives 5121 and -5121.
  GWCamera::ZoomOrthographic(&o, 5120.0f);
  EXPECT_FLOAT_EQ(o.orthoTop, 5121.0f);
  EXPECT_FLOAT_EQ(o.orthoBottom, -5121.0f);
  EXPECT_FLOAT_EQ(o.orthoLeft, -5121.0f);
  EXPECT_FLOAT_EQ(o.orthoRight, 5121.0f);
  // The same type again leaves the zoomed rectangle alone; a new type resets it.
  GWCamera::SetProjectionType(&o, GW_PROJECTION_ORTHOGRAPHIC);
  EXPECT_FLOAT_EQ(o.orthoRight, 5121.0f);
  // The reset happens on a change of type, so a zoom has to be applied after the type is chosen.
  // Zooming first and switching later would lose it.
  GWCamera::SetProjectionType(&o, GW_PROJECTION_PERSPECTIVE);
  EXPECT_FLOAT_EQ(o.orthoRight, 1.0f);
  // Zooming a perspective camera changes nothing.
  GWCamera::ZoomOrthographic(&o, 3.0f);
  EXPECT_FLOAT_EQ(o.orthoRight, 1.0f);
}

TEST_F(Draw, WorldToScreenOfTheTargetIsTheViewportCentre) {
  Start(1024, 600);
  GWCamera c;
  c.aspect = 1024.0f / 600.0f;
  c.eye = GWVector3(100.0f, -300.0f, 250.0f);
  GWCamera::SetTarget(&c, GWVector3(20.0f, 40.0f, 0.0f));
  // WorldToScreen works from the matrices made here, so moving the eye or target needs another
  // update before projecting. The aspect is set by hand above because a new camera assumes a
  // square picture.
  GWCamera::UpdateViewMatrix(&c);
  GWVector3 out;
  GWCamera::WorldToScreen(&c, c.target, out);
  // The target projects to the middle of the 1024 x 600 viewport. Screen height is counted
  // downwards as negative z, matching the 2D layout, so the centre is -300 and not 300; y carries
  // the depth and stays between -1 and 1.
  EXPECT_NEAR(out.x, 512.0f, 0.01f);
  EXPECT_NEAR(out.z, -300.0f, 0.01f);
  EXPECT_GT(out.y, -1.0f);
  EXPECT_LT(out.y, 1.0f);
  // The up vector was tilted towards the target and stays perpendicular to the view.
  GWVector3 view = c.target - c.eye;
  EXPECT_NEAR(GWVector3::Dot(view, c.up), 0.0f, 1e-3f);
  EXPECT_GT(c.up.z, 0.0f);

  // A box around the target is seen; one behind the eye lies outside the near plane.
  EXPECT_EQ(GWCamera::ClassifyBox(&c, GWVector3(10, 30, -5), GWVector3(30, 50, 5)), 0u);
  EXPECT_NE(GWCamera::ClassifyBox(&c, GWVector3(150, -500, 300), GWVector3(160, -490, 310)), 0u);

  // Straight above the target there is no tilted up vector: the old one is kept.
  c.eye = GWVector3(20.0f, 40.0f, 100.0f);
  const GWVector3 before = c.up;
  GWCamera::UpdateUpVector(&c);
  EXPECT_FLOAT_EQ(c.up.x, before.x);
  EXPECT_FLOAT_EQ(c.up.z, before.z);
}

TEST(Camera, PanMovesAlongTheLocalAxesAndLooksAlongTheThirdRow) {
  GWCamera c;
  GWNode::LookAt(&c, GWVector3(0, 0, 0), GWVector3(0, 10, 0), GWVector3(0, 0, 1));
  // Rows: X (1, 0, 0), Y (0, 0, 1), third row (0, -1, 0).
  GWVector3 P(5, 5, 5), Q;
  // The movement along the two axes is (2, 0, 3), and the scale is applied per component, giving
  // (2, 0, 1.5) and P = (7, 5, 6.5). The third row points backwards, so the look-at point Q is P
  // minus 200 times that row, 200 being the camera's default distance: y = 5 + 200.
  GWCamera::ComputePan(&c, 2.0f, 3.0f, GWVector3(1, 1, 0.5f), P, Q);
  EXPECT_FLOAT_EQ(P.x, 7.0f);
  EXPECT_FLOAT_EQ(P.y, 5.0f);
  EXPECT_FLOAT_EQ(P.z, 6.5f);
  EXPECT_FLOAT_EQ(Q.x, 7.0f);
  EXPECT_FLOAT_EQ(Q.y, 205.0f);
  EXPECT_FLOAT_EQ(Q.z, 6.5f);
}

TEST_F(Draw, InitMakesTheTwoCameras) {
  // A display wider than the layout is used so that the viewport differs from the window: 1843 x
  // 1080 inside 1920 x 1080. The expected field of view is the one fitted to that viewport.
  Start(1920, 1080);
  ASSERT_TRUE(r->camera3D && r->camera2D);
  EXPECT_EQ(r->currentCamera, r->camera3D);
  EXPECT_FLOAT_EQ(r->camera3D->nearPlane, 1.0f);
  EXPECT_FLOAT_EQ(r->camera3D->farPlane, 2800.0f);
  EXPECT_NEAR(r->camera3D->FieldOfView(), 0.4762f, 1e-4f);
  EXPECT_EQ(r->camera2D->projectionType, GW_PROJECTION_ORTHOGRAPHIC);
  // Layout (0, 0) and (10240, -6000) land on the viewport's corners in clip space.
  for (const auto& c : {std::make_pair(GWVector3(0, 1, 0), std::make_pair(-1.0f, 1.0f)),
                        std::make_pair(GWVector3(10240, 1, -6000), std::make_pair(1.0f, -1.0f))}) {
    float clip[4];
    // The corners are those of the 1024 x 600 layout at 10 units per pixel, and they meet the
    // viewport, not the window with its bars. The y of 1 is the depth at which 2D vertices are
    // drawn. Dividing by the fourth component gives the range -1..1, with +1 at the top.
    TransformPoint(clip, c.first, r->camera2D->viewProjection);
    EXPECT_NEAR(clip[0] / clip[3], c.second.first, 0.001f);
    EXPECT_NEAR(clip[1] / clip[3], c.second.second, 0.001f);
  }
}

TEST_F(Draw, TwoAdditiveMaterialsInARowSwitchBlendingOnce) {
  Start(1024, 600);
  GWFixedMaterial* a = held->Keep(new GWFixedMaterial());
  GWFixedMaterial* b = held->Keep(new GWFixedMaterial());
  // Additive without the transparent flag counts as opaque, which is why the expected factors are
  // GL_ONE, GL_ONE; a transparent additive material would use GL_SRC_ALPHA as its source.
  a->materialFlags = b->materialFlags = GW_MATERIAL_ADDITIVE;
  r->ApplyMaterial(a);
  r->ApplyMaterial(b);
  // Start left blending off with other factors, so the first material must switch both. The second
  // finds them in the cache and adds no call.
  EXPECT_EQ(gl.Matching("Enable(GL_BLEND)"), Calls{"Enable(GL_BLEND)"});
  EXPECT_EQ(gl.Matching("BlendFunc"), Calls{"BlendFunc(GL_ONE,GL_ONE)"});
  EXPECT_EQ(gl.Count("Disable(GL_BLEND)"), 0u);
  // Opaque again: blending goes off, the factors stay as they were.
  gl.Clear();
  GWFixedMaterial* opaque = held->Keep(new GWFixedMaterial());
  r->ApplyMaterial(opaque);
  EXPECT_EQ(gl.Matching("Disable(GL_BLEND)"), Calls{"Disable(GL_BLEND)"});
  EXPECT_EQ(gl.Count("BlendFunc"), 0u);
  EXPECT_EQ(r->CachedState().blendSource, static_cast<uint32_t>(GL_ONE));
}

TEST_F(Draw, MaterialFlagsSetDepthCullingOffsetAndTexture) {
  Start(1024, 600);
  GWFixedMaterial* m = held->Keep(new GWFixedMaterial());
  m->SetDiffuseColour(0.5f, 0.25f, 1.0f, 1.0f);
  m->materialFlags = GW_MATERIAL_NO_DEPTH_TEST | GW_MATERIAL_NO_DEPTH_WRITE | GW_MATERIAL_TWO_SIDED |
                     GW_MATERIAL_POLYGON_OFFSET;
  m->polygonOffsetFactor = -1.0f;
  m->polygonOffsetUnits = -2.0f;
  m->SetTexture(1, Texture(7));
  // The texture sits in layer 1 and not in layer 0, so it is bound just because currentLayer picks
  // that layer.
  m->currentLayer = 1;
  r->ApplyMaterial(m);
  // The whole log is compared, so both the order and the absence of calls count. No blend call
  // appears because the material is opaque and blending is already off, and no DepthFunc because
  // the depth test is being switched off.
  EXPECT_EQ(gl.calls, (Calls{"Color4f(0.5,0.25,1,1)", "Enable(GL_TEXTURE_2D)", "BindTexture(7)",
                             "TexParameteri(GL_TEXTURE_WRAP_S,GL_REPEAT)", "TexParameteri(GL_TEXTURE_WRAP_T,GL_REPEAT)",
                             "Enable(GL_POLYGON_OFFSET_FILL)", "PolygonOffset(-1,-2)", "DepthMask(0)",
                             "Disable(GL_DEPTH_TEST)", "Disable(GL_CULL_FACE)"}));
  // The plain material: the uncached steps are given again, the cached ones only as
  // they change.
  gl.Clear();
  GWFixedMaterial* plain = held->Keep(new GWFixedMaterial());
  r->ApplyMaterial(plain);
  // Without a texture, name 0 is bound and the wrap modes are still given. DepthFunc is repeated
  // with the value Start had set already, so it belongs to the steps that are not filtered here.
  EXPECT_EQ(gl.calls, (Calls{"Color4f(1,1,1,1)", "Disable(GL_TEXTURE_2D)", "BindTexture(0)",
                             "TexParameteri(GL_TEXTURE_WRAP_S,GL_REPEAT)", "TexParameteri(GL_TEXTURE_WRAP_T,GL_REPEAT)",
                             "Disable(GL_POLYGON_OFFSET_FILL)", "DepthMask(1)", "Enable(GL_DEPTH_TEST)",
                             "DepthFunc(GL_LEQUAL)", "Enable(GL_CULL_FACE)"}));
  gl.Clear();
  r->ApplyMaterial(plain);
  // Applying the same material a second time leaves texture and culling alone, since both are
  // compared with the cache first.
  EXPECT_EQ(gl.Count("BindTexture"), 0u);
  EXPECT_EQ(gl.Count("Enable(GL_CULL_FACE)"), 0u);

  // A material that is not a fixed material changes nothing.
  class OtherMaterial : public GWMaterial {
   public:
    OtherMaterial() : GWMaterial(GW_TYPE_SHADER_MATERIAL) {}
    bool IsTransparent() const override { return false; }
  };
  gl.Clear();
  OtherMaterial* other = held->Keep(new OtherMaterial());
  r->ApplyMaterial(other);
  r->ApplyMaterial(nullptr);
  EXPECT_EQ(gl.calls, Calls{});
}

TEST_F(Draw, DeletingATextureUnbindsAndGivesTheNameBack) {
  Start(1024, 600);
  GWTexture* t = Texture(12);
  r->BindTexture(t);
  gl.Clear();
  r->DeleteTexture(t);
  // The texture is unbound before its name is deleted, so the cache does not go on pointing at an
  // object whose GL name is gone. GL may hand the number out again, which is why glName returns to
  // 0 as well.
  EXPECT_EQ(gl.calls, (Calls{"Disable(GL_TEXTURE_2D)", "BindTexture(0)", "DeleteTextures(12)"}));
  EXPECT_EQ(t->glName, 0u);
  EXPECT_EQ(r->BoundTexture(), nullptr);
}

TEST_F(Draw, ClientArraysChangeOnlyWhatDiffers) {
  Start(1024, 600);
  r->SetClientArrays(GW_ARRAY_VERTEX | GW_ARRAY_NORMAL);
  // The new mask replaces the old one instead of adding to it. Vertex is in both and causes no
  // call, normal is missing and goes off, and colour and texture coordinates come on, in a fixed
  // order that does not depend on how the mask was written.
  r->SetClientArrays(GW_ARRAY_VERTEX | GW_ARRAY_TEXCOORD | GW_ARRAY_COLOUR);
  EXPECT_EQ(gl.calls, (Calls{"EnableClientState(GL_VERTEX_ARRAY)", "EnableClientState(GL_NORMAL_ARRAY)",
                             "DisableClientState(GL_NORMAL_ARRAY)", "EnableClientState(GL_COLOR_ARRAY)",
                             "EnableClientState(GL_TEXTURE_COORD_ARRAY)"}));
}

TEST_F(Draw, ThreeHundredSpritesOfOneTextureDrawAsTwoStrips) {
  Start(1024, 600);
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  std::vector<GWNode*> list;
  // The grid has 50 columns and 6 rows, reaching x 990 and y 110 in layout pixels, so all the
  // sprites lie inside the picture and culling cannot change the counts.
  for (int i = 0; i < 300; ++i) list.push_back(Sprite(10.0f + (i % 50) * 20.0f, 10.0f + (i / 50) * 20.0f, 8, 8, m));
  EXPECT_TRUE(r->Draw2DNodes(0, list.data(), static_cast<uint32_t>(list.size()), false));
  // A batch holds 256 quads: 6 x 256 - 1 = 1535 indices, and the remaining 44 give 6 x 44 - 1 =
  // 263. The forced break comes from the full buffer alone, so the texture stays bound across it.
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{1535, 263}));
  ASSERT_EQ(gl.draws.size(), 2u);
  EXPECT_EQ(gl.draws[0].mode, static_cast<GLenum>(GL_TRIANGLE_STRIP));
  // The texture is bound once.
  EXPECT_EQ(gl.Matching("BindTexture"), Calls{"BindTexture(3)"});
  // An empty list gives false, and the list pointer plays no part in that answer.
  EXPECT_FALSE(r->Draw2DNodes(0, list.data(), 0, false));
}

TEST_F(Draw, BatchesBreakOnTextureColourAndFlagsButNeverShareWithoutATexture) {
  Start(1024, 600);
  GWFixedMaterial* a = SpriteMaterial(Texture(3));
  GWFixedMaterial* b = SpriteMaterial(Texture(4));
  GWFixedMaterial* tinted = SpriteMaterial(Texture(3));
  tinted->SetDiffuseColour(1.0f, 0.0f, 0.0f, 1.0f);
  GWFixedMaterial* none = SpriteMaterial(nullptr);
  GWSprite2D* mirrored = Sprite(100, 100, 10, 10, a);
  mirrored->spriteFlags = GW_SPRITE_MIRRORED;
  GWNode* list[] = {Sprite(100, 100, 10, 10, a), Sprite(120, 100, 10, 10, a),  // one strip of 2
                    Sprite(140, 100, 10, 10, b),                                // another texture
                    Sprite(160, 100, 10, 10, tinted),                           // another colour
                    mirrored,                                                   // other flags
                    Sprite(180, 100, 10, 10, none), Sprite(200, 100, 10, 10, none)};
  r->Draw2DNodes(0, list, 7, false);
  // The two sprites of material a share 11 indices, and b, tinted and mirrored take 5 each. The
  // last two have the same material and flags, yet they stay apart because quads without a texture
  // are drawn one by one.
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{11, 5, 5, 5, 5, 5}));
}

TEST_F(Draw, SkippedSpritesAreNotDrawnAndDoNotBreakTheBatch) {
  Start(1024, 600);
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  GWFixedMaterial* transparent = SpriteMaterial(Texture(3));
  transparent->opacity.SetFloat(0, 0.0f);
  GWFixedMaterial* clear = SpriteMaterial(Texture(3));
  clear->SetDiffuseColour(1, 1, 1, 0);
  // Each case builds a sprite that fails for one reason. It is made through a function so that it
  // is created when the case runs, after the materials are ready.
  struct Case {
    const char* what;
    std::function<GWSprite2D*()> make;
    bool picking;
  } cases[] = {
      {"zero opacity", [&] { return Sprite(300, 300, 10, 10, transparent); }, false},
      // A drawing pass animates the material, which gives the alpha its opacity again;
      // a picking pass animates nothing.
      {"zero diffuse alpha",
       [&] {
         GWSprite2D* s = Sprite(300, 300, 10, 10, clear);
         // The sprite is made pickable and given a colour other than black, so that the clear
         // material remains as the one reason for skipping it.
         s->entityFlags |= GW_ENTITY_PICKABLE;
         s->pickColour[0] = 16;
         return s;
       },
       true},
      {"hidden",
       [&] {
         GWSprite2D* s = Sprite(300, 300, 10, 10, m);
         s->nodeFlags |= GW_NODE_HIDDEN;
         return s;
       },
       false},
      {"not drawn",
       [&] {
         GWSprite2D* s = Sprite(300, 300, 10, 10, m);
         s->spriteFlags |= GW_SPRITE_NOT_DRAWN;
         return s;
       },
       false},
      {"zero scale",
       [&] {
         GWSprite2D* s = Sprite(300, 300, 10, 10, m);
         // Element 10 is the z scale on the matrix diagonal. Zero there flattens the sprite to a
         // line in the x-z plane, so there is no area to draw.
         s->GetLocalMatrixForWrite().m[10] = 0.0f;
         return s;
       },
       false},
      {"not pickable while picking", [&] { return Sprite(300, 300, 10, 10, m); }, true},
  };
  for (const Case& c : cases) {
    GWSprite2D* first = Sprite(100, 100, 10, 10, m);
    GWSprite2D* last = Sprite(120, 100, 10, 10, m);
    if (c.picking) {
      for (GWSprite2D* s : {first, last}) {
        s->entityFlags |= GW_ENTITY_PICKABLE;
        s->pickColour[0] = 16;
      }
    }
    // The sprite under test stands between two good ones. If skipping it closed the batch, the
    // result would be 5 and 5 rather than 11, even though two of the cases use a material other
    // than m.
    GWNode* list[] = {first, c.make(), last};
    gl.Clear();
    // Picking is given to the renderer and to the pass alike, and it is taken back afterwards so
    // the next case starts as a normal drawing pass.
    r->SetPicking(c.picking);
    r->Draw2DNodes(0, list, 3, c.picking);
    r->SetPicking(false);
    // Picking draws each sprite alone; otherwise the two around the skipped one share.
    const std::vector<GLsizei> expected = c.picking ? std::vector<GLsizei>{5, 5} : std::vector<GLsizei>{11};
    EXPECT_EQ(DrawCounts(), expected) << c.what;
    // Drawn by itself, the same sprite must leave no draw at all. This rules out an empty batch
    // being sent when everything in a list is skipped.
    GWNode* alone[] = {list[1]};
    gl.Clear();
    r->Draw2DNodes(0, alone, 1, c.picking);
    EXPECT_EQ(gl.draws.size(), 0u) << c.what;
  }
}

TEST_F(Draw, PickingDrawsPickableSpritesFlatInTheirColours) {
  Start(1024, 600);
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  GWSprite2D* a = Sprite(100, 100, 10, 10, m);
  GWSprite2D* b = Sprite(120, 100, 10, 10, m);
  a->entityFlags |= GW_ENTITY_PICKABLE;
  b->entityFlags |= GW_ENTITY_PICKABLE;
  a->pickColour[0] = 16;
  b->pickColour[0] = 32;
  b->pickColour[2] = 1;
  GWNode* list[] = {a, b};
  r->SetPicking(true);
  r->Draw2DNodes(0, list, 2, true);
  r->SetPicking(false);
  // Each sprite is told apart by its exact colour, so texture and blending, which would change the
  // pixels, stay off and alpha is fixed at 255. Different colours also mean that the two cannot
  // share a strip.
  EXPECT_EQ(gl.Matching("Color4ub"), (Calls{"Color4ub(16,0,0,255)", "Color4ub(32,0,1,255)"}));
  EXPECT_EQ(gl.Count("BindTexture(3)"), 0u);
  EXPECT_EQ(gl.Count("Enable(GL_BLEND)"), 0u);
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{5, 5}));
}

TEST_F(Draw, QuadsInTheBarsAreKeptAndQuadsOutsideTheWindowCulled) {
  // 1280 x 1024: the picture is 750 pixels high, 137 pixels of bar above it (k = 8).
  Start(1280, 1024);
  GWFixedMaterial* m = SpriteMaterial(nullptr);
  struct Case {
    const char* what;
    float x, y;
    bool drawn;
  } cases[] = {
      {"inside the layout", 512, 300, true},
      {"in the top bar, above the layout", 512, -10, true},
      {"at the layout's top edge", 512, 1, true},
      {"above the window", 512, -200, false},
      {"below the window", 512, 800, false},
      {"right of the window", 1100, 300, false},
      {"left of the window", -20, 300, false},
  };
  // The window is 1.25 pixels per layout pixel, so the 137 pixel bar is 109.6 layout pixels high.
  // The window thus covers y from -109.6 to 709.6: -10 is seen, -200 and 800 are not. There are no
  // bars at the sides, so x ends at 0 and 1024, and a sprite at -20 reaches no further than -18.
  for (const Case& c : cases) {
    GWNode* list[] = {Sprite(c.x, c.y, 4, 4, m)};
    gl.Clear();
    r->Draw2DNodes(0, list, 1, false);
    EXPECT_EQ(gl.draws.size(), c.drawn ? 1u : 0u) << c.what;
  }
}

TEST_F(Draw, ClipToParentScissorsAtTheParentInWindowPixels) {
  Start(1920, 1080);  // 38.4 pixels of bar on the left, s = 1.8
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  GWSprite2D* panel = Sprite(512, 300, 200, 100, m);  // layout 412..612 x 250..350
  GWSprite2D* inside = Sprite(0, 0, 20, 20, m);
  inside->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  // From here on the child's position counts from the parent's centre, so (0, 0) puts it in the
  // middle of the panel.
  GWRef::AddChild(panel, inside);
  GWSprite2D* outside = Sprite(700, 300, 20, 20, m);
  GWNode* list[] = {panel, inside, outside};
  r->Draw2DNodes(0, list, 3, false);
  // The parent's rectangle in window pixels: x 412 x 1.8 + 38 = 779, bottom y 1080 - 350 x 1.8
  // = 450, 360 x 180. The batch before the change is drawn under no rectangle, the clipped
  // sprite alone under it, and the scissor goes off before the next one.
  const Calls expected = {"DrawElements(GL_TRIANGLE_STRIP,5,GL_UNSIGNED_SHORT)", "Enable(GL_SCISSOR_TEST)",
                          "Scissor(779,450,360,180)", "DrawElements(GL_TRIANGLE_STRIP,5,GL_UNSIGNED_SHORT)",
                          "Disable(GL_SCISSOR_TEST)", "DrawElements(GL_TRIANGLE_STRIP,5,GL_UNSIGNED_SHORT)"};
  Calls got;
  // Material calls are left out, but the order of the rest is kept. That order is the point: a
  // scissor change has to come after the pending batch is flushed, or sprites already queued would
  // be cut by the wrong rectangle.
  for (const std::string& c : gl.calls)
    if (c.rfind("DrawElements", 0) == 0 || c.find("SCISSOR") != std::string::npos || c.rfind("Scissor", 0) == 0)
      got.push_back(c);
  EXPECT_EQ(got, expected);
}

TEST_F(Draw, APassEndingClippedTurnsTheScissorOff) {
  Start(1024, 600);
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  GWSprite2D* panel = Sprite(512, 300, 200, 100, m);
  GWSprite2D* a = Sprite(0, 0, 20, 20, m);
  GWSprite2D* b = Sprite(30, 0, 20, 20, m);
  a->spriteFlags = b->spriteFlags = GW_SPRITE_CLIP_TO_PARENT;
  GWRef::AddChild(panel, a);
  GWRef::AddChild(panel, b);
  // The panel itself is not in the list. Its children still take their clip rectangle from it,
  // because it is found through the parent link and not through what was drawn before.
  GWNode* list[] = {a, b};
  r->Draw2DNodes(0, list, 2, false);
  // Two clipped children of one parent share the rectangle and the batch.
  EXPECT_EQ(gl.Count("Scissor("), 1u);
  EXPECT_EQ(DrawCounts(), (std::vector<GLsizei>{11}));
  // With no unclipped sprite after them to switch the scissor off, the end of the pass has to do
  // it, after the last batch. Otherwise the rectangle would cut whatever is drawn next, and clears
  // too.
  EXPECT_EQ(gl.calls.back(), "Disable(GL_SCISSOR_TEST)");
  EXPECT_EQ(r->ScissorTest(), 0);
}

TEST_F(Draw, MirroredSpriteKeepsItsCornersAndSwapsLeftAndRightTexture) {
  Start(1024, 600);
  GWFixedMaterial* m = SpriteMaterial(Texture(3));
  GWSprite2D* plain = Sprite(100, 100, 10, 20, m);
  GWSprite2D* mirrored = Sprite(100, 100, 10, 20, m);
  mirrored->spriteFlags = GW_SPRITE_MIRRORED;
  GWNode* list[] = {plain, mirrored};
  r->Draw2DNodes(0, list, 2, false);
  // The differing flags split the pair into two draws, which lets the vertices be compared one by
  // one. Each draw uses five indices but four vertices, as the last index is repeated.
  ASSERT_EQ(gl.draws.size(), 2u);
  const auto& p = gl.draws[0].vertices;
  const auto& q = gl.draws[1].vertices;
  ASSERT_EQ(p.size(), 4u);
  ASSERT_EQ(q.size(), 4u);
  // Strip order: corner 0 (least x and z), 1, 3, 2.
  const float expected[4][4] = {{950, -1100, 0, 0}, {1050, -1100, 1, 0}, {950, -900, 0, 1}, {1050, -900, 1, 1}};
  // The rows hold x, z, u and v. Mirroring turns u into 1 - u and leaves the positions alone, so
  // the triangles keep their winding; swapping the corners instead would turn the quad's back to
  // the viewer and culling would remove it.
  for (int v = 0; v < 4; ++v) {
    EXPECT_FLOAT_EQ(p[v].x, expected[v][0]) << v;
    EXPECT_FLOAT_EQ(p[v].z, expected[v][1]) << v;
    EXPECT_FLOAT_EQ(p[v].y, 1.0f) << v;
    EXPECT_FLOAT_EQ(p[v].u, expected[v][2]) << v;
    EXPECT_FLOAT_EQ(p[v].v, expected[v][3]) << v;
    EXPECT_FLOAT_EQ(q[v].x, p[v].x) << v;
    EXPECT_FLOAT_EQ(q[v].z, p[v].z) << v;
    EXPECT_FLOAT_EQ(q[v].u, 1.0f - p[v].u) << v;
    EXPECT_FLOAT_EQ(q[v].v, p[v].v) << v;
  }
}

namespace {
// Logs the section number it is given together with the section's first index, since chained
// sections share the number and can be told apart just by where their indices start.
class RecordingModifier : public GWVertexStreamModifier {
 public:
  explicit RecordingModifier(std::vector<std::string>* log) : log_(log) {}
  void Apply(GWTriangleMesh*, GWMeshSection* s, uint32_t i) override {
    log_->push_back("apply " + std::to_string(i) + " " + std::to_string(s->firstIndex));
  }
  void AfterDraw(GWTriangleMesh*, GWMeshSection* s, uint32_t i) override {
    log_->push_back("after " + std::to_string(i) + " " + std::to_string(s->firstIndex));
  }

 private:
  // Borrowed, not owned. The log is a local of the test and is gone before TearDown releases the
  // model, so it may be touched during a draw but not from a destructor.
  std::vector<std::string>* log_;
};
}  // namespace

TEST_F(Draw, ModelSectionsDrawWithTheirMaterialAndModifiers) {
  Start(1024, 600);
  GWTriangleModel* model = held->Keep(new GWTriangleModel());
  GWTriangleMesh* mesh = model->mesh;
  mesh->vertexBuffer.Allocate(8, 32);
  // Slot 0 holds the position at byte 0 and slot 3 the normal at byte 12, inside vertices of 32
  // bytes. These are what the VertexPointer and NormalPointer calls are checked against below.
  mesh->vertexBuffer.SetAttribute(0, 0, 3, GL_FLOAT);
  mesh->vertexBuffer.SetAttribute(3, 12, 3, GL_FLOAT);
  mesh->indexBuffer.Allocate(12);
  mesh->AllocSections(2);
  mesh->sections[1]->primitiveMode = GL_TRIANGLES;
  mesh->sections[1]->firstIndex = 0;
  mesh->sections[1]->indexCount = 6;
  GWMeshSection* chained = new GWMeshSection();
  chained->primitiveMode = GL_TRIANGLES;
  chained->firstIndex = 6;
  chained->indexCount = 6;
  // The chained part has no number of its own. Drawing section 1 walks the chain and uses material
  // entry 1 for both parts, indices 0..5 and then 6..11.
  mesh->sections[1]->next = chained;
  mesh->materialList->Resize(2);
  GWFixedMaterial* m = held->Keep(new GWFixedMaterial());
  m->SetDiffuseColour(0.5f, 0.5f, 0.5f, 1.0f);
  mesh->materialList->SetEntry(1, m);
  std::vector<std::string> log;
  RecordingModifier* modifier = new RecordingModifier(&log);
  mesh->SetStreamModifier(0, modifier);
  // The mesh keeps its own reference to the modifier, so the test gives up the one it got from new
  // and the modifier lives on for the draws below.
  GWRef::Release(modifier);

  // BeginModel puts the model's matrix on the stack and PopModelMatrix takes it off again, so the
  // calls come in pairs around the sections. The depth of 0 checks that the pair is balanced.
  r->BeginModel(model);
  r->DrawSection(model, 1, false);
  r->PopModelMatrix();
  EXPECT_EQ(model->drawFlags & GW_MODEL_DRAWN, GW_MODEL_DRAWN);
  EXPECT_EQ(r->ModelMatrixDepth(), 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"apply 1 0", "after 1 0", "apply 1 6", "after 1 6"}));
  EXPECT_EQ(gl.Matching("DrawElements"), (Calls{"DrawElements(GL_TRIANGLES,6,GL_UNSIGNED_SHORT)",
                                                "DrawElements(GL_TRIANGLES,6,GL_UNSIGNED_SHORT)"}));
  // Material and vertex pointers are set once for the whole chain, while the modifier runs before
  // and after each part.
  EXPECT_EQ(gl.Count("Color4f(0.5,0.5,0.5,1)"), 1u);
  EXPECT_EQ(gl.Matching("VertexPointer"), Calls{"VertexPointer(3,GL_FLOAT,32)"});
  EXPECT_EQ(gl.Matching("NormalPointer"), Calls{"NormalPointer(GL_FLOAT,32)"});

  // Picking: a model that is not pickable is not drawn; a pickable one flat, without
  // the after-draw step.
  gl.Clear();
  log.clear();
  // The drawn mark left by the first pass is wiped, so the check below can show that a model which
  // is not pickable does not get it.
  model->drawFlags = 0;
  r->SetPicking(true);
  r->BeginModel(model);
  r->DrawSection(model, 1, true);
  EXPECT_EQ(model->drawFlags, 0u);
  EXPECT_EQ(gl.Count("DrawElements"), 0u);
  model->entityFlags |= GW_ENTITY_PICKABLE;
  model->pickColour[1] = 9;
  r->BeginModel(model);
  r->DrawSection(model, 1, true);
  r->PopModelMatrix();
  r->SetPicking(false);
  EXPECT_EQ(gl.Matching("Color4ub"), Calls{"Color4ub(0,9,0,255)"});
  EXPECT_EQ(gl.Count("DrawElements"), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"apply 1 0", "apply 1 6"}));

  // A section past the end of the index buffer is not drawn.
  gl.Clear();
  // The part would now run from index 6 to 106 in a buffer of 12, so it is left out while the
  // first part of the chain is still drawn.
  chained->indexCount = 100;
  r->BeginModel(model);
  r->DrawSection(model, 1, false);
  r->PopModelMatrix();
  EXPECT_EQ(gl.Count("DrawElements"), 1u);
}

TEST_F(Draw, FreedBufferIsNotTakenForTheBoundOne) {
  Start(1024, 600);
  // This model is not given to the holder because the test has to free it in the middle.
  auto* first = new GWTriangleModel();
  first->mesh->vertexBuffer.Allocate(4, 16);
  first->mesh->vertexBuffer.SetAttribute(0, 0, 3, GL_FLOAT);
  r->BindVertexBuffer(&first->mesh->vertexBuffer);
  EXPECT_EQ(r->BoundVertexBuffer(), &first->mesh->vertexBuffer);
  GWRef::Release(first);
  // The binding is compared by address, and a later buffer may be allocated at the same one. If
  // the old pointer stayed in the cache, the new buffer would pass as already bound and its vertex
  // pointers would not be set.
  EXPECT_EQ(r->BoundVertexBuffer(), nullptr);
}

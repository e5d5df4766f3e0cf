// The kinds a loader makes for screens and scenes (materials, textures, the default
// parameter, cameras, sprites and text panels) and the chunks that configure them, each
// checked against the kind of its target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/framework/GWFile.h"
#include "engine/gfx/AssetChunkWriter.h"
#include "engine/gfx/AssetFileChunkFile.h"
#include "engine/gfx/AssetLoaderClass.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWParameter.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "tests/assets/AssetBytes.h"
#include "tests/support/AssetLoad.h"

using namespace GlimmerwickGfx;
using AssetTest::Bytes;

namespace {

constexpr auto& Load = TestSupport::LoadAssetBytes;

template <typename T>
T* Find(AssetLoaderClass& loader, uint32_t type, const char* name) {
  return dynamic_cast<T*>(loader.FindAsset(type, name));
}

const GWMatrix44 kIdentity;

// A 4007 and a 4003 for a node at the origin.
void WriteNodeObject(AssetChunkWriter& w, uint32_t type, uint32_t id, const char* name,
                     const char* parent = "NoName") {
  w.WriteObject(type, id, 0, name, parent);
  w.WriteNode(0, kIdentity, kIdentity);
}

}  // namespace

TEST(AssetKinds, TexturesAreReusedByName) {
  AssetLoaderClass loader;
  auto* rock = dynamic_cast<GWTexture*>(loader.CreateAsset("rock.png", GW_TYPE_TEXTURE, false, nullptr));
  ASSERT_NE(rock, nullptr);
  EXPECT_EQ(rock->fileName, "rock.png");
  EXPECT_EQ(loader.CreateAsset("rock.png", GW_TYPE_TEXTURE, false, nullptr), rock);
  EXPECT_EQ(loader.GetCount(GW_TYPE_TEXTURE), 1u);
  EXPECT_EQ(rock->referenceCount, 1);

  // The substring pass: a texture named rock finds rock_big, which is renamed rock.
  GWRef* big = loader.CreateAsset("rock_big", GW_TYPE_TEXTURE, false, nullptr);
  loader.CreateAsset("stone", GW_TYPE_TEXTURE, false, nullptr);
  GWRef* again = loader.CreateAsset("rock_b", GW_TYPE_TEXTURE, false, nullptr);
  EXPECT_EQ(again, big);
  EXPECT_STREQ(big->GetName(), "rock_b");
  EXPECT_EQ(loader.GetCount(GW_TYPE_TEXTURE), 3u);
}

TEST(AssetKinds, TheDefaultParameterIsSharedPinnedAndUnlisted) {
  GetAssetRegistry().count = 0;
  AssetLoaderClass loader;
  GWRef* first = loader.CreateAsset("fov", GW_TYPE_PARAMETER, false, nullptr);
  ASSERT_NE(dynamic_cast<GWParameter*>(first), nullptr);
  {
    AssetLoaderClass other;
    EXPECT_EQ(other.CreateAsset("opacity", GW_TYPE_PARAMETER, false, nullptr), first);
  }
  // The last name given, no loader owns it, no list holds it, no release deletes it.
  EXPECT_STREQ(first->GetName(), "opacity");
  EXPECT_EQ(first->owner, nullptr);
  EXPECT_EQ(loader.GetCount(GW_TYPE_PARAMETER), 0u);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY, "opacity"), nullptr);
  EXPECT_EQ(FindRegisteredAsset(&GetAssetRegistry(), "opacity"), nullptr);
  EXPECT_EQ(GetAssetRegistry().count, 0u);
  EXPECT_GT(GWRef::Release(first), 0);
  EXPECT_GT(GWRef::Release(first), 0);
  first->AddRef();
  EXPECT_EQ(first->referenceCount, 1);
}

TEST(AssetKinds, TextPanelsAreListedWithSpritesAndFoundAsPanels) {
  AssetLoaderClass loader;
  GWRef* sprite = loader.CreateAsset("title", GW_TYPE_SPRITE_2D, false, nullptr);
  const uint32_t sprites = loader.GetCount(GW_TYPE_SPRITE_2D);
  GWRef* panel = loader.CreateAsset("title", GW_TYPE_TEXT_PANEL_2D, false, nullptr);
  ASSERT_NE(dynamic_cast<GWTextPanel2D*>(panel), nullptr);
  EXPECT_EQ(loader.GetCount(GW_TYPE_TEXT_PANEL_2D), 0u);
  EXPECT_EQ(loader.GetCount(GW_TYPE_SPRITE_2D), sprites + 1);
  // A sprite of the same name comes first in the list, but is no panel.
  EXPECT_EQ(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "title"), panel);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_SPRITE_2D, "title"), sprite);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_TEXT_PANEL_2D, "titl"), nullptr);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_TEXT_PANEL_2D, panel->uniqueId), nullptr);
  EXPECT_EQ(loader.FindAssetById(GW_TYPE_SPRITE_2D, panel->uniqueId), panel);
  // A released panel leaves the sprites' list.
  EXPECT_EQ(GWRef::Release(panel), 0);
  EXPECT_EQ(loader.GetCount(GW_TYPE_SPRITE_2D), sprites);
}

TEST(AssetKinds, MaterialsAreFoundExactlyUnderAnyMaterial) {
  AssetLoaderClass loader;
  GWRef* material = loader.CreateAsset("button_mat", GW_TYPE_FIXED_MATERIAL, false, nullptr);
  ASSERT_NE(dynamic_cast<GWFixedMaterial*>(material), nullptr);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY_MATERIAL, "button_mat"), material);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_ANY_MATERIAL, "button"), nullptr);
  EXPECT_EQ(loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "button"), material);
  EXPECT_NE(dynamic_cast<GWCamera*>(loader.CreateAsset("cam", GW_TYPE_CAMERA, false, nullptr)), nullptr);
}

TEST(AssetSceneChunks, MaterialFlagsAndTextureLayers) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_FIXED_MATERIAL, 100, 0, "mat", "NoName");
  w.WriteMaterialFlags(0x1);
  w.WriteMaterialFlags(0x20);
  for (const char* t : {"a.png", "b.png", "c.png", "d.png", "e.png"}) {
    w.WriteObject(GW_TYPE_TEXTURE, 0, 0, t, "NoName");
    w.WriteTextureLayer();
  }
  // A layer chunk after a dummy (no texture) changes nothing.
  w.WriteObject(GW_TYPE_DUMMY, 101, 0, "not_a_texture", "NoName");
  w.WriteTextureLayer();
  const AssetParseStats stats = Load(loader, w.Bytes());
  auto* mat = Find<GWFixedMaterial>(loader, GW_TYPE_FIXED_MATERIAL, "mat");
  ASSERT_NE(mat, nullptr);
  EXPECT_EQ(mat->materialFlags, 0x21u);
  const char* expected[] = {"a.png", "b.png", "c.png", "d.png"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(mat->textures[i], nullptr);
    EXPECT_STREQ(mat->textures[i]->GetName(), expected[i]);
    EXPECT_EQ(mat->textures[i]->referenceCount, 2);  // the list's and the layer's
  }
  EXPECT_EQ(Find<GWTexture>(loader, GW_TYPE_TEXTURE, "e.png")->referenceCount, 1);
  EXPECT_EQ(stats.skipped, 2u);  // the fifth texture and the dummy's layer chunk

  // Without a material before it, a layer chunk has nothing to go to.
  AssetLoaderClass fresh;
  AssetChunkWriter alone;
  alone.WriteObject(GW_TYPE_TEXTURE, 0, 0, "lonely.png", "NoName");
  alone.WriteTextureLayer();
  EXPECT_EQ(Load(fresh, alone.Bytes()).skipped, 1u);
}

TEST(AssetSceneChunks, ParameterValuesReachTheirOwnersParameter) {
  AssetLoaderClass loader;
  Bytes file;
  AssetChunkWriter w;
  WriteNodeObject(w, GW_TYPE_CAMERA, 500, "cam");
  // The field of view as a float...
  w.WriteObject(GW_TYPE_PARAMETER, 501, 500, "fov", "cam");
  const float fov = 0.5f;
  w.WriteParameterFloats(5, &fov);
  // ...then under its other name as a single byte: the payload is 5 bytes.
  w.WriteObject(GW_TYPE_PARAMETER, 502, 500, "roll", "NoName");
  w.WriteParameterInt(24, 0xab);
  file.v = w.Bytes();
  // A parameter the owner does not have, and an owner id nobody has: both skipped without
  // reading the value, whose bytes here would not even parse.
  AssetChunkWriter rest;
  rest.WriteObject(GW_TYPE_PARAMETER, 503, 500, "zoom", "NoName");
  rest.WriteRawRecord(4014.0f, 1.0f, 1, {0xff});
  rest.WriteObject(GW_TYPE_PARAMETER, 504, 999, "fov", "NoName");
  rest.WriteRawRecord(4014.0f, 1.0f, 1, {0xff});
  file.v.insert(file.v.end(), rest.Bytes().begin(), rest.Bytes().end());
  const AssetParseStats stats = Load(loader, file.v);
  auto* cam = Find<GWCamera>(loader, GW_TYPE_CAMERA, "cam");
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fov.value.kind, 24u);
  EXPECT_EQ(cam->fov.value.words[0], 0xabu);
  EXPECT_EQ(stats.skipped, 2u);
  EXPECT_EQ(stats.damaged, 0u);
  // The parameter objects themselves join no tree.
  EXPECT_EQ(cam->firstChild, nullptr);
}

TEST(AssetSceneChunks, CamerasTakeTheirProjectionAndKeepAspect1_5) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  WriteNodeObject(w, GW_TYPE_CAMERA, 600, "persp");
  w.WriteCamera(0, 1.777f, 0.9f, 5.0f, 900.0f);
  WriteNodeObject(w, GW_TYPE_CAMERA, 601, "ortho");
  w.WriteCamera(1, 1.0f, 0.7f, 1.0f, 100.0f);
  WriteNodeObject(w, GW_TYPE_DUMMY, 602, "not_a_camera");
  w.WriteCamera(0, 1.0f, 0.7f, 1.0f, 100.0f);
  const AssetParseStats stats = Load(loader, w.Bytes());
  EXPECT_EQ(stats.skipped, 1u);
  auto* persp = Find<GWCamera>(loader, GW_TYPE_CAMERA, "persp");
  auto* ortho = Find<GWCamera>(loader, GW_TYPE_CAMERA, "ortho");
  ASSERT_NE(persp, nullptr);
  ASSERT_NE(ortho, nullptr);
  EXPECT_EQ(persp->aspect, 1.5f);
  EXPECT_EQ(persp->projectionType, GW_PROJECTION_PERSPECTIVE);
  EXPECT_FLOAT_EQ(persp->FieldOfView(), 0.9f);
  EXPECT_EQ(persp->fov.value.kind, 5u);
  EXPECT_EQ(persp->nearPlane, 5.0f);
  EXPECT_EQ(persp->farPlane, 900.0f);
  // The projection was rebuilt from the file's values.
  EXPECT_NEAR(persp->projection.m[5], 1.0f / std::tan(0.45f), 1e-4f);
  EXPECT_NEAR(persp->projection.m[0], persp->projection.m[5] / 1.5f, 1e-4f);
  EXPECT_EQ(ortho->projectionType, GW_PROJECTION_ORTHOGRAPHIC);
  EXPECT_EQ(ortho->aspect, 1.5f);
  EXPECT_NEAR(ortho->projection.m[10], 2.0f / (1.0f - 100.0f), 1e-6f);
}

TEST(AssetSceneChunks, SpritesAndTextPanels) {
  AssetLoaderClass loader;
  AssetChunkWriter w;
  w.WriteObject(GW_TYPE_FIXED_MATERIAL, 700, 0, "button_mat", "NoName");
  w.WriteObject(GW_TYPE_FIXED_MATERIAL, 701, 0, "label_mat", "NoName");
  WriteNodeObject(w, GW_TYPE_SPRITE_2D, 702, "button");
  const float offset[2] = {10, -20}, half[2] = {300, 120};
  const float uv[8] = {0, 0.5f, 1, 0.5f, 1, 1, 0, 1};
  w.WriteSprite(0x1234, offset, half, uv, "button_mat");
  WriteNodeObject(w, GW_TYPE_TEXT_PANEL_2D, 703, "label", "button");
  w.WriteSprite(0, offset, half, uv, "no_such_mat");
  const std::string labelMat = "label_mat";
  w.WriteTextPanel(2.0f, GW_PANEL_CENTRED, "", "note", "New game", &labelMat);
  WriteNodeObject(w, GW_TYPE_TEXT_PANEL_2D, 704, "old_label", "button");
  w.WriteTextPanel(1.0f, 0, "", "", "Version 1.0", nullptr);
  // A panel chunk after a sprite and a sprite chunk after a dummy are skipped.
  WriteNodeObject(w, GW_TYPE_SPRITE_2D, 705, "plain");
  w.WriteTextPanel(1.0f, 0, "", "", "lost", nullptr);
  WriteNodeObject(w, GW_TYPE_DUMMY, 706, "marker");
  w.WriteSprite(0, offset, half, uv, "button_mat");
  const AssetParseStats stats = Load(loader, w.Bytes());
  EXPECT_EQ(stats.skipped, 2u);
  EXPECT_EQ(stats.damaged, 0u);

  auto* button = Find<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->spriteFlags, 0x34);
  EXPECT_EQ(button->offsetX, 10.0f);
  EXPECT_EQ(button->offsetY, -20.0f);
  EXPECT_EQ(button->halfWidth, 300.0f);
  EXPECT_EQ(button->halfHeight, 120.0f);
  EXPECT_EQ(button->uv[0][1], 0.5f);
  EXPECT_EQ(button->uv[2][0], 1.0f);
  EXPECT_EQ(button->uv[3][1], 1.0f);
  EXPECT_EQ(button->material, loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "button_mat"));

  auto* label = Find<GWTextPanel2D>(loader, GW_TYPE_TEXT_PANEL_2D, "label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->parent, button);
  EXPECT_EQ(label->halfWidth, 300.0f);
  EXPECT_EQ(label->scale, 2.0f);
  EXPECT_EQ(label->panelFlags, GW_PANEL_CENTRED | GW_PANEL_LAYOUT);
  EXPECT_STREQ(label->ownText, "New game");
  EXPECT_STREQ(label->assetText, "note");
  EXPECT_EQ(label->textReference, nullptr);
  EXPECT_EQ(label->material, loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "label_mat"));

  // Version 1.0 has no material field: the panel keeps the one it was made with.
  auto* old = Find<GWTextPanel2D>(loader, GW_TYPE_TEXT_PANEL_2D, "old_label");
  ASSERT_NE(old, nullptr);
  EXPECT_STREQ(old->ownText, "Version 1.0");
  EXPECT_NE(old->material, loader.FindAsset(GW_TYPE_FIXED_MATERIAL, "label_mat"));
  EXPECT_EQ(Find<GWSprite2D>(loader, GW_TYPE_SPRITE_2D, "plain")->halfWidth, 0.0f);
}

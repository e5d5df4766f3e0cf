// The asset loader's factory rows: how each kind is made for a name.
#include "engine/gfx/AssetLoaderFactories.h"

#include <string>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWAnimationParam.h"
#include "engine/gfx/GWAnimationSet.h"
#include "engine/gfx/GWAnimationTRS.h"
#include "engine/gfx/GWAnimationUV.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCamera.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"
#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWFont.h"
#include "engine/gfx/GWParameter.h"
#include "engine/gfx/GWParticleSystem.h"
#include "engine/gfx/GWShaderMaterial.h"
#include "engine/gfx/GWSprite2D.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"
#include "engine/gfx/GWTriangleModel.h"

namespace GlimmerwickGfx {

namespace {

// A bone of a name the loader already has (or one that contains it) shares that bone's
// inverse bind matrix: the meshes of one rig are skinned against one bind pose.
GWEntity* CreateBone(AssetLoaderClass& loader, const char* name, bool&) {
  GWRef* found = loader.FindAsset(GW_TYPE_BONE, name);
  auto* bone = new GWBone();
  if (found) {
    const GWCloneOptions none;
    bone->CopyFrom(found, &none, &loader);
  }
  return bone;
}

GWEntity* CreateDummy(AssetLoaderClass&, const char*, bool&) { return new GWDummy(); }

GWEntity* CreateFixedMaterial(AssetLoaderClass&, const char*, bool&) { return new GWFixedMaterial(); }

GWEntity* CreateShaderMaterial(AssetLoaderClass&, const char*, bool&) { return new GWShaderMaterial(); }

// The one parameter every loader hands out for kind 4. It only carries the name of the
// parameter that the next value chunk sets, so it is pinned: no release can take its count
// to 0 (it is a static object and must never be deleted), and it has no owner to tell.
class GWDefaultParameter : public GWParameter {
 public:
  void AddRef() override {}
  uint16_t DecRef() override { return referenceCount; }
};

GWEntity* DefaultParameter(AssetLoaderClass&, const char*, bool& fresh) {
  static GWDefaultParameter parameter;
  fresh = false;
  return &parameter;
}

// A texture the loader has under the name (or one containing it) is handed out again;
// a new one is loaded from the "Textures" folder. One that does not load (a missing or
// damaged file, or no GL context to upload to) stays as an empty texture without a GL
// name: whatever it is on draws untextured, and the rest of the file still loads.
GWEntity* CreateTexture(AssetLoaderClass& loader, const char* name, bool& fresh) {
  if (auto* found = dynamic_cast<GWTexture*>(loader.FindAsset(GW_TYPE_TEXTURE, name))) {
    fresh = false;
    return found;
  }
  auto* texture = new GWTexture();
  texture->fileName = name;
  texture->Load(name, GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Textures"));
  return texture;
}

GWEntity* CreateModel(AssetLoaderClass&, const char*, bool&) { return new GWTriangleModel(); }

GWEntity* CreateCamera(AssetLoaderClass&, const char*, bool&) { return new GWCamera(); }

GWEntity* CreateParticleSystem(AssetLoaderClass&, const char*, bool&) { return new GWParticleSystem(); }

GWEntity* CreateTextPanel(AssetLoaderClass&, const char*, bool&) { return new GWTextPanel2D(); }

GWEntity* CreateSprite(AssetLoaderClass&, const char*, bool&) { return new GWSprite2D(); }

// A font for a file of that name; whoever asked for it loads it (LoadBMFont), so that its
// pages are made through this loader.
GWEntity* CreateFont(AssetLoaderClass&, const char* name, bool&) {
  constexpr size_t kFileNameLength = 63;
  auto* font = new GWFont();
  font->fileName = std::string(name).substr(0, kFileNameLength);
  return font;
}

GWEntity* CreateUVAnimation(AssetLoaderClass&, const char*, bool&) { return new GWAnimationUV(); }

GWEntity* CreateTRSAnimation(AssetLoaderClass&, const char*, bool&) { return new GWAnimationTRS(); }

GWEntity* CreateParamAnimation(AssetLoaderClass&, const char*, bool&) { return new GWAnimationParam(); }

GWEntity* CreateAnimationSet(AssetLoaderClass&, const char*, bool&) { return new GWAnimationSet(); }

const AssetKindRow kRows[] = {
    {GW_TYPE_FIXED_MATERIAL, {CreateFixedMaterial, GW_TYPE_FIXED_MATERIAL}},
    {GW_TYPE_SHADER_MATERIAL, {CreateShaderMaterial, GW_TYPE_SHADER_MATERIAL}},
    {GW_TYPE_PARAMETER, {DefaultParameter, GW_TYPE_PARAMETER}},
    {GW_TYPE_TEXTURE, {CreateTexture, GW_TYPE_TEXTURE}},
    {GW_TYPE_BONE, {CreateBone, GW_TYPE_BONE}},
    {GW_TYPE_DUMMY, {CreateDummy, GW_TYPE_DUMMY}},
    {GW_TYPE_TRIANGLE_MODEL, {CreateModel, GW_TYPE_TRIANGLE_MODEL}},
    {GW_TYPE_CAMERA, {CreateCamera, GW_TYPE_CAMERA}},
    // Text panels are listed with the sprites.
    {GW_TYPE_TEXT_PANEL_2D, {CreateTextPanel, GW_TYPE_SPRITE_2D}},
    {GW_TYPE_SPRITE_2D, {CreateSprite, GW_TYPE_SPRITE_2D}},
    {GW_TYPE_ANIMATION_UV, {CreateUVAnimation, GW_TYPE_ANIMATION_UV}},
    {GW_TYPE_ANIMATION_TRS, {CreateTRSAnimation, GW_TYPE_ANIMATION_TRS}},
    {GW_TYPE_ANIMATION_PARAM, {CreateParamAnimation, GW_TYPE_ANIMATION_PARAM}},
    {GW_TYPE_ANIMATION_SET, {CreateAnimationSet, GW_TYPE_ANIMATION_SET}},
    {GW_TYPE_PARTICLE_SYSTEM, {CreateParticleSystem, GW_TYPE_PARTICLE_SYSTEM}},
    {GW_TYPE_FONT, {CreateFont, GW_TYPE_FONT}},
};

}  // namespace

const AssetKindRow* BuiltInAssetKinds(uint32_t& count) {
  count = static_cast<uint32_t>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

}  // namespace GlimmerwickGfx

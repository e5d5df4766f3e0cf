// The asset loader's factory rows: how each kind is made for a name.
#include "engine/gfx/AssetLoaderFactories.h"

#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWCloneOptions.h"
#include "engine/gfx/GWDummy.h"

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

const AssetKindRow kRows[] = {
    {GW_TYPE_BONE, {CreateBone, GW_TYPE_BONE}},
    {GW_TYPE_DUMMY, {CreateDummy, GW_TYPE_DUMMY}},
};

}  // namespace

const AssetKindRow* BuiltInAssetKinds(uint32_t& count) {
  count = static_cast<uint32_t>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

}  // namespace GlimmerwickGfx

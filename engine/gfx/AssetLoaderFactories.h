// The kinds the asset loader makes: one row per engine type id. Each kind of engine object
// that asset files or game code create through a loader adds its row in
// AssetLoaderFactories.cpp, beside a small create function.
#pragma once

#include <cstdint>

#include "engine/gfx/AssetLoaderClass.h"

namespace GlimmerwickGfx {

struct AssetKindRow {
  uint32_t typeId;
  AssetFactoryRow row;
};

// The built-in rows, read once into the loader's factory table.
const AssetKindRow* BuiltInAssetKinds(uint32_t& count);

}  // namespace GlimmerwickGfx

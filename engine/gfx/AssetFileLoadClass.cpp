// The loader interface's own defaults: its name, and no lists to count or walk.
#include "engine/gfx/AssetFileLoadClass.h"

#include <cstring>

namespace GlimmerwickGfx {

AssetFileLoadClass::AssetFileLoadClass() {
  std::memset(name, 0, sizeof(name));
  std::strncpy(name, "DefaultAllocator", sizeof(name) - 1);
}

AssetFileLoadClass::~AssetFileLoadClass() = default;

uint32_t AssetFileLoadClass::GetCount(uint32_t) { return 0; }

GWRef* AssetFileLoadClass::GetAsset(uint32_t, uint32_t) { return nullptr; }

}  // namespace GlimmerwickGfx

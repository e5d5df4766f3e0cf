// The asset loader the GL text tests give their fonts: it makes page textures and loads
// them from the "Textures" mount with the texture loader, as the game's loader does.
#pragma once
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWRef.h"

namespace TextGLTest {

class PageLoader : public GlimmerwickGfx::AssetFileLoadClass {
 public:
  ~PageLoader() override;
  // Textures only.
  GlimmerwickGfx::GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName,
                                     GlimmerwickGfx::AssetRegistry* registry) override;
  bool RemoveAsset(GlimmerwickGfx::GWRef* object) override;
  GlimmerwickGfx::GWRef* FindAsset(uint32_t typeId, const char* name) override;
  GlimmerwickGfx::GWRef* FindAssetById(uint32_t typeId, uint32_t id) override;

  std::vector<GlimmerwickGfx::GWRef*> objects;
};

}  // namespace TextGLTest

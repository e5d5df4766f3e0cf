// A small asset loader for the text tests: makes textures (their names recorded, no
// picture loaded), fixed materials, sprites and text panels, owns them and forgets each
// one when its last reference goes.
#pragma once
#include <string>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWRef.h"

namespace TextTest {

class TextTestLoader : public GlimmerwickGfx::AssetFileLoadClass {
 public:
  ~TextTestLoader() override;
  GlimmerwickGfx::GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName,
                                     GlimmerwickGfx::AssetRegistry* registry) override;
  bool RemoveAsset(GlimmerwickGfx::GWRef* object) override;
  GlimmerwickGfx::GWRef* FindAsset(uint32_t typeId, const char* name) override;
  GlimmerwickGfx::GWRef* FindAssetById(uint32_t typeId, uint32_t id) override;

  // "<type id> <name>" of every CreateAsset call, in order.
  std::vector<std::string> created;
  std::vector<GlimmerwickGfx::GWRef*> objects;
  // GL names given to new textures, counting up from here.
  uint32_t nextTextureName = 100;
};

}  // namespace TextTest

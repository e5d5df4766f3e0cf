// The text tests' asset loader.
#include "tests/text/TextTestLoader.h"

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"

using namespace GlimmerwickGfx;

namespace TextTest {

// The request is recorded before the type is looked at, so created also lists those that return
// null; a null name is recorded as empty.
GWEntity* TextTestLoader::Make(const char* name, uint32_t typeId) {
  created.push_back(std::to_string(typeId) + " " + (name ? name : ""));
  switch (typeId) {
    case GW_TYPE_TEXTURE: {
      GWTexture* t = new GWTexture();
      t->fileName = name ? name : "";
      // With a fresh loader the first two textures get 100 and 101.
      t->glName = nextTextureName++;
      return t;
    }
    case GW_TYPE_FIXED_MATERIAL:
      return new GWFixedMaterial();
    case GW_TYPE_SPRITE_2D:
      return new GWSprite2D();
    case GW_TYPE_TEXT_PANEL_2D:
      return new GWTextPanel2D();
    default:
      return nullptr;
  }
}

}  // namespace TextTest

// The text tests' asset loader.
#include "tests/text/TextTestLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/GWFixedMaterial.h"
#include "engine/gfx/GWTextPanel2D.h"
#include "engine/gfx/GWTexture.h"

using namespace GlimmerwickGfx;

namespace TextTest {

TextTestLoader::~TextTestLoader() {
  // A snapshot, last first: a release may delete an object, which then leaves the list.
  const std::vector<GWRef*> snapshot = objects;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (std::find(objects.begin(), objects.end(), *it) == objects.end()) continue;
    GWRef* object = *it;
    if (GWRef::Release(object) > 0) {
      object->owner = nullptr;
      objects.erase(std::find(objects.begin(), objects.end(), object));
    }
  }
}

GWRef* TextTestLoader::CreateAsset(const char* name, uint32_t typeId, bool, AssetRegistry*) {
  created.push_back(std::to_string(typeId) + " " + (name ? name : ""));
  GWEntity* object = nullptr;
  switch (typeId) {
    case GW_TYPE_TEXTURE: {
      GWTexture* t = new GWTexture();
      t->fileName = name ? name : "";
      t->glName = nextTextureName++;
      object = t;
      break;
    }
    case GW_TYPE_FIXED_MATERIAL:
      object = new GWFixedMaterial();
      break;
    case GW_TYPE_SPRITE_2D:
      object = new GWSprite2D();
      break;
    case GW_TYPE_TEXT_PANEL_2D:
      object = new GWTextPanel2D();
      break;
    default:
      return nullptr;
  }
  object->name = name ? name : "";
  object->owner = this;
  objects.push_back(object);
  return object;
}

bool TextTestLoader::RemoveAsset(GWRef* object) {
  auto it = std::find(objects.begin(), objects.end(), object);
  if (it == objects.end()) return false;
  objects.erase(it);
  return true;
}

GWRef* TextTestLoader::FindAsset(uint32_t typeId, const char* name) {
  for (GWRef* o : objects)
    if (o->typeId == typeId && name && std::strcmp(o->GetName(), name) == 0) return o;
  return nullptr;
}

GWRef* TextTestLoader::FindAssetById(uint32_t typeId, uint32_t id) {
  for (GWRef* o : objects)
    if (o->typeId == typeId && o->uniqueId == id) return o;
  return nullptr;
}

}  // namespace TextTest

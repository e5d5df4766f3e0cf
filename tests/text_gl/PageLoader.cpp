// Page textures for the GL text tests.
#include "tests/text_gl/PageLoader.h"

#include <algorithm>
#include <cstring>

#include "engine/framework/GWFileSystem.h"
#include "engine/gfx/GWTexture.h"

using namespace GlimmerwickGfx;

namespace TextGLTest {

// Walks a copy from newest to oldest, since a release can shrink objects through RemoveAsset;
// entries already gone from objects are skipped without being touched.
PageLoader::~PageLoader() {
  const std::vector<GWRef*> snapshot = objects;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    if (std::find(objects.begin(), objects.end(), *it) == objects.end()) continue;
    GWRef* object = *it;
    // A count still above zero means another holder keeps the object, so its owner is cleared
    // before this loader goes.
    if (GWRef::Release(object) > 0) {
      object->owner = nullptr;
      objects.erase(std::find(objects.begin(), objects.end(), object));
    }
  }
}

GWRef* PageLoader::CreateAsset(const char* name, uint32_t typeId, bool, AssetRegistry*) {
  if (typeId != GW_TYPE_TEXTURE || !name) return nullptr;
  GWTexture* t = new GWTexture();
  t->name = name;
  t->owner = this;
  objects.push_back(t);
  // As the game's loader does: the texture loader over the "Textures" mount.
  t->Load(name, GlimmerwickFramework::GWFileSystem::Instance()->FindMountIndex("Textures"));
  return t;
}

// Only forgets the pointer; the reference count is left alone. An object not in the list gives
// false.
bool PageLoader::RemoveAsset(GWRef* object) {
  auto it = std::find(objects.begin(), objects.end(), object);
  if (it == objects.end()) return false;
  objects.erase(it);
  return true;
}

// The oldest match wins, and no reference is added for the caller. A null name matches nothing.
GWRef* PageLoader::FindAsset(uint32_t typeId, const char* name) {
  for (GWRef* o : objects)
    if (o->typeId == typeId && name && std::strcmp(o->GetName(), name) == 0) return o;
  return nullptr;
}

GWRef* PageLoader::FindAssetById(uint32_t, uint32_t) { return nullptr; }

}  // namespace TextGLTest

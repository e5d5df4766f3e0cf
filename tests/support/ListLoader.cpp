// The tests' list-based asset loader.
#include "tests/support/ListLoader.h"

#include <algorithm>
#include <cstring>

using namespace GlimmerwickGfx;

namespace TestSupport {

// Owns test assets through one vector that serves as both ownership list and lookup table.
// CreateAsset appends what Make returns, the find methods scan from the front so the oldest match
// wins, and RemoveAsset takes an object off without releasing it.
void ListLoader::ReleaseAll() {
  // A snapshot, last first: a release may delete an object, which then leaves the live
  // list through RemoveAsset.
  const std::vector<GWRef*> snapshot = objects;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    // Compared by address only, since an earlier release may already have deleted this object.
    if (std::find(objects.begin(), objects.end(), *it) == objects.end()) continue;
    GWRef* object = *it;
    // A count above 0 means someone else still holds the object, so it is unlisted here by hand.
    if (GWRef::Release(object) > 0) {
      object->owner = nullptr;
      objects.erase(std::find(objects.begin(), objects.end(), object));
    }
  }
}

GWRef* ListLoader::CreateAsset(const char* name, uint32_t typeId, bool, AssetRegistry* registry) {
  GWEntity* object = Make(name, typeId);
  if (!object) return nullptr;
  object->name = name ? name : "";
  object->owner = this;
  objects.push_back(object);
  // A full registry is skipped quietly; the object is still listed and returned.
  if (registry && registry->count < registry->capacity) registry->objects[registry->count++] = object;
  return object;
}

bool ListLoader::RemoveAsset(GWRef* object) {
  if (!object) return false;
  auto it = std::find(objects.begin(), objects.end(), object);
  if (it != objects.end()) objects.erase(it);
  return true;
}

GWRef* ListLoader::FindAsset(uint32_t typeId, const char* name) {
  if (!name) return nullptr;
  for (GWRef* object : objects) {
    const char* own = object->GetName();
    if ((typeId == GW_TYPE_ANY || object->typeId == typeId) && own && std::strcmp(own, name) == 0)
      return object;
  }
  return nullptr;
}

GWRef* ListLoader::FindAssetById(uint32_t typeId, uint32_t id) {
  for (GWRef* object : objects) {
    if ((typeId == GW_TYPE_ANY || object->typeId == typeId) && object->uniqueId == id) return object;
  }
  return nullptr;
}

}  // namespace TestSupport

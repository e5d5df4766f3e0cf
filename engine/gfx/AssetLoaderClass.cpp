// The asset loader's lists, lookups, release on destruction and the program-wide registry.
#include "engine/gfx/AssetLoaderClass.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/framework/GWRand.h"
#include "engine/gfx/AssetLoaderFactories.h"
#include "engine/gfx/GWEntity.h"
#include "engine/platform/GWMessageBox.h"

namespace GlimmerwickGfx {

namespace {
// One table serves every loader, so a row put in through SetFactory changes what all of them
// create. It is filled on first use, and a kind without a built-in row keeps a null create.
AssetFactoryRow* FactoryTable() {
  static AssetFactoryRow table[AssetLoaderClass::kListCount];
  static bool filled = false;
  if (!filled) {
    filled = true;
    uint32_t count = 0;
    const AssetKindRow* rows = BuiltInAssetKinds(count);
    for (uint32_t i = 0; i < count; ++i) {
      // Rows are placed by type id, so their order in the built-in array does not matter.
      if (rows[i].typeId < AssetLoaderClass::kListCount) table[rows[i].typeId] = rows[i].row;
    }
  }
  return table;
}

bool NameIs(const GWRef* object, const char* name) {
  const char* own = object->GetName();
  return own && std::strcmp(own, name) == 0;
}

bool NameContains(const GWRef* object, const char* name) {
  const char* own = object->GetName();
  return own && std::strstr(own, name) != nullptr;
}
}  // namespace

AssetRegistry& GetAssetRegistry() {
  static GWRef* entries[AssetLoaderClass::kRegistryCapacity];
  static AssetRegistry registry{entries, AssetLoaderClass::kRegistryCapacity, 0};
  return registry;
}

GWRef* FindRegisteredAsset(const AssetRegistry* registry, const char* name) {
  if (!registry || !registry->objects || !name) return nullptr;
  // Both bounds are tested because count is a public field. Of several objects with one name, the
  // earliest entry wins.
  for (uint32_t i = 0; i < registry->count && i < registry->capacity; ++i) {
    GWRef* object = registry->objects[i];
    if (object && NameIs(object, name)) return object;
  }
  return nullptr;
}

void UnregisterAsset(AssetRegistry* registry, const GWRef* object) {
  if (!registry || !registry->objects || !object) return;
  // Entries are compacted in place: kept never runs ahead of i, so no unread entry is overwritten.
  // Removing A from A B A C leaves B C and a count of 2; the slots beyond keep old pointers that
  // count hides.
  uint32_t kept = 0;
  const uint32_t count = std::min(registry->count, registry->capacity);
  for (uint32_t i = 0; i < count; ++i) {
    if (registry->objects[i] != object) registry->objects[kept++] = registry->objects[i];
  }
  registry->count = kept;
}

AssetFactoryRow AssetLoaderClass::GetFactory(uint32_t typeId) {
  return typeId < kListCount ? FactoryTable()[typeId] : AssetFactoryRow();
}

AssetFactoryRow AssetLoaderClass::SetFactory(uint32_t typeId, const AssetFactoryRow& row) {
  if (typeId >= kListCount) return AssetFactoryRow();
  const AssetFactoryRow old = FactoryTable()[typeId];
  FactoryTable()[typeId] = row;
  return old;
}

AssetLoaderClass::AssetLoaderClass() = default;

AssetLoaderClass::~AssetLoaderClass() {
  for (std::vector<GWRef*>& list : lists_) {
    // The entry leaves the list before its release: whatever the release sets off (an
    // object releasing others of this loader, which then leave their lists through
    // RemoveAsset) never meets an entry that is already gone.
    while (!list.empty()) {
      GWRef* object = list.back();
      list.pop_back();
      // Read before the release, which may delete the object; after it, the object may be touched
      // only if its count is still above 0.
      const bool ours = object->owner == this;
      if (GWRef::Release(object) > 0 && ours) {
        // Held elsewhere: it lives on without an owner, and out of the registry of names,
        // whose entries must not outlive the loader's knowledge of them.
        object->owner = nullptr;
        UnregisterAsset(&GetAssetRegistry(), object);
      }
    }
  }
}

GWRef* AssetLoaderClass::CreateAsset(const char* name, uint32_t typeId, bool uniqueName,
                                     AssetRegistry* registry) {
  const AssetFactoryRow row = GetFactory(typeId);
  // The row, not the type id, chooses the list, and SetFactory accepts any listIndex, so it is
  // checked before it is used as an index.
  if (!row.create || row.listIndex >= kListCount) {
    GlimmerwickPlatform::GWMessageBox("AssetLoaderClass,285", "", GlimmerwickPlatform::GWMessageIcon::None);
    return nullptr;
  }
  const std::string given = name ? name : "";
  bool fresh = true;
  GWEntity* object = row.create(*this, given.c_str(), fresh);
  if (!object) return nullptr;
  if (fresh) lists_[row.listIndex].push_back(object);
  std::string working = given;
  if (uniqueName) {
    // The low 32 bits of the address plus a random number from 0 to 32767, wrapping on overflow:
    // address 131072 and random 5 give "_131077". The longest suffix is 11 characters, which fits
    // the buffer with its zero.
    const auto address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object));
    const uint32_t n = static_cast<uint32_t>(GlimmerwickFramework::GWRand() & 0x7fff) + address;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%u", n);
    working += suffix;
  }
  // This runs for reused objects too: it is how the default parameter comes to carry the name last
  // asked for.
  object->name = working;
  // A shared object handed out again (a found texture, the default parameter) keeps the
  // owner it has: only its first loader lists it, and a second one would never be told
  // when it goes.
  if (fresh) object->owner = this;
  // An object no loader owns (the default parameter) only carries a name: a lookup of
  // parents or bones by name must never find it.
  if (!object->owner) return object;
  AssetRegistry* target = registry ? registry : &GetAssetRegistry();
  // When the registry is full the object is still created, listed and owned, but cannot be found
  // through the registry. A texture handed out again is appended again, so one object can have
  // several entries.
  if (target->objects && target->count < target->capacity) target->objects[target->count++] = object;
  return object;
}

bool AssetLoaderClass::RemoveAsset(GWRef* object) {
  if (!object) return false;
  // Done first, because the list search below can return early. A registry that a caller passed to
  // CreateAsset is not touched here.
  UnregisterAsset(&GetAssetRegistry(), object);
  auto removeFrom = [object](std::vector<GWRef*>& list) {
    auto it = std::find(list.begin(), list.end(), object);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  };
  // The object's own type is the quick guess. A text panel is listed with the sprites, so it is
  // missed here and found by the sweep over all lists.
  if (object->typeId < kListCount && removeFrom(lists_[object->typeId])) return true;
  for (std::vector<GWRef*>& list : lists_) {
    if (removeFrom(list)) break;
  }
  return true;
}

uint32_t AssetLoaderClass::GetCount(uint32_t typeId) {
  return typeId < kListCount ? static_cast<uint32_t>(lists_[typeId].size()) : 0;
}

// Removing an object moves the later ones down by one, so a walk that releases objects as it goes
// should run from the end.
GWRef* AssetLoaderClass::GetAsset(uint32_t typeId, uint32_t index) {
  if (typeId >= kListCount || index >= lists_[typeId].size()) return nullptr;
  return lists_[typeId][index];
}

GWRef* AssetLoaderClass::FindExact(uint32_t list, const char* name) const {
  for (GWRef* object : lists_[list]) {
    if (NameIs(object, name)) return object;
  }
  return nullptr;
}

GWRef* AssetLoaderClass::FindContaining(uint32_t list, const char* name) const {
  for (GWRef* object : lists_[list]) {
    if (NameContains(object, name)) return object;
  }
  return nullptr;
}

GWRef* AssetLoaderClass::FindIdIn(uint32_t list, uint32_t id) const {
  for (GWRef* object : lists_[list]) {
    if (object->uniqueId == id) return object;
  }
  return nullptr;
}

GWRef* AssetLoaderClass::FindAsset(uint32_t typeId, const char* name) {
  if (!name) return nullptr;
  GWRef* found = Find(typeId, name);
  // Lookups made while creating bones and textures pass through here too, so a first request for
  // one is recorded as a miss.
  if (!found && missLog) missLog->push_back({typeId, name});
  return found;
}

GWRef* AssetLoaderClass::Find(uint32_t typeId, const char* name) {
  auto firstExact = [&](std::initializer_list<uint32_t> lists) -> GWRef* {
    for (uint32_t list : lists) {
      if (GWRef* hit = FindExact(list, name)) return hit;
    }
    return nullptr;
  };
  // The group ids are also valid list indices, so they must be caught before the default case,
  // which would search only the list of that number.
  switch (typeId) {
    case GW_TYPE_ANY:
      for (uint32_t list = 0; list < kListCount; ++list) {
        if (GWRef* hit = FindExact(list, name)) return hit;
      }
      return nullptr;
    case GW_TYPE_ANY_MATERIAL:
      return firstExact({GW_TYPE_FIXED_MATERIAL, GW_TYPE_SHADER_MATERIAL});
    case GW_TYPE_ANY_KEYFRAME_ANIMATION:
      return firstExact({GW_TYPE_ANIMATION_UV, GW_TYPE_ANIMATION_TRS, GW_TYPE_ANIMATION_PARAM});
    case GW_TYPE_TEXT_PANEL_2D:
      // Panels share the sprites' list; a sprite of the name is not a panel.
      for (GWRef* object : lists_[GW_TYPE_SPRITE_2D]) {
        if (object->typeId == GW_TYPE_TEXT_PANEL_2D && NameIs(object, name)) return object;
      }
      return nullptr;
    default:
      if (typeId >= kListCount) return nullptr;
      // The whole list is tried for an exact name first: with "hero_arm" listed before "hero",
      // asking for "hero" gives "hero"; with "hero_arm" alone, it gives that.
      if (GWRef* hit = FindExact(typeId, name)) return hit;
      return FindContaining(typeId, name);
  }
}

GWRef* AssetLoaderClass::FindNamedAsset(uint32_t typeId, const char* name) {
  GWRef* found = FindAsset(typeId, name);
  // FindAsset prefers an exact name, so a hit that differs means no exact one exists and can be
  // dropped. Such a rejected hit is not added to missLog.
  return found && NameIs(found, name) ? found : nullptr;
}

GWRef* AssetLoaderClass::FindAssetById(uint32_t typeId, uint32_t id) {
  auto firstIn = [&](std::initializer_list<uint32_t> lists) -> GWRef* {
    for (uint32_t list : lists) {
      if (GWRef* hit = FindIdIn(list, id)) return hit;
    }
    return nullptr;
  };
  switch (typeId) {
    case GW_TYPE_ANY:
      for (uint32_t list = 0; list < kListCount; ++list) {
        if (GWRef* hit = FindIdIn(list, id)) return hit;
      }
      return nullptr;
    case GW_TYPE_ANY_MATERIAL:
      return firstIn({GW_TYPE_FIXED_MATERIAL, GW_TYPE_SHADER_MATERIAL});
    case GW_TYPE_ANY_KEYFRAME_ANIMATION:
      return firstIn({GW_TYPE_ANIMATION_UV, GW_TYPE_ANIMATION_TRS, GW_TYPE_ANIMATION_PARAM});
    default:
      // Ids have no fallback and misses are not logged. Text panels are found by id under the
      // sprite kind or GW_TYPE_ANY, since they sit in the sprites' list.
      return typeId < kListCount ? FindIdIn(typeId, id) : nullptr;
  }
}

}  // namespace GlimmerwickGfx

// A screen's registry and factory of engine objects: it creates objects by type id and
// name through a factory table (one row per kind, AssetLoaderFactories.cpp), keeps the
// creation reference of each in one list per type id, finds them by type and name or by
// id, forgets an object when its last reference goes, and drops its references when it is
// destroyed. Beside the loaders stands the program-wide registry of the objects created
// since the current asset file began, through which names inside a file (parents, bones)
// are resolved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWTypeId.h"

namespace GlimmerwickGfx {

class AssetLoaderClass;
class GWEntity;

// One kind the loader can make. create returns the object for a name, or none; it sets
// fresh to false when it hands out an object that exists already (a texture found by
// name, the shared default parameter), which is then neither listed again nor owned anew.
struct AssetFactoryRow {
  GWEntity* (*create)(AssetLoaderClass& loader, const char* name, bool& fresh) = nullptr;
  // The list a new object goes into (text panels share the sprites' list).
  uint32_t listIndex = 0;
};

class AssetLoaderClass : public AssetFileLoadClass {
 public:
  static constexpr uint32_t kListCount = GW_TYPE_COUNT;
  // Capacity of the program-wide registry.
  static constexpr uint32_t kRegistryCapacity = 256;

  AssetLoaderClass();
  // Lists 0 to 34, each from its last entry back: drops the loader's reference of every
  // object; those that reach 0 are deleted, those held elsewhere survive without an owner.
  ~AssetLoaderClass() override;

  // An object of the kind, named (with "_<number>" added when uniqueName is set) and
  // owned by this loader, listed, and appended to the registry given or else to the
  // program-wide one while it has room. An unsupported kind shows the box
  // "AssetLoaderClass,285" and gives none.
  GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName, AssetRegistry* registry) override;
  // Takes the object out of its list (of its own type, else the first list holding it)
  // and out of the program-wide registry. False only for no object.
  bool RemoveAsset(GWRef* object) override;
  uint32_t GetCount(uint32_t typeId) override;
  // Entry index of the list, or none past its end.
  GWRef* GetAsset(uint32_t typeId, uint32_t index) override;
  // 0: every list, exact names; 1: materials (2, 3) exact; 33: keyframe animations (19 to
  // 21) exact; 13: text panels only, exact; any other kind: its list, exact, then the first
  // whose name contains the text.
  GWRef* FindAsset(uint32_t typeId, const char* name) override;
  // The object of the kind (as FindAsset takes it) whose name is exactly the given one,
  // or none: never one whose name merely contains it.
  GWRef* FindNamedAsset(uint32_t typeId, const char* name);
  // The first object of the kind's lists (0: all, 1: 2 and 3, 33: 19 to 21, otherwise the
  // list of that id) whose unique id equals id.
  GWRef* FindAssetById(uint32_t typeId, uint32_t id) override;

  // A lookup by name that found nothing.
  struct Miss {
    uint32_t typeId;
    std::string name;
  };
  // When set, every FindAsset that finds nothing is added here: the data check learns so
  // which names a screen asks its files for in vain.
  std::vector<Miss>* missLog = nullptr;

  // The factory row of a kind (create none when the loader cannot make it).
  static AssetFactoryRow GetFactory(uint32_t typeId);
  // Puts in a row (create none takes the kind out); returns the row it replaced, so a test
  // can restore it.
  static AssetFactoryRow SetFactory(uint32_t typeId, const AssetFactoryRow& row);

 private:
  GWRef* Find(uint32_t typeId, const char* name);
  GWRef* FindExact(uint32_t list, const char* name) const;
  GWRef* FindContaining(uint32_t list, const char* name) const;
  GWRef* FindIdIn(uint32_t list, uint32_t id) const;

  std::vector<GWRef*> lists_[kListCount];
};

// The program-wide registry: plain pointers, no references. The asset-file loaders set its
// count to 0 before each file.
AssetRegistry& GetAssetRegistry();
// The first of the registry's entries whose name equals name exactly, or none.
GWRef* FindRegisteredAsset(const AssetRegistry* registry, const char* name);
// Takes every entry equal to the object out of the registry, keeping the others' order.
void UnregisterAsset(AssetRegistry* registry, const GWRef* object);

}  // namespace GlimmerwickGfx

// The abstract face of an asset loader: the registry and factory that creates engine
// objects by type id and name, owns them, and forgets each one when its last reference is
// released (GWRef::Release calls RemoveAsset just before the object is deleted). The asset
// chunk reader and the clone code (CopyFrom, CloneTemplateNode) see loaders only through it.
#pragma once

#include <cstdint>

namespace GlimmerwickGfx {

class GWRef;

// A registry record: a caller's array of plain object pointers (no references held), its
// capacity and how many entries are filled. CreateAsset appends to the one it is given.
struct AssetRegistry {
  GWRef** objects = nullptr;
  uint32_t capacity = 0;
  uint32_t count = 0;
};

class AssetFileLoadClass {
 public:
  AssetFileLoadClass();
  virtual ~AssetFileLoadClass();
  AssetFileLoadClass(const AssetFileLoadClass&) = delete;
  AssetFileLoadClass& operator=(const AssetFileLoadClass&) = delete;

  // A new object of that kind with the creation reference kept by the loader, named after
  // name (with a numeric suffix when uniqueName is set), owned by the loader; none for a
  // kind the loader cannot make. registry null means the default (program-wide) registry.
  virtual GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName, AssetRegistry* registry) = 0;
  // Forgets the object; called with its count already at 0, so it releases nothing.
  virtual bool RemoveAsset(GWRef* object) = 0;
  virtual uint32_t GetCount(uint32_t typeId);
  virtual GWRef* GetAsset(uint32_t typeId, uint32_t index);
  virtual GWRef* FindAsset(uint32_t typeId, const char* name) = 0;
  virtual GWRef* FindAssetById(uint32_t typeId, uint32_t id) = 0;

  // 47 characters and the terminating zero.
  char name[48];
};

}  // namespace GlimmerwickGfx

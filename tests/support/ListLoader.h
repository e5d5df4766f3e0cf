// The base of the tests' small asset loaders: every object made is owned by the loader and
// kept, with its creation reference, in one list; lookups walk that list; the loader's end
// releases the list as a real loader does, last first, and lets go of survivors. Each test
// loader says which kinds it makes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWEntity.h"

namespace TestSupport {

class ListLoader : public GlimmerwickGfx::AssetFileLoadClass {
 public:
  // Objects that survive (held elsewhere) lose their owner, so their last release never
  // reaches this loader.
  ~ListLoader() override { ReleaseAll(); }

  // Make's object, named, owned, listed and put in the registry when one is given.
  GlimmerwickGfx::GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName,
                                     GlimmerwickGfx::AssetRegistry* registry) override;
  // Takes the object off the list; true unless null.
  bool RemoveAsset(GlimmerwickGfx::GWRef* object) override;
  // The first of the kind (any kind for GW_TYPE_ANY) with exactly the name, or with the id.
  GlimmerwickGfx::GWRef* FindAsset(uint32_t typeId, const char* name) override;
  GlimmerwickGfx::GWRef* FindAssetById(uint32_t typeId, uint32_t id) override;

  std::vector<GlimmerwickGfx::GWRef*> objects;

 protected:
  // The loader's end. A loader that overrides RemoveAsset calls it from its own destructor,
  // where its override is still the one the releases reach.
  void ReleaseAll();
  // A new object of the kind for the name, or none for a kind this loader does not make.
  virtual GlimmerwickGfx::GWEntity* Make(const char* name, uint32_t typeId) = 0;
};

}  // namespace TestSupport

// A small asset loader for tests: makes dummies and bones that write their deletion into a
// shared event log, keeps the creation reference of each in one list, and logs RemoveAsset.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/AssetFileLoadClass.h"
#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWDummy.h"

namespace GfxTest {

// "remove <name>" and "delete <name>" lines, in the order they happened.
std::vector<std::string>& EventLog();

class ProbeDummy : public GlimmerwickGfx::GWDummy {
 public:
  ~ProbeDummy() override;
};

class ProbeBone : public GlimmerwickGfx::GWBone {
 public:
  ~ProbeBone() override;
};

class TestLoader : public GlimmerwickGfx::AssetFileLoadClass {
 public:
  // Releases the list references as a real loader does; objects that survive (held
  // elsewhere) are let go of their owner, so their last release never reaches this loader.
  ~TestLoader() override;

  // Dummies (7) and bones (6); none for any other kind.
  GlimmerwickGfx::GWRef* CreateAsset(const char* name, uint32_t typeId, bool uniqueName,
                                     GlimmerwickGfx::AssetRegistry* registry) override;
  bool RemoveAsset(GlimmerwickGfx::GWRef* object) override;
  GlimmerwickGfx::GWRef* FindAsset(uint32_t typeId, const char* name) override;
  GlimmerwickGfx::GWRef* FindAssetById(uint32_t typeId, uint32_t id) override;

  std::vector<GlimmerwickGfx::GWRef*> objects;
};

}  // namespace GfxTest

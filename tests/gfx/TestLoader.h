// A small asset loader for tests: makes dummies and bones that write their deletion into a
// shared event log, keeps the creation reference of each in one list, and logs RemoveAsset.
#pragma once

#include <string>
#include <vector>

#include "engine/gfx/GWBone.h"
#include "engine/gfx/GWDummy.h"
#include "tests/support/ListLoader.h"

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

class TestLoader : public TestSupport::ListLoader {
 public:
  ~TestLoader() override { ReleaseAll(); }
  // Logs "remove <name>", then takes the object off the list.
  bool RemoveAsset(GlimmerwickGfx::GWRef* object) override;

 protected:
  // Dummies (7) and bones (6); none for any other kind.
  GlimmerwickGfx::GWEntity* Make(const char* name, uint32_t typeId) override;
};

}  // namespace GfxTest

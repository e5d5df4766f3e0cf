// The tests' asset loader and the probe nodes that log their deletion.
#include "tests/gfx/TestLoader.h"

using namespace GlimmerwickGfx;

namespace GfxTest {

// Deletion and removal lines meet in one vector, built on the first call and shared by probes and
// loader. Nothing here empties it, so lines pile up across tests.
std::vector<std::string>& EventLog() {
  static std::vector<std::string> log;
  return log;
}

ProbeDummy::~ProbeDummy() { EventLog().push_back("delete " + name); }

ProbeBone::~ProbeBone() { EventLog().push_back("delete " + name); }

GWEntity* TestLoader::Make(const char*, uint32_t typeId) {
  if (typeId == GW_TYPE_DUMMY) return new ProbeDummy();
  if (typeId == GW_TYPE_BONE) return new ProbeBone();
  return nullptr;
}

bool TestLoader::RemoveAsset(GWRef* object) {
  if (!object) return false;
  const char* name = object->GetName();
  // Logged before the base call, so "remove x" comes ahead of a "delete x" which that call causes.
  EventLog().push_back(std::string("remove ") + (name ? name : ""));
  return ListLoader::RemoveAsset(object);
}

}  // namespace GfxTest

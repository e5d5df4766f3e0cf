// A small asset loader for the text tests: makes textures (their names recorded, no
// picture loaded, a made-up GL name), fixed materials, sprites and text panels.
#pragma once
#include <string>
#include <vector>

#include "tests/support/ListLoader.h"

namespace TextTest {

class TextTestLoader : public TestSupport::ListLoader {
 public:
  // "<type id> <name>" of every CreateAsset call, in order.
  std::vector<std::string> created;
  // GL names given to new textures, counting up from here.
  uint32_t nextTextureName = 100;

 protected:
  GlimmerwickGfx::GWEntity* Make(const char* name, uint32_t typeId) override;
};

}  // namespace TextTest

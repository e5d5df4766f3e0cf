// A named attachment point in a scene: asset files place effects, cameras and buttons under
// dummies. It adds nothing to a node.
#pragma once

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

class GWDummy : public GWNode {
 public:
  GWDummy();
  ~GWDummy() override;
};

}  // namespace GlimmerwickGfx

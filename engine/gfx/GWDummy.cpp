// Dummies: nodes of type id 7.
#include "engine/gfx/GWDummy.h"

namespace GlimmerwickGfx {

GWDummy::GWDummy() : GWNode(GW_TYPE_DUMMY) {}

GWDummy::~GWDummy() = default;

}  // namespace GlimmerwickGfx

// Makes one button, icon or panel per placeholder from one template: the screens' Load
// operations clone a template node at each placement node.
#pragma once

#include "engine/gfx/GWNode.h"

namespace GlimmerwickGfx {

// A copy of template T (children included, T's name) created through loader L, hidden and
// dirty, at P's world x and z with T's world y, pickable with T's pick colour; its sizes
// come from P when both are sprites or text panels. It stays hidden until the caller shows
// it (ClearFlagsRecursive with GW_NODE_HIDDEN). None when an argument is missing or the
// loader cannot create T's kind.
GWNode* CloneTemplateNode(GWNode* templateNode, GWNode* placement, AssetFileLoadClass* loader);

}  // namespace GlimmerwickGfx

// Node visibility for the screens.
#include "game/frontend/ScreenNodes.h"

#include "engine/gfx/GWNode.h"

namespace Vulmoth {

// Flips the hidden flag on the node itself, then on the tree from its first child down; starting
// the recursion there leaves the node's siblings alone.
void ShowWithChildren(GlimmerwickGfx::GWNode* node, bool shown) {
  using GlimmerwickGfx::GWNode;
  if (!node) return;
  if (shown) {
    node->nodeFlags &= ~GlimmerwickGfx::GW_NODE_HIDDEN;
    GWNode::ClearFlagsRecursive(node->firstChild, GlimmerwickGfx::GW_NODE_HIDDEN);
  } else {
    node->nodeFlags |= GlimmerwickGfx::GW_NODE_HIDDEN;
    GWNode::SetFlagsRecursive(node->firstChild, GlimmerwickGfx::GW_NODE_HIDDEN);
  }
}

}  // namespace Vulmoth

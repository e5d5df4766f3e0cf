// Showing and hiding a screen's node with what it carries (an icon under a button), but
// not the nodes beside it.
#pragma once

namespace GlimmerwickGfx {
class GWNode;
}

namespace Vulmoth {

// Clears or sets the hidden flag of the node and of every node below it; nothing for none.
void ShowWithChildren(GlimmerwickGfx::GWNode* node, bool shown);

}  // namespace Vulmoth

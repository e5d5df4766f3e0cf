// Text panels: the data the 2D pass reads. Laying text out and drawing its glyphs is the
// font code's; until it is there a panel draws nothing.
#include "engine/gfx/GWTextPanel2D.h"

namespace GlimmerwickGfx {

GWTextPanel2D::GWTextPanel2D() : GWSprite2D(GW_TYPE_TEXT_PANEL_2D) {}

GWTextPanel2D::~GWTextPanel2D() {
  delete[] ownText;
  delete[] assetText;
}

void GWTextPanel2D::Render(bool) {}

}  // namespace GlimmerwickGfx

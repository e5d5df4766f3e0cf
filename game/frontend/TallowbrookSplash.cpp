// Until the splash screen's own scene exists it shows its clear colour under the
// cursor.
#include "game/frontend/TallowbrookSplash.h"

#include "engine/gfx/GWSprite2D.h"
#include "game/shell/VulmothApp.h"

namespace Vulmoth {

TallowbrookSplash::TallowbrookSplash() : GWGameSection("FE_TALLOW_SPLASH", 8) {
  clearColour[0] = 0.05f;
  clearColour[1] = 0.05f;
  clearColour[2] = 0.06f;
  clearColour[3] = 1.0f;
}

void TallowbrookSplash::Begin(uint32_t startTime) {
  GWGameSection::Begin(startTime);
  if (VulmothApp* app = App())
    if (app->cursor) app->cursor->nodeFlags &= ~GlimmerwickGfx::GW_NODE_HIDDEN;
}

bool TallowbrookSplash::Update() { return false; }

void TallowbrookSplash::Render() {}

}  // namespace Vulmoth

// Until the splash screen's own scene exists it shows its clear colour under the
// cursor.
#include "game/frontend/TallowbrookSplash.h"

namespace Vulmoth {

TallowbrookSplash::TallowbrookSplash() : GWGameSection("FE_TALLOW_SPLASH", 8) {
  clearColour[0] = 0.05f;
  clearColour[1] = 0.05f;
  clearColour[2] = 0.06f;
  clearColour[3] = 1.0f;
}

bool TallowbrookSplash::Update() { return false; }

void TallowbrookSplash::Render() {}

}  // namespace Vulmoth

// The turn the battle's view made in the last camera update, for what must turn with it
// (the camera bounds, screen-relative directions). One matrix for the whole program.
#pragma once
#include "engine/gfx/GWMatrix44.h"

namespace Vulmoth {

// The rotation about Z by the negative of the last frame's change of the shown orbit
// angle; the identity when the orbit did not move, and at program start.
extern GlimmerwickGfx::GWMatrix44 LevelViewMatrix;
void InitLevelViewMatrix();

}  // namespace Vulmoth

// The random helpers of the particle operations, all drawing from the program's one
// generator (GWRand): r below is a fresh draw scaled to [0, 1] at each use, so the order of
// the draws is part of each helper. Also the step snapping of emission windows.
#pragma once
#include <cstdint>

#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

constexpr float kGWParticlePi = 3.1415927f;

// A fresh draw in [0, 1].
float RandomUnit();
// min + (max - min) x r.
float RandomRange(float minimum, float maximum);
// A point of the unit sphere: z = 2r - 1 first, then the angle 2 pi r' - pi.
GWVector3 RandomUnitVector();
// The angle (2r - 1) x 2 pi first, then z = 2r' - 1.
GWVector3 RandomDirection();
// A point of the cylinder of that radius about Z, z from -1 to 1: z first, then the angle.
GWVector3 RandomOnCylinder(float radius);
// A direction of the length of axis within angle of it. A zero axis or an angle not above 0
// gives the axis itself.
GWVector3 RandomConeDirection(const GWVector3& axis, float angle);
// The multiple of step nearest to value, halves away from zero. A step of 0 or less
// snaps nothing.
int32_t SnapToStep(int32_t value, int32_t step);
// a + t (b - a).
GWVector3 LerpVector3(const GWVector3& a, const GWVector3& b, float t);

// A float truncated toward zero to a 32-bit integer; NaN gives 0 and values beyond the
// range give its ends (a plain conversion would be undefined there).
int32_t TruncToInt(float value);
// The low byte of the truncated value, as a colour or alpha byte is stored.
uint8_t TruncToByte(float value);

}  // namespace GlimmerwickGfx

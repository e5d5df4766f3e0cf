// Random particle helpers and snapping.
#include "engine/gfx/GWParticleRandom.h"

#include <cmath>

#include "engine/framework/GWRand.h"

namespace GlimmerwickGfx {

namespace {
// A bad axis (infinite components) can make every projection NaN; a few draws are plenty
// for any real one.
constexpr int kConeTries = 32;
}  // namespace

float RandomUnit() {
  return static_cast<float>(GlimmerwickFramework::GWRand()) *
         (1.0f / static_cast<float>(GlimmerwickFramework::GW_RAND_MAX));
}

float RandomRange(float minimum, float maximum) { return minimum + (maximum - minimum) * RandomUnit(); }

// Height and angle are each drawn evenly, which spreads the points evenly over the sphere, because
// equal slices of height have equal area.
GWVector3 RandomUnitVector() {
  const float z = 2.0f * RandomUnit() - 1.0f;
  const float a = 2.0f * kGWParticlePi * RandomUnit() - kGWParticlePi;
  const float s = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return GWVector3(std::cos(a) * s, std::sin(a) * s, z);
}

GWVector3 RandomDirection() {
  const float a = (2.0f * RandomUnit() - 1.0f) * 2.0f * kGWParticlePi;
  const float z = 2.0f * RandomUnit() - 1.0f;
  const float s = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
  return GWVector3(std::cos(a) * s, std::sin(a) * s, z);
}

GWVector3 RandomOnCylinder(float radius) {
  const float z = 2.0f * RandomUnit() - 1.0f;
  const float a = 2.0f * kGWParticlePi * RandomUnit() - kGWParticlePi;
  return GWVector3(radius * std::cos(a), radius * std::sin(a), z);
}

GWVector3 RandomConeDirection(const GWVector3& axis, float angle) {
  const float lengthSquared = GWVector3::Dot(axis, axis);
  // Written as negated tests so that a NaN length or angle also returns the axis.
  if (!(lengthSquared > 0.0f) || !(angle > 0.0f)) return axis;
  GWVector3 q;
  float qSquared = 0.0f;
  for (int tries = 0; tries < kConeTries && !(qSquared > 0.0f); ++tries) {
    const GWVector3 v = RandomDirection();
    // Subtracting k times the axis leaves the part of v perpendicular to it: axis (0, 0, 2) and v
    // (0.6, 0, 0.8) give k = 0.4 and q = (0.6, 0, 0).
    const float k = GWVector3::Dot(v, axis) / lengthSquared;
    q = GWVector3(v.x - k * axis.x, v.y - k * axis.y, v.z - k * axis.z);
    qSquared = GWVector3::Dot(q, q);
  }
  if (!(qSquared > 0.0f)) return axis;
  // Giving n the length of axis makes the cosine and sine blend below keep that length.
  const float scale = std::sqrt(lengthSquared) / std::sqrt(qSquared);
  const GWVector3 n(q.x * scale, q.y * scale, q.z * scale);
  const float c = std::cos((2.0f * RandomUnit() - 1.0f) * angle);
  // The root drops the sign of the drawn angle, so the tilt is towards n, whose own direction is
  // random around the axis.
  const float s = std::sqrt(std::fmax(0.0f, 1.0f - c * c));
  return GWVector3(axis.x * c + n.x * s, axis.y * c + n.y * s, axis.z * c + n.z * s);
}

int32_t SnapToStep(int32_t value, int32_t step) {
  if (step <= 0) return value;
  // 64 bits, since doubling the remainder or rounding up can pass the 32-bit range.
  const int64_t v = value, p = step;
  int64_t q = v / p;
  const int64_t rest = v % p;
  // For -480 and step 320, q is -1 and rest -160; the half counts, so q becomes -2 and the result
  // -640.
  if (2 * (rest < 0 ? -rest : rest) >= p) q += v < 0 ? -1 : 1;
  const int64_t snapped = q * p;
  // Falls back to the last multiple that fits: INT32_MAX with step 1000 gives 2147483000.
  if (snapped > INT32_MAX) return INT32_MAX - (INT32_MAX % step);
  if (snapped < INT32_MIN) return INT32_MIN + (-(INT32_MIN % step));
  return static_cast<int32_t>(snapped);
}

GWVector3 LerpVector3(const GWVector3& a, const GWVector3& b, float t) {
  return GWVector3(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
}

int32_t TruncToInt(float value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2147483648 as a float, hence >=.
  if (value >= 2147483647.0f) return INT32_MAX;
  if (value <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Out-of-range values wrap, not clamp: 300.7 gives 44 and -1 gives 255.
uint8_t TruncToByte(float value) {
  return static_cast<uint8_t>(static_cast<uint32_t>(TruncToInt(value)) & 0xff);
}

}  // namespace GlimmerwickGfx

// 3-vector arithmetic, all in 32-bit floats.
#include "engine/gfx/GWVector3.h"

#include <cmath>

namespace GlimmerwickGfx {

// Adding a vector to itself is fine: each component is read before it is written, so v += v
// doubles v.
GWVector3& GWVector3::operator+=(const GWVector3& w) {
  x += w.x;
  y += w.y;
  z += w.z;
  return *this;
}

GWVector3& GWVector3::operator-=(const GWVector3& w) {
  x -= w.x;
  y -= w.y;
  z -= w.z;
  return *this;
}

// s comes by value, so v /= v.x divides all three components by the old x.
GWVector3& GWVector3::operator/=(float s) {
  x /= s;
  y /= s;
  z /= s;
  return *this;
}

void GWVector3::Normalised(GWVector3& dst, const GWVector3& src) {
  // Taken before the first write, so dst may be src itself.
  const float inv = 1.0f / std::sqrt(src.x * src.x + src.y * src.y + src.z * src.z);
  dst.x = src.x * inv;
  dst.y = src.y * inv;
  dst.z = src.z * inv;
}

// Divides three times where Normalised multiplies by a reciprocal, so the last bits can differ.
// (3, 4, 0) becomes (0.6, 0.8, 0) and gives 5.
float GWVector3::Normalise() {
  const float length = std::sqrt(x * x + y * y + z * z);
  *this /= length;
  return length;
}

float GWVector3::Dot(const GWVector3& a, const GWVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

GWVector3 GWVector3::Cross(const GWVector3& a, const GWVector3& b) {
  return GWVector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

GWVector3 operator+(GWVector3 a, const GWVector3& b) { return a += b; }
GWVector3 operator-(GWVector3 a, const GWVector3& b) { return a -= b; }

}  // namespace GlimmerwickGfx

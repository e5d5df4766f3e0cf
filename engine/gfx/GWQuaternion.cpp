// Quaternion interpolation, in single precision throughout.
#include "engine/gfx/GWQuaternion.h"

#include <cmath>

namespace GlimmerwickGfx {

GWQuaternion Slerp(const GWQuaternion& from, const GWQuaternion& b, float t) {
  GWQuaternion a = from;
  float c = GWQuaternion::Dot(a, b);
  if (c < 0.0f) {
    c = -c;
    a = GWQuaternion(-a.x, -a.y, -a.z, -a.w);
  }
  float sa, sb;
  // Near 1 the sine used as divisor approaches 0, and rounding could lift c above 1, where acos
  // gives NaN. The linear weights avoid both; at 0.999 theta is only about 0.045 radians.
  if (c >= 0.999f) {
    sa = 1.0f - t;
    sb = t;
  } else {
    const float theta = std::acos(c);
    const float s = std::sin(theta);
    sa = std::sin((1.0f - t) * theta) / s;
    sb = std::sin(t * theta) / s;
  }
  return GWQuaternion(sa * a.x + sb * b.x, sa * a.y + sb * b.y, sa * a.z + sb * b.z, sa * a.w + sb * b.w);
}

}  // namespace GlimmerwickGfx

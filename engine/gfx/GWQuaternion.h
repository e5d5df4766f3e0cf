// A rotation as a quaternion (x, y, z, w) of 32-bit floats: keyframe animation keeps its
// rotations this way, and matrices carry the result (GWMatrix44::SetRotation).
// Slerp blends two of them.
#pragma once

namespace GlimmerwickGfx {

struct GWQuaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  GWQuaternion() = default;
  GWQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static float Dot(const GWQuaternion& a, const GWQuaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
};

// Spherical interpolation from a (t = 0) to b (t = 1) along the short arc: a is negated
// first when the two point into opposite half-spaces. Nearly equal rotations (cosine at
// or above 0.999) are blended linearly. The result is not normalised.
GWQuaternion Slerp(const GWQuaternion& a, const GWQuaternion& b, float t);

}  // namespace GlimmerwickGfx

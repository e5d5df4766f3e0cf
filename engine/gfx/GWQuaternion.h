// A rotation as a quaternion (x, y, z, w) of 32-bit floats: keyframe animation keeps its
// rotations this way, and matrices carry the result (GWMatrix44::SetRotation).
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

}  // namespace GlimmerwickGfx

// The engine's 3-vector of 32-bit floats. The world is Z-up: ground positions vary in x and y.
#pragma once

namespace GlimmerwickGfx {

struct GWVector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  GWVector3() = default;
  GWVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  GWVector3& operator+=(const GWVector3& w);
  GWVector3& operator-=(const GWVector3& w);
  GWVector3& operator/=(float s);

  // dst := src x (1 / |src|): one reciprocal, three products. The zero vector gives
  // infinities or NaNs; callers pass directions between distinct points.
  static void Normalised(GWVector3& dst, const GWVector3& src);
  // Divides the vector by its length in place and returns the length it had.
  float Normalise();

  static float Dot(const GWVector3& a, const GWVector3& b);
  static GWVector3 Cross(const GWVector3& a, const GWVector3& b);
};

GWVector3 operator+(GWVector3 a, const GWVector3& b);
GWVector3 operator-(GWVector3 a, const GWVector3& b);

}  // namespace GlimmerwickGfx

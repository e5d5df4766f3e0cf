// The engine's 4x4 matrix of 32-bit floats, stored row by row: m[4r + c] is row r, column c.
// Vectors are rows multiplied on the LEFT, (x, y, z, w) x M, so a transform's translation
// sits in the fourth row (m[12], m[13], m[14]) and "first A, then B" is A x B: a node's
// world matrix is its local matrix x its parent's world matrix. Nodes look along -Z (the
// third row negated), with X to their right and Y up.
#pragma once

#include "engine/gfx/GWQuaternion.h"
#include "engine/gfx/GWVector3.h"

namespace GlimmerwickGfx {

struct GWMatrix44 {
  float m[16];

  // A new matrix is the identity.
  GWMatrix44();

  void SetIdentity();
  static void Copy(GWMatrix44& dst, const GWMatrix44& src);

  // out := v x M for a 4-component row vector. out must not alias v.
  static void TransformVector4(float out[4], const float v[4], const GWMatrix44& M);

  // The matrix that applies B first and then A: row r of the result is row r of B
  // transformed by A, which is B x A in the row-vector convention. So
  // parentWorld * local is the child's world matrix.
  GWMatrix44 operator*(const GWMatrix44& B) const;

  // Rotation about Z by an angle in radians: a positive angle turns +X towards +Y.
  void SetRotationZ(float angle);
  // The unit-quaternion rotation for row vectors in the upper 3x3, no translation.
  void SetRotation(const GWQuaternion& q);
  // Diagonal (s.x, s.y, s.z, 1), all else 0.
  void SetScale(const GWVector3& s);
  // out := M x diag(s.x, s.y, s.z, 1): columns 0 to 2 of every row, the translation row
  // included, multiplied by s.x, s.y and s.z. out may be M.
  static void PostScale(GWMatrix44& out, const GWMatrix44& M, const GWVector3& s);

  // The full inverse by cofactors and one reciprocal of the determinant. A singular
  // matrix gives infinities or NaNs; callers pass camera and bone transforms. out may be M.
  static void Inverse(GWMatrix44& out, const GWMatrix44& M);
  static GWMatrix44 Inverse(const GWMatrix44& M);

  // Writes a row-major 3x3 into rows 0 to 2, columns 0 to 2; the rest stays.
  void SetUpper3x3(const float R[9]);

  GWVector3 GetTranslation() const { return GWVector3(m[12], m[13], m[14]); }
  void SetTranslation(const GWVector3& t) {
    m[12] = t.x;
    m[13] = t.y;
    m[14] = t.z;
  }
};

// out := (p.x, p.y, p.z, 1) x M, all four components; w is written, not divided out (a
// projection's caller divides).
void TransformPoint(float out[4], const GWVector3& p, const GWMatrix44& M);

}  // namespace GlimmerwickGfx

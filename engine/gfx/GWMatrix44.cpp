// 4x4 matrix operations in the row-vector convention, all in 32-bit floats.
#include "engine/gfx/GWMatrix44.h"

#include <cmath>
#include <cstring>

namespace GlimmerwickGfx {

// Builds, multiplies and inverts 4x4 matrices for row vectors. SetIdentity, SetRotationZ,
// SetRotation and SetScale rewrite all sixteen elements, so a translation has to be set after
// them, whereas SetUpper3x3 leaves it in place. TransformPoint goes through TransformVector4, and
// the product applies the same sum to each row of its right operand.
GWMatrix44::GWMatrix44() { SetIdentity(); }

void GWMatrix44::SetIdentity() {
  std::memset(m, 0, sizeof(m));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void GWMatrix44::Copy(GWMatrix44& dst, const GWMatrix44& src) { std::memcpy(dst.m, src.m, sizeof(dst.m)); }

void GWMatrix44::TransformVector4(float out[4], const float v[4], const GWMatrix44& M) {
  for (int c = 0; c < 4; ++c) {
    // Each column reads all of v, so an out that aliased v would spoil the later columns once
    // out[0] was written.
    out[c] = v[0] * M.m[c] + v[1] * M.m[4 + c] + v[2] * M.m[8 + c] + v[3] * M.m[12 + c];
  }
}

GWMatrix44 GWMatrix44::operator*(const GWMatrix44& B) const {
  const float* a = m;
  GWMatrix44 r;
  for (int row = 0; row < 4; ++row) {
    const float* b = B.m + 4 * row;
    for (int c = 0; c < 4; ++c) {
      // With A scaling x by 2 and B moving x by 3, row 3 of B is (3, 0, 0, 1) and r.m[12] becomes
      // 3 * 2 = 6: the move comes first and is then scaled.
      r.m[4 * row + c] = b[0] * a[c] + b[1] * a[4 + c] + b[2] * a[8 + c] + b[3] * a[12 + c];
    }
  }
  return r;
}

void GWMatrix44::SetRotationZ(float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  std::memset(m, 0, sizeof(m));
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
  m[10] = 1.0f;
  m[15] = 1.0f;
}

void GWMatrix44::SetRotation(const GWQuaternion& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  std::memset(m, 0, sizeof(m));
  // The terms assume a unit quaternion. For z = w = 0.7071, m[0] is about 0 and m[1] about 1, so
  // +X turns to +Y, as SetRotationZ does for a quarter turn.
  m[0] = 1.0f - 2.0f * y * y - 2.0f * z * z;
  m[1] = 2.0f * x * y + 2.0f * w * z;
  m[2] = 2.0f * x * z - 2.0f * w * y;
  m[4] = 2.0f * x * y - 2.0f * w * z;
  m[5] = 1.0f - 2.0f * x * x - 2.0f * z * z;
  m[6] = 2.0f * y * z + 2.0f * w * x;
  m[8] = 2.0f * x * z + 2.0f * w * y;
  m[9] = 2.0f * y * z - 2.0f * w * x;
  m[10] = 1.0f - 2.0f * x * x - 2.0f * y * y;
  m[15] = 1.0f;
}

void GWMatrix44::SetScale(const GWVector3& s) {
  std::memset(m, 0, sizeof(m));
  m[0] = s.x;
  m[5] = s.y;
  m[10] = s.z;
  m[15] = 1.0f;
}

void GWMatrix44::PostScale(GWMatrix44& out, const GWMatrix44& M, const GWVector3& s) {
  for (int row = 0; row < 4; ++row) {
    // Each element depends only on its own slot in M, which is why out may be M.
    out.m[4 * row + 0] = M.m[4 * row + 0] * s.x;
    out.m[4 * row + 1] = M.m[4 * row + 1] * s.y;
    out.m[4 * row + 2] = M.m[4 * row + 2] * s.z;
    out.m[4 * row + 3] = M.m[4 * row + 3];
  }
}

void GWMatrix44::Inverse(GWMatrix44& out, const GWMatrix44& M) {
  const float* a = M.m;
  // The 2x2 determinants of rows 0-1 and of rows 2-3, from which every cofactor is built.
  const float s0 = a[0] * a[5] - a[4] * a[1];
  const float s1 = a[0] * a[6] - a[4] * a[2];
  const float s2 = a[0] * a[7] - a[4] * a[3];
  const float s3 = a[1] * a[6] - a[5] * a[2];
  const float s4 = a[1] * a[7] - a[5] * a[3];
  const float s5 = a[2] * a[7] - a[6] * a[3];
  const float c5 = a[10] * a[15] - a[14] * a[11];
  const float c4 = a[9] * a[15] - a[13] * a[11];
  const float c3 = a[9] * a[14] - a[13] * a[10];
  const float c2 = a[8] * a[15] - a[12] * a[11];
  const float c1 = a[8] * a[14] - a[12] * a[10];
  const float c0 = a[8] * a[13] - a[12] * a[9];
  // Expansion by pairs of rows: each determinant from rows 0-1 meets the one of the complementary
  // columns from rows 2-3. For diag(2, 4, 5, 1), s0 = 8 and c5 = 5 give 40.
  const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
  const float inv = 1.0f / det;

  // Gathered in a local array because out may be M, whose elements are read up to the last line.
  float r[16];
  // Columns 0 and 1 of the result use the c values, columns 2 and 3 the s values. In the diagonal
  // example r[0] = 4 * 5 / 40 = 0.5.
  r[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) * inv;
  r[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) * inv;
  r[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) * inv;
  r[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) * inv;
  r[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) * inv;
  r[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) * inv;
  r[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) * inv;
  r[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) * inv;
  r[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) * inv;
  r[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) * inv;
  r[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) * inv;
  r[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) * inv;
  r[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) * inv;
  r[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) * inv;
  r[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) * inv;
  r[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) * inv;
  std::memcpy(out.m, r, sizeof(r));
}

GWMatrix44 GWMatrix44::Inverse(const GWMatrix44& M) {
  GWMatrix44 out;
  Inverse(out, M);
  return out;
}

void GWMatrix44::SetUpper3x3(const float R[9]) {
  for (int row = 0; row < 3; ++row) {
    // The strides differ: R[5], row 1 column 2, lands in m[6].
    for (int c = 0; c < 3; ++c) m[4 * row + c] = R[3 * row + c];
  }
}

void TransformPoint(float out[4], const GWVector3& p, const GWMatrix44& M) {
  // A w of 1 adds the fourth row, the translation, to the result.
  const float v[4] = {p.x, p.y, p.z, 1.0f};
  GWMatrix44::TransformVector4(out, v, M);
}

}  // namespace GlimmerwickGfx

// The row-vector, Z-up conventions of the matrix and vector maths.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/GWMatrix44.h"

using namespace GlimmerwickGfx;

namespace {

constexpr float kPi = 3.14159265358979f;

// Only the translation is set, so the rest relies on a new matrix being the identity.
GWMatrix44 Translation(float x, float y, float z) {
  GWMatrix44 m;
  m.SetTranslation(GWVector3(x, y, z));
  return m;
}

GWMatrix44 RotationZ(float angle) {
  GWMatrix44 m;
  m.SetRotationZ(angle);
  return m;
}

void ExpectNear(const GWMatrix44& a, const GWMatrix44& b, float tolerance) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

}  // namespace

TEST(Maths, ProductAppliesItsRightOperandFirst) {
  // operator* (parent world, local) is local x parent: the child's world matrix.
  GWMatrix44 world = Translation(0, 5, 0) * Translation(1, 0, 0);
  // The translation sits in elements 12 to 14, the fourth row. Two pure translations simply add
  // up, so this case cannot show the order of the product.
  EXPECT_EQ(world.m[12], 1.0f);
  EXPECT_EQ(world.m[13], 5.0f);
  EXPECT_EQ(world.m[14], 0.0f);
  EXPECT_EQ(world.m[15], 1.0f);

  // With a rotation the order shows: a child one unit along X under a parent turned a
  // quarter about Z ends up on +Y; the other order leaves it on +X.
  GWMatrix44 child = RotationZ(kPi / 2) * Translation(1, 0, 0);
  // The tolerance is needed because kPi is rounded, so the cosine of kPi / 2 is tiny but not
  // exactly zero.
  EXPECT_NEAR(child.m[12], 0.0f, 1e-6f);
  EXPECT_NEAR(child.m[13], 1.0f, 1e-6f);
  GWMatrix44 other = Translation(1, 0, 0) * RotationZ(kPi / 2);
  EXPECT_NEAR(other.m[12], 1.0f, 1e-6f);
  EXPECT_NEAR(other.m[13], 0.0f, 1e-6f);
}

TEST(Maths, RotationAboutZTurnsXTowardsY) {
  const float v[4] = {1, 0, 0, 1};
  float out[4];
  GWMatrix44::TransformVector4(out, v, RotationZ(kPi / 2));
  EXPECT_NEAR(out[0], 0.0f, 1e-6f);
  EXPECT_NEAR(out[1], 1.0f, 1e-6f);
  EXPECT_NEAR(out[2], 0.0f, 1e-6f);
  EXPECT_NEAR(out[3], 1.0f, 1e-6f);

  // The quaternion of the same turn gives the same matrix.
  const float h = std::sin(kPi / 4);
  GWMatrix44 fromQuaternion;
  fromQuaternion.SetRotation(GWQuaternion(0, 0, h, std::cos(kPi / 4)));
  ExpectNear(fromQuaternion, RotationZ(kPi / 2), 1e-6f);
}

TEST(Maths, PostScaleScalesColumnsIncludingTheTranslationRow) {
  GWMatrix44 m = Translation(1, 1, 1);
  GWMatrix44 out;
  GWMatrix44::PostScale(out, m, GWVector3(2, 2, 2));
  EXPECT_EQ(out.m[12], 2.0f);
  EXPECT_EQ(out.m[13], 2.0f);
  EXPECT_EQ(out.m[14], 2.0f);
  EXPECT_EQ(out.m[15], 1.0f);

  // Column c of every row by s[c]; the fourth column stays. In place as well.
  GWMatrix44 general;
  // Elements 1 to 16 make each position distinct: the last row 13, 14, 15, 16 must become 26, 42,
  // 60, 16. These are small whole numbers, so exact comparison holds.
  for (int i = 0; i < 16; ++i) general.m[i] = float(i + 1);
  GWMatrix44::PostScale(general, general, GWVector3(2, 3, 4));
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(general.m[4 * row + 0], float(4 * row + 1) * 2);
    EXPECT_EQ(general.m[4 * row + 1], float(4 * row + 2) * 3);
    EXPECT_EQ(general.m[4 * row + 2], float(4 * row + 3) * 4);
    EXPECT_EQ(general.m[4 * row + 3], float(4 * row + 4));
  }
}

TEST(Maths, NormaliseReturnsTheOldLength) {
  GWVector3 v(3, 4, 0);
  // The length is the square root of 9 + 16, and the components become 3 / 5 and 4 / 5.
  EXPECT_FLOAT_EQ(v.Normalise(), 5.0f);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
  EXPECT_EQ(v.z, 0.0f);

  GWVector3 dst;
  GWVector3::Normalised(dst, GWVector3(0, -2, 0));
  EXPECT_EQ(dst.x, 0.0f);
  EXPECT_EQ(dst.y, -1.0f);
  EXPECT_EQ(dst.z, 0.0f);
}

TEST(Maths, InverseTimesMatrixIsTheIdentity) {
  // The right operand acts first, so this turns about the origin and then moves.
  GWMatrix44 rigid = Translation(3, -7, 2) * RotationZ(0.7f);
  GWMatrix44 scaled;
  GWMatrix44::PostScale(scaled, rigid, GWVector3(2, 0.5f, 3));
  GWMatrix44 projection;  // a GL perspective in the row-vector layout
  for (float& f : projection.m) f = 0;
  projection.m[0] = 2.4142f;
  projection.m[5] = 2.4142f;
  projection.m[10] = -1.0001f;
  projection.m[11] = -1.0f;
  projection.m[14] = -0.2f;
  GWMatrix44 general;
  // The fourth column is 3, 0, 1, 5 rather than 0, 0, 0, 1, so an inverse that assumed an affine
  // matrix would fail here, as it would on the projection.
  const float values[16] = {2, 1, 0, 3, -1, 4, 2, 0, 0.5f, 0, 3, 1, 1, 2, -1, 5};
  for (int i = 0; i < 16; ++i) general.m[i] = values[i];

  for (const GWMatrix44& m : {rigid, scaled, projection, general}) {
    GWMatrix44 inverse;
    GWMatrix44::Inverse(inverse, m);
    // Both orders are checked, each against a default matrix, which is the identity.
    ExpectNear(inverse * m, GWMatrix44(), 1e-5f);
    ExpectNear(m * inverse, GWMatrix44(), 1e-5f);
    // With a tolerance of zero, the returning form must give the same values as the form that
    // writes to its first argument.
    ExpectNear(GWMatrix44::Inverse(m), inverse, 0.0f);
  }
  // In place.
  GWMatrix44 twice = general;
  // Source and destination are the same matrix, so writing results before all inputs are read
  // would spoil it. Two inversions lead back to the start, with a wider tolerance for the rounding
  // of both.
  GWMatrix44::Inverse(twice, twice);
  GWMatrix44::Inverse(twice, twice);
  ExpectNear(twice, general, 1e-4f);
}

TEST(Maths, TransformPointWritesWWithoutDividing) {
  GWMatrix44 projection;
  for (float& f : projection.m) f = 0;
  projection.m[0] = 1;
  projection.m[5] = 1;
  projection.m[10] = -1;
  projection.m[11] = -1;  // w = -z
  projection.m[14] = -0.2f;
  float out[4];
  // With w taken as 1, z becomes -10 * -1 - 0.2 = 9.8 and w becomes 10. Had the result been
  // divided by w, x and y would be 0.2 and 0.3.
  TransformPoint(out, GWVector3(2, 3, -10), projection);
  EXPECT_EQ(out[0], 2.0f);
  EXPECT_EQ(out[1], 3.0f);
  EXPECT_FLOAT_EQ(out[2], 9.8f);
  EXPECT_EQ(out[3], 10.0f);

  // An affine matrix leaves w at 1, and the translation is added in full: 2 + 10, 3 + 20, 4 + 30.
  TransformPoint(out, GWVector3(2, 3, 4), Translation(10, 20, 30));
  EXPECT_EQ(out[0], 12.0f);
  EXPECT_EQ(out[1], 23.0f);
  EXPECT_EQ(out[2], 34.0f);
  EXPECT_EQ(out[3], 1.0f);
}

TEST(Maths, SetScaleAndUpper3x3) {
  GWMatrix44 m = Translation(4, 5, 6);
  m.SetScale(GWVector3(2, 3, 4));
  EXPECT_EQ(m.m[0], 2.0f);
  EXPECT_EQ(m.m[5], 3.0f);
  EXPECT_EQ(m.m[10], 4.0f);
  EXPECT_EQ(m.m[15], 1.0f);
  // SetScale replaces the whole matrix, so the earlier translation of 4 is gone.
  EXPECT_EQ(m.m[12], 0.0f);

  GWMatrix44 t = Translation(4, 5, 6);
  // A marker outside the upper 3x3, to show that SetUpper3x3 leaves the fourth column alone.
  t.m[3] = 9;
  const float r[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  // The nine values go in row by row, skipping the fourth column: r[3] lands in element 4 and r[8]
  // in element 10.
  t.SetUpper3x3(r);
  EXPECT_EQ(t.m[0], 1.0f);
  EXPECT_EQ(t.m[2], 3.0f);
  EXPECT_EQ(t.m[4], 4.0f);
  EXPECT_EQ(t.m[10], 9.0f);
  EXPECT_EQ(t.m[3], 9.0f);  // the rest unchanged
  EXPECT_EQ(t.m[12], 4.0f);
  EXPECT_EQ(t.m[14], 6.0f);
}

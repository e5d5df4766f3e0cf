/*
 * Checks the random generator's fixed sequence, repeatability and range; each test seeds first, so
 * earlier draws don't matter.
 */
#include <gtest/gtest.h>

#include "engine/framework/GWRand.h"

using namespace GlimmerwickFramework;

TEST(Rand, SeedGivesTheRuntimeSequence) {
  GWSeedRand(1234);
  EXPECT_EQ(GWRand(), 4068);
  EXPECT_EQ(GWRand(), 213);
  EXPECT_EQ(GWRand(), 12761);
}

TEST(Rand, ReseedingRepeatsAndValuesStayInRange) {
  GWSeedRand(99);
  int first[16];
  for (int& v : first) v = GWRand();
  GWSeedRand(99);
  for (int v : first) EXPECT_EQ(GWRand(), v);
  // Goes on from the sixteen draws after seed 99.
  for (int i = 0; i < 100000; ++i) {
    int v = GWRand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, GW_RAND_MAX);
  }
}

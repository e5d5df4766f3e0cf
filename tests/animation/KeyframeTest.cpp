// The play machinery every keyframe animation shares (Play and Advance over frames of
// the clip's clock), the key search, and spherical interpolation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/GWAnimation.h"
#include "engine/gfx/GWKeyframe_Vector3Linear.h"
#include "engine/gfx/GWQuaternion.h"

using namespace GlimmerwickGfx;

namespace {

constexpr uint32_t kStart = 5000;  // the tick count at Play

struct Step {
  char action;  // 'p' pause, 'r' resume before the step, or 0
  uint32_t ms;  // the clock moves on by this much
  uint32_t result;
  int32_t position;
};

struct AdvanceCase {
  const char* name;
  uint32_t length;
  uint8_t flags;
  float speed;
  int32_t start, end;
  std::vector<Step> steps;
};

}  // namespace

TEST(Advance, StepsFollowTheClockOverTheRange) {
  const AdvanceCase kCases[] = {
      {"once",
       100,
       0,
       1.0f,
       -1,
       -1,
       {{0, 16, 2, 16},
        {0, 16, 1, 32},
        {0, 16, 1, 48},
        {0, 16, 1, 64},
        {0, 16, 1, 80},
        {0, 16, 1, 96},
        {0, 16, 3, 100},
        // Stopped at the end with the clock paused: it stays there and says so.
        {0, 16, 3, 100},
        {0, 500, 3, 100}}},
      {"loop",
       100,
       GW_PLAY_LOOP,
       1.0f,
       -1,
       -1,
       {{0, 48, 2, 48}, {0, 48, 1, 96}, {0, 16, 3, 0}, {0, 16, 2, 16}, {0, 16, 1, 32}}},
      {"reverse",
       100,
       GW_PLAY_REVERSE,
       1.0f,
       -1,
       -1,
       // Stopped at the start it stays there; being at the start of its range is no step
       // below it, so it reports steps, not ends.
       {{0, 16, 2, 84}, {0, 64, 1, 20}, {0, 16, 1, 4}, {0, 16, 3, 0}, {0, 16, 1, 0}}},
      {"reverse loop",
       100,
       GW_PLAY_LOOP | GW_PLAY_REVERSE,
       1.0f,
       -1,
       -1,
       {{0, 96, 2, 4}, {0, 16, 3, 100}, {0, 16, 2, 84}}},
      {"speed 2", 1000, 0, 2.0f, -1, -1, {{0, 16, 2, 32}, {0, 16, 1, 64}}},
      // 7.5 ms truncated.
      {"speed 0.5", 1000, 0, 0.5f, -1, -1, {{0, 15, 2, 7}, {0, 15, 1, 14}}},
      {"from 200", 1000, 0, 1.0f, 200, -1, {{0, 16, 2, 216}, {0, 783, 1, 999}, {0, 1, 3, 1000}}},
      {"to 50", 1000, 0, 1.0f, -1, 50, {{0, 48, 2, 48}, {0, 1, 1, 49}, {0, 1, 3, 50}}},
      {"paused",
       1000,
       0,
       1.0f,
       -1,
       -1,
       {{0, 16, 2, 16}, {'p', 16, 1, 16}, {0, 100, 1, 16}, {'r', 16, 1, 32}}},
      // A step past the number's range ends the run like any other.
      {"huge speed", 0x7FFFFFF0u, 0, 1.0e9f, -1, -1, {{0, 16, 3, 0x7FFFFFF0}}},
      {"huge speed reversed", 0x7FFFFFF0u, GW_PLAY_REVERSE, 1.0e9f, -1, -1, {{0, 16, 3, 0}}},
  };
  for (const AdvanceCase& c : kCases) {
    SCOPED_TRACE(c.name);
    GWAnimation a(GW_TYPE_ANIMATION_TRS);
    a.length = c.length;
    a.Play(kStart, c.flags, c.speed, nullptr, c.start, c.end);
    uint32_t t = kStart;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      SCOPED_TRACE(i);
      if (s.action == 'p') a.Pause();
      if (s.action == 'r') a.Resume();
      t += s.ms;
      a.clock.Tick(t);
      EXPECT_EQ(a.Advance(t), s.result);
      EXPECT_EQ(a.position, s.position);
    }
  }
}

TEST(Advance, AWholeSecondInSixteenMillisecondFrames) {
  GWAnimation a(GW_TYPE_ANIMATION_TRS);
  a.length = 1000;
  a.Play(kStart, 0, 1.0f, nullptr, -1, -1);
  std::vector<uint32_t> results;
  uint32_t t = kStart;
  while (results.size() < 70) {
    t += 16;
    a.clock.Tick(t);
    results.push_back(a.Advance(t));
  }
  EXPECT_EQ(results[0], GW_ANIMATION_STARTED);
  for (size_t i = 1; i < 62; ++i) EXPECT_EQ(results[i], GW_ANIMATION_PROGRESS) << i;
  // 63 x 16 = 1008 passes the end.
  for (size_t i = 62; i < results.size(); ++i) EXPECT_EQ(results[i], GW_ANIMATION_ENDED) << i;
  EXPECT_EQ(a.position, 1000);
  EXPECT_TRUE(a.clock.paused);

  // With the loop flag the end wraps to the start with the clock begun again there.
  a.Play(kStart, GW_PLAY_LOOP, 1.0f, nullptr, -1, -1);
  t = kStart;
  for (int i = 0; i < 63; ++i) {
    t += 16;
    a.clock.Tick(t);
    a.Advance(t);
  }
  EXPECT_EQ(a.position, 0);
  EXPECT_FALSE(a.clock.paused);
  EXPECT_EQ(a.clock.start, t);
}

TEST(Advance, WholeMillisecondsComeBackExactlyAtSpeedOne) {
  // Frame seconds are single-precision thousandths: no frame length may lose a
  // millisecond on the way back, or clips drift behind the clock.
  for (uint32_t ms = 1; ms <= 5000; ++ms) {
    GWAnimation a(GW_TYPE_ANIMATION_TRS);
    a.length = 100000;
    a.Play(kStart, 0, 1.0f, nullptr, -1, -1);
    a.clock.Tick(kStart + ms);
    a.Advance(kStart + ms);
    ASSERT_EQ(a.position, static_cast<int32_t>(ms));
  }
}

TEST(Advance, BeforePlayTheRangeIsEmptyAndNotPlayingIsFour) {
  GWAnimation a(GW_TYPE_ANIMATION_PARAM);
  EXPECT_EQ(a.playing, 1);
  EXPECT_EQ(a.weight, 1.0f);
  EXPECT_EQ(a.framesPerSecond, 30u);
  EXPECT_EQ(a.clock.framesPerSecond, 30u);
  a.clock.Tick(16);
  EXPECT_EQ(a.Advance(16), GW_ANIMATION_ENDED);
  a.playing = 0;
  EXPECT_EQ(a.Advance(32), GW_ANIMATION_NOT_PLAYING);
}

TEST(FindKey, GivesTheLastKeyAtOrBeforeTheTime) {
  struct Case {
    std::vector<uint32_t> times;
    uint32_t t;
    int want;  // index, -1 for none
  };
  const Case kCases[] = {
      {{0, 100, 200}, 0, 0},
      {{0, 100, 200}, 50, 0},
      {{0, 100, 200}, 100, 1},
      {{0, 100, 200}, 150, 1},
      {{0, 100, 200}, 199, 1},
      {{0, 100, 200}, 200, 2},
      {{0, 100, 200}, 5000, 2},
      {{0, 100, 200}, 0xFFFFFFFFu, 2},
      {{40, 100}, 0, 0},
      {{40, 100}, 20, 0},
      {{40, 100}, 70, 0},
      {{0, 10, 20, 30, 40, 50, 60, 70}, 35, 3},
      {{0, 10, 20, 30, 40, 50, 60, 70}, 69, 6},
      {{0, 10, 20, 30, 40, 50, 60, 70}, 10, 1},
      {{7}, 3, 0},
      {{7}, 9, 0},
      {{}, 5, -1},
  };
  for (const Case& c : kCases) {
    std::vector<GWKeyframe_Vector3Linear> keys(c.times.size());
    for (size_t i = 0; i < keys.size(); ++i) keys[i].time = c.times[i];
    GWKeyframe_Vector3Linear* found =
        FindKey(keys.empty() ? nullptr : keys.data(), static_cast<uint32_t>(keys.size()), c.t);
    const int index = found ? static_cast<int>(found - keys.data()) : -1;
    EXPECT_EQ(index, c.want) << "t = " << c.t << " over " << keys.size() << " keys";
  }
}

TEST(FindKey, KeysOutOfOrderStillGiveAKeyOfTheArray) {
  // Times past 65535 ms wrap in files: 70000 comes back as 4464.
  const uint32_t times[] = {0, 30000, 60000, 4464, 64000};
  GWKeyframe_Vector3Linear keys[5];
  for (int i = 0; i < 5; ++i) keys[i].time = times[i];
  for (uint32_t t = 0; t < 70000; t += 137) {
    GWKeyframe_Vector3Linear* found = FindKey(keys, 5, t);
    ASSERT_NE(found, nullptr);
    ASSERT_TRUE(found >= keys && found < keys + 5) << t;
  }
}

TEST(Slerp, TakesTheShortArcAndBlendsNearlyEqualRotationsLinearly) {
  const float h = std::sqrt(0.5f);
  struct Case {
    const char* name;
    GWQuaternion a, b;
    float t;
    GWQuaternion want;
  };
  const Case kCases[] = {
      // Opposite signs of one rotation: a is negated, the cosine is 1 and the blend is
      // linear between equal values.
      {"sign, t 0", {0, 0, 0, 1}, {0, 0, 0, -1}, 0.0f, {0, 0, 0, -1}},
      {"sign, t 0.3", {0, 0, 0, 1}, {0, 0, 0, -1}, 0.3f, {0, 0, 0, -1}},
      {"sign, t 1", {0, 0, 0, 1}, {0, 0, 0, -1}, 1.0f, {0, 0, 0, -1}},
      {"quarter turn halved", {0, 0, 0, 1}, {0, 0, h, h}, 0.5f, {0, 0, std::sin(0.3927f), std::cos(0.3927f)}},
      {"quarter turn from the other side",
       {0, 0, 0, -1},
       {0, 0, h, h},
       0.5f,
       {0, 0, std::sin(0.3927f), std::cos(0.3927f)}},
      // Cosine 0.9995 is above 0.999: linear weights, no normalising.
      {"nearly equal", {0, 0, 0, 1}, {0, 0, 0.0316188f, 0.9995f}, 0.5f, {0, 0, 0.0158094f, 0.99975f}},
  };
  for (const Case& c : kCases) {
    const GWQuaternion q = Slerp(c.a, c.b, c.t);
    EXPECT_NEAR(q.x, c.want.x, 1e-5f) << c.name;
    EXPECT_NEAR(q.y, c.want.y, 1e-5f) << c.name;
    EXPECT_NEAR(q.z, c.want.z, 1e-5f) << c.name;
    EXPECT_NEAR(q.w, c.want.w, 1e-5f) << c.name;
  }
}

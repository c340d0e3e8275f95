/*
 * Checks the range, continuity and repeatability of the noise function, and rounding where halves
 * go to the even neighbour. Both parts also pin what happens on NaN, and the integer rounding on
 * values too large for an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/util/PerlinNoise.h"
#include "engine/util/Rounding.h"

using namespace Engine;

TEST(PerlinNoiseTest, StaysInUnitRangeAndVariesSmoothly) {
  // Started at the opposite ends, so that the first samples replace both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    // x runs from -300 to about 442 and y from 17.3 down to about -209, so both cross zero.
    float x = -300.0f + i * 0.0371f, y = 17.3f - i * 0.0113f;
    float v = PerlinNoise::Sample(x, y);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    // Continuous: a tiny step moves the value a little.
    ASSERT_NEAR(PerlinNoise::Sample(x + 0.001f, y), v, 0.01f);
  }
  EXPECT_LT(lo, 0.25f);
  EXPECT_GT(hi, 0.75f);
  EXPECT_FLOAT_EQ(PerlinNoise::Sample(3, 4), 0.5f);
  EXPECT_EQ(PerlinNoise::Sample(12.34f, 0), PerlinNoise::Sample(12.34f, 0));
  EXPECT_NE(PerlinNoise::Sample(0.3f, 0), PerlinNoise::Sample(0.7f, 0));
  EXPECT_FLOAT_EQ(PerlinNoise::Sample(std::numeric_limits<float>::quiet_NaN(), 0), 0.5f);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in, out;
  } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {3.5, 4},   {-0.5, 0}, {-1.5, -2},
               {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-2.6, -3}, {7, 7},    {1e15 + 0.5, 1e15}};
  for (auto c : cases) {
    EXPECT_EQ(Rounding::ToEven(c.in), c.out) << c.in;
  }
  EXPECT_EQ(Rounding::ToEvenInt(2.5), 2);
  EXPECT_EQ(Rounding::ToEvenInt(-3.5), -4);
  // Values beyond int clamp to its limits, and NaN becomes 0.
  EXPECT_EQ(Rounding::ToEvenInt(1e12), std::numeric_limits<int>::max());
  EXPECT_EQ(Rounding::ToEvenInt(-1e12), std::numeric_limits<int>::min());
  EXPECT_EQ(Rounding::ToEvenInt(std::nan("")), 0);
}

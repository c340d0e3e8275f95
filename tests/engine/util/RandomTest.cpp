/*
 * Pins the seeded generator: equal seeds give equal sequences, and seed 7 gives fixed numbers.
 * Whole numbers exclude the upper bound while floats may reach it. The global source follows the
 * same rule of reseeding as a local one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/util/Random.h"

using namespace Engine;

TEST(RandomTest, SameSeedSameSequenceOtherSeedOther) {
  Random a(42), b(42), c(43);
  std::vector<int> sa, sb, sc;
  for (int i = 0; i < 50; ++i) {
    sa.push_back(a.Int(0, 1000));
    sb.push_back(b.Int(0, 1000));
    sc.push_back(c.Int(0, 1000));
  }
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);
  a.Seed(42);
  EXPECT_EQ(a.Int(0, 1000), sa[0]);
}

TEST(RandomTest, SequenceIsFixedAcrossBuilds) {
  // Pinned values: a change here would change every seeded race and level.
  Random r(7);
  std::vector<int> got;
  for (int i = 0; i < 6; ++i) got.push_back(r.Int(0, 100));
  EXPECT_EQ(got, (std::vector<int>{15, 50, 78, 46, 21, 28}));
  EXPECT_FLOAT_EQ(Random(7).Float(0, 1), 0.754385352f);
}

TEST(RandomTest, WholeNumbersStayInHalfOpenRangeAndCoverIt) {
  Random r(1);
  struct Range {
    int a, b;
  } ranges[] = {{0, 1}, {0, 4}, {-3, 3}, {-2147483647 - 1, 2147483647}};
  for (auto [a, b] : ranges) {
    // Widened first, because b - a overflows an int for the last range, whose width is 4294967295.
    const int64_t width = static_cast<int64_t>(b) - a;
    // Only ranges of up to 8 values are counted; for the widest one the vector stays empty and
    // just the bounds are checked.
    std::vector<int> seen(static_cast<size_t>(width <= 8 ? width : 0));
    for (int i = 0; i < 2000; ++i) {
      int v = r.Int(a, b);
      ASSERT_GE(v, a);
      ASSERT_LT(v, b);
      if (!seen.empty()) seen[static_cast<size_t>(v - a)]++;
    }
    for (int count : seen) EXPECT_GT(count, 0) << a << ".." << b;
  }
  // An empty or reversed range gives back its first bound.
  EXPECT_EQ(r.Int(5, 5), 5);
  EXPECT_EQ(r.Int(5, 2), 5);
}

TEST(RandomTest, FloatsStayInClosedRange) {
  Random r(3);
  double sum = 0;
  for (int i = 0; i < 5000; ++i) {
    float v = r.Float(0.9f, 1.1f);
    ASSERT_GE(v, 0.9f);
    ASSERT_LE(v, 1.1f);
    // Unlike Int, Float accepts reversed bounds and draws between them.
    float w = r.Float(2.0f, -2.0f);
    ASSERT_GE(w, -2.0f);
    ASSERT_LE(w, 2.0f);
    sum += r.Value();
  }
  EXPECT_NEAR(sum / 5000, 0.5, 0.03);
  EXPECT_EQ(r.Float(1.5f, 1.5f), 1.5f);
}

TEST(RandomTest, GlobalSourceReseeds) {
  Random::SeedGlobal(99);
  int first = Random::Global().Int(0, 1 << 30);
  Random::SeedGlobal(99);
  EXPECT_EQ(Random::Global().Int(0, 1 << 30), first);
}

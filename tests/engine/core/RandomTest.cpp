#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Random.hpp"

namespace {

// The first values after a seed, worked out apart from the engine (a separate MT19937 and the
// multiply-shift rule with its redraws, by hand): every standard library's build must draw these.
struct IntDraws {
  std::uint32_t seed;
  int min, maxExclusive;
  std::array<int, 4> first;
};
const IntDraws kIntDraws[] = {
    {5489, 0, 6, {4, 0, 5, 5}},
    {42, -3, 2, {-2, 0, 1, -3}},
    {7, 0, 1000000, {76308, 227339, 779918, 318972}},
    {1, INT_MIN, INT_MAX, {-356387804, 2135392490, 946286475, 1857819719}},
    // A span of 3 * 2^30 redraws a quarter of the draws: the third value takes three.
    {1, INT_MIN, 1 << 30, {-804161765, 1064673456, -2147115201, -1734765914}},
};

struct FloatDraws {
  std::uint32_t seed;
  float min, maxInclusive;
  std::array<float, 3> first;
};
const FloatDraws kFloatDraws[] = {
    {5489, 0.0f, 1.0f, {0x1.a12376p-1f, 0x1.1574f8p-3f, 0x1.cfc3f6p-1f}},
    {42, -1.0f, 3.0f, {0x1.fe1dc8p-2f, 0x1.17d47cp+1f, 0x1.66c406p+1f}},
    {9, 2.5f, 2.75f, {0x1.4054fcp+1f, 0x1.4ba9aap+1f, 0x1.500f5cp+1f}},
};

TEST(Random, ASeedDrawsTheSameIntsAndFloatsOnEveryBuild) {
  for (const IntDraws& c : kIntDraws) {
    engine::Random::Seed(c.seed);
    std::array<int, 4> drawn{};
    for (int& v : drawn) v = engine::Random::Range(c.min, c.maxExclusive);
    EXPECT_EQ(drawn, c.first) << "seed " << c.seed << ", Range(" << c.min << ", " << c.maxExclusive << ")";
  }
  for (const FloatDraws& c : kFloatDraws) {
    engine::Random::Seed(c.seed);
    std::array<float, 3> drawn{};
    for (float& v : drawn) v = engine::Random::Range(c.min, c.maxInclusive);
    EXPECT_EQ(drawn, c.first) << "seed " << c.seed << ", Range(" << c.min << "f, " << c.maxInclusive << "f)";
  }
}

// The lowest and the highest of a few thousand draws from [min, maxExclusive).
std::pair<std::int64_t, std::int64_t> Spread(int min, int maxExclusive) {
  std::int64_t lowest = INT64_MAX, highest = INT64_MIN;
  for (int i = 0; i < 4000; ++i) {
    const std::int64_t v = engine::Random::Range(min, maxExclusive);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  return {lowest, highest};
}

TEST(Random, IntRangesReachBothEndsAndNeverLeaveThem) {
  struct Case {
    int min, maxExclusive;
  };
  const Case cases[] = {
      {0, 1},       {-1, 1},      {-5, 5},           {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX},
      {INT_MIN, 0}, {0, INT_MAX}, {INT_MIN, INT_MAX}};
  engine::Random::Seed(3);
  for (const Case& c : cases) {
    const auto [lowest, highest] = Spread(c.min, c.maxExclusive);
    // Never outside, and within a 64th of the span of each end: the very ends for a small span.
    const std::int64_t reach = (std::int64_t{c.maxExclusive} - c.min) / 64;
    EXPECT_TRUE(lowest >= c.min && highest < c.maxExclusive && lowest - c.min <= reach &&
                c.maxExclusive - 1 - highest <= reach)
        << "Range(" << c.min << ", " << c.maxExclusive << ") drew from " << lowest << " to " << highest;
  }
}

TEST(Random, AnEmptyRangeGivesItsMinAndDrawsNothing) {
  engine::Random::Seed(5489);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
  EXPECT_EQ(engine::Random::Range(5, 4), 5);
  EXPECT_EQ(engine::Random::Range(INT_MAX, INT_MIN), INT_MAX);
  EXPECT_EQ(engine::Random::Range(0, 6), 4) << "seed 5489's first draw was used up";
}

TEST(Random, IntRangesFavourNoValue) {
  // Pearson's chi-square of `draws` ints counted in `buckets` equal parts of the range, against the
  // value a fair draw exceeds one time in a thousand for that many buckets. The last row would
  // catch a plain modulo, which gives the first third of a 3 * 2^30 span twice the draws.
  struct Case {
    int min, maxExclusive, buckets;
    double limit;
  };
  const Case cases[] = {{0, 2, 2, 10.83}, {0, 6, 6, 20.52}, {-3, 4, 7, 22.46}, {INT_MIN, 1 << 30, 3, 13.82}};
  engine::Random::Seed(11);
  for (const Case& c : cases) {
    const std::int64_t span = std::int64_t{c.maxExclusive} - c.min;
    const int draws = 1000 * c.buckets;
    std::vector<int> counts(static_cast<size_t>(c.buckets));
    for (int i = 0; i < draws; ++i) {
      const std::int64_t offset = engine::Random::Range(c.min, c.maxExclusive) - std::int64_t{c.min};
      ++counts[static_cast<size_t>(offset * c.buckets / span)];
    }
    double chi = 0;
    const double expected = draws / static_cast<double>(c.buckets);
    for (int n : counts) chi += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi, c.limit) << "Range(" << c.min << ", " << c.maxExclusive << ") in " << c.buckets
                            << " parts";
  }
}

}  // namespace

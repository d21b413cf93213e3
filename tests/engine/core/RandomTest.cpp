#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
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

TEST(Random, IntRangesReachBothEndsAndNeverLeaveThem) {
  struct Case {
    int min, maxExclusive;
  };
  const Case cases[] = {
      {0, 1},       {-1, 1},      {-5, 5},           {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX},
      {INT_MIN, 0}, {0, INT_MAX}, {INT_MIN, INT_MAX}};
  engine::Random::Seed(3);
  for (const Case& c : cases) {
    const std::int64_t span = std::int64_t{c.maxExclusive} - c.min;
    std::int64_t lowest = INT64_MAX, highest = INT64_MIN;
    for (int i = 0; i < 4000; ++i) {
      const std::int64_t v = engine::Random::Range(c.min, c.maxExclusive);
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    SCOPED_TRACE(testing::Message() << "Range(" << c.min << ", " << c.maxExclusive << ")");
    EXPECT_GE(lowest, c.min);
    EXPECT_LT(highest, c.maxExclusive);
    // Within a 64th of the span of each end: the very ends for a small span.
    EXPECT_LE(lowest - c.min, span / 64);
    EXPECT_LE(c.maxExclusive - 1 - highest, span / 64);
  }
  // An empty or reversed range gives its min and draws nothing.
  engine::Random::Seed(5489);
  for (const Case& c : std::initializer_list<Case>{{5, 5}, {5, 4}, {INT_MAX, INT_MIN}})
    EXPECT_EQ(engine::Random::Range(c.min, c.maxExclusive), c.min);
  EXPECT_EQ(engine::Random::Range(0, 6), 4) << "an empty range drew from the generator";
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

TEST(Random, RangesStayInBoundsAndRepeatWithTheSeed) {
  auto draw = [] {
    std::vector<float> seq;
    bool sawMin = false, sawLast = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = engine::Random::Range(0, 3);
      EXPECT_TRUE(v >= 0 && v < 3) << v;
      sawMin |= v == 0;
      sawLast |= v == 2;
      const float f = engine::Random::Range(1.0f, 2.0f);
      EXPECT_TRUE(f >= 1.0f && f <= 2.0f) << f;
      seq.push_back(static_cast<float>(v) + f);
    }
    EXPECT_TRUE(sawMin && sawLast);
    return seq;
  };
  engine::Random::Seed(42);
  const auto first = draw();
  engine::Random::Seed(42);
  EXPECT_EQ(draw(), first);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);
}

}  // namespace

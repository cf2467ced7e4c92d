#include "core/Commons.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/Random.h"

using runehold::BigInt;
using runehold::Commons;

namespace {

uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The exponential level value written out the long way: one clamped multiplication per level, then the
// single-precision ceiling below one billion, then the addend.
BigInt NaiveLevelValue(int level, double initValue, double incRate, double addValue) {
    BigInt v(initValue);
    for (int i = 0; i < level; ++i) v = BigInt((incRate + 1.0) * v.value);
    if (v.value < 1000000000) v = BigInt(static_cast<double>(std::ceil(static_cast<float>(v.value))));
    return BigInt(v.value + addValue);
}

double NaiveDoubleLevelValue(int level, double initValue, double incRate, double addValue) {
    double v = initValue;
    for (int i = 0; i < level; ++i) v = (incRate + 1.0) * v;
    return v + addValue;
}

struct Params {
    double init, rate, add;
};

// Growth, decay, saturation within a few thousand levels, and factors that cycle (1, -1, 0, -2).
const Params kParams[] = {
    {500, 0.05, 0}, {12.3, 0.07, 5.5}, {1, 1.0, 0},   {3, 0.5, -2},      {100, -0.5, 0},
    {100, 0, 0.25}, {100, -2, 0},      {100, -1, 7},  {100, -3, 0},      {1e300, 0.01, 1},
    {7, 1e-7, 0},   {0.3, 0.3, 1e9},   {-40, 0.2, 0}, {2e9, 0.001, 0.5},
};

}  // namespace

TEST(CommonsLevelValue, Table) {
    struct Case {
        int level;
        double init, rate, add;
        double want;
    };
    const Case cases[] = {
        {0, 12.3, 0.05, 0, 13},  // the ceiling of the initial value, no growth
        {0, 12.3, 9.0, 0, 13},
        {-3, 12.3, 0.05, 0, 13},  // no growth below level 0 either
        {1, 100, 0.05, 0, 105},
        {2, 100, 0.05, 0, 111},  // 110.25 rounded up
        {0, 500, 0.05, 0, 500},  // the boss reward at stages 0, 1, 2
        {1, 500, 0.05, 0, 525},
        {2, 500, 0.05, 0, 552},
        {1, 100, 0.05, 0.5, 105.5},     // the addend is not rounded
        {0, 100.000001, 0, 0, 100},     // within single precision of a whole number: that number
        {0, 67108867, 0, 0, 67108864},  // on the single-precision grid, below the value
        {5, 0, 0.05, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commons::ComputeLevelValue(c.level, c.init, c.rate, c.add).value, c.want)
            << c.level << " " << c.init << " " << c.rate;
}

TEST(CommonsLevelValue, OneBillionAndMoreIsNotRounded) {
    // 500 * 1.05^n passes one billion near level 298.
    int level = 0;
    while (NaiveLevelValue(level, 500, 0.05, 0).value < 1e9) ++level;
    BigInt below = Commons::ComputeLevelValue(level - 1, 500, 0.05, 0);
    BigInt above = Commons::ComputeLevelValue(level, 500, 0.05, 0);
    EXPECT_EQ(below.value, std::floor(below.value));
    EXPECT_NE(above.value, std::floor(above.value));  // the fractional part survives
    EXPECT_EQ(above.value, Commons::GrowLevelValue(level, 500, 0.05));
}

TEST(CommonsLevelValue, OverflowSaturatesAndAbsorbsTheAddend) {
    EXPECT_EQ(Commons::ComputeLevelValue(2000, 1, 1.0, 0).value, BigInt::kMax);
    EXPECT_EQ(Commons::ComputeLevelValue(2000, 1, 1.0, 12345).value, BigInt::kMax);
    EXPECT_EQ(Commons::ComputeLevelValue(Commons::maxLevel, 500, 0.05, 0).value, BigInt::kMax);
    EXPECT_EQ(Commons::ComputeLevelValue(0, std::numeric_limits<double>::infinity(), 0.05, 0).value, BigInt::kMax);
    // The plain-double form does not clamp.
    EXPECT_EQ(Commons::ComputeDoubleLevelValue(2000, 1, 1.0, 0), std::numeric_limits<double>::infinity());
}

// Bit for bit the repeated multiplication, including past one billion, at saturation, and for
// factors whose values cycle (where the computation takes a shortcut).
TEST(CommonsLevelValue, MatchesRepeatedMultiplicationBitForBit) {
    std::vector<int> levels;
    for (int l = -2; l <= 1200; ++l) levels.push_back(l);
    for (int l : {2047, 2048, 2049, 5000, 12345, 100000, 100001, 250000}) levels.push_back(l);
    for (const Params& p : kParams) {
        for (int level : levels) {
            BigInt want = NaiveLevelValue(level, p.init, p.rate, p.add);
            BigInt got = Commons::ComputeLevelValue(level, p.init, p.rate, p.add);
            ASSERT_EQ(Bits(got.value), Bits(want.value)) << fmt::format(
                "level {} init {} rate {}: {:.17g} != {:.17g}", level, p.init, p.rate, got.value, want.value);
            double dWant = NaiveDoubleLevelValue(level, p.init, p.rate, p.add);
            double dGot = Commons::ComputeDoubleLevelValue(level, p.init, p.rate, p.add);
            ASSERT_TRUE(Bits(dGot) == Bits(dWant) || (std::isnan(dGot) && std::isnan(dWant)))
                << fmt::format("double level {} init {} rate {}", level, p.init, p.rate);
        }
    }
}

// High levels are remembered, and a level next above a remembered one takes one more product. The
// answer must not depend on what was asked before: any order, asked again, the clamped growth (levels)
// and the plain one (doubles) of the same inputs kept apart where they differ (beyond the largest double).
TEST(CommonsLevelValue, SameAnswerWhateverWasAskedBefore) {
    std::vector<int> levels;
    for (int l = 1500; l >= 60; l -= 7) levels.push_back(l);  // downwards
    for (int l = 60; l <= 1500; l += 1) levels.push_back(l);  // upwards, one step at a time
    for (int l : {1024, 1023, 1025, 1024, 5000, 4999, 5001}) levels.push_back(l);  // again, and around
    for (int pass = 0; pass < 2; ++pass)
        for (const Params& p : kParams)
            for (int level : levels) {
                const double dWant = NaiveDoubleLevelValue(level, p.init, p.rate, p.add);
                const BigInt want = NaiveLevelValue(level, p.init, p.rate, p.add);
                // Both growths of the same inputs, in both orders.
                const double d1 = Commons::ComputeDoubleLevelValue(level, p.init, p.rate, p.add);
                const BigInt v1 = Commons::ComputeLevelValue(level, p.init, p.rate, p.add);
                const double d2 = Commons::ComputeDoubleLevelValue(level, p.init, p.rate, p.add);
                ASSERT_EQ(Bits(v1.value), Bits(want.value)) << level << " " << p.rate << " pass " << pass;
                for (double d : {d1, d2})
                    ASSERT_TRUE(Bits(d) == Bits(dWant) || (std::isnan(d) && std::isnan(dWant)))
                        << level << " " << p.rate << " pass " << pass;
            }
}

TEST(CommonsLevelWalker, EachLevelMatchesTheDirectValue) {
    for (const Params& p : kParams) {
        Commons::LevelValueWalker w(-3, p.init, p.rate, p.add);
        BigInt naive(p.init);  // the unrounded value, one multiplication per level past 0
        for (int level = -3; level < 2000; ++level, w.Next()) {
            ASSERT_EQ(w.level(), level);
            if (level > 0) naive = BigInt((p.rate + 1.0) * naive.value);
            ASSERT_EQ(Bits(w.raw()), Bits(naive.value)) << level << " " << p.rate;
            ASSERT_EQ(Bits(w.value().value),
                      Bits(Commons::ComputeLevelValue(level, p.init, p.rate, p.add).value))
                << level << " " << p.rate;
        }
    }
}

TEST(CommonsLevelWalker, StartsAndSeeksAnywhere) {
    const double init = 12.3, rate = 0.07, add = 1;
    Commons::LevelValueWalker w(100000, init, rate, add);
    for (int i = 0; i < 100; ++i) w.Next();
    EXPECT_EQ(w.level(), 100100);
    EXPECT_EQ(Bits(w.value().value), Bits(NaiveLevelValue(100100, init, rate, add).value));
    w.Seek(100200);
    EXPECT_EQ(Bits(w.value().value), Bits(NaiveLevelValue(100200, init, rate, add).value));
    w.Seek(700);  // backwards: starts over
    EXPECT_EQ(Bits(w.value().value), Bits(NaiveLevelValue(700, init, rate, add).value));
    w.Seek(-5);
    EXPECT_EQ(w.value().value, 14);  // ceil(12.3) + 1
    w.Seek(1);
    EXPECT_EQ(Bits(w.value().value), Bits(NaiveLevelValue(1, init, rate, add).value));
}

TEST(CommonsLevelWalker, SumOverLevelsMatchesTheNaiveSum) {
    struct Range {
        int from, to;
        double init, rate, add;
    };
    const Range ranges[] = {{0, 50, 500, 0.05, 0},  {290, 310, 500, 0.05, 0},        {1000, 1100, 1, 1.0, 3},
                            {-5, 5, 12.3, 0.07, 0}, {100000, 100010, 12.3, 0.07, 1}, {7, 7, 1, 1, 1}};
    for (const Range& r : ranges) {
        BigInt naive(0);
        for (int l = r.from; l < r.to; ++l) naive += NaiveLevelValue(l, r.init, r.rate, r.add);
        EXPECT_EQ(Bits(Commons::SumLevelValues(r.from, r.to, r.init, r.rate, r.add).value), Bits(naive.value))
            << r.from << ".." << r.to;
    }
    EXPECT_EQ(Commons::SumLevelValues(5, 2, 1, 1, 1).value, 0);
}

TEST(CommonsLowLevelValue, Table) {
    EXPECT_EQ(Commons::ComputeLowLevelValue(10, 100, 0.1, 5).value, 205);  // 100 * 2, rounded up, + 5
    EXPECT_EQ(Commons::ComputeLowLevelValue(0, 12.3, 0.5, 0).value, 13);
    EXPECT_EQ(Commons::ComputeLowLevelValue(3, 10, 0.05, 0).value, 12);   // 11.5 rounded up
    EXPECT_EQ(Commons::ComputeLowLevelValue(-10, 10, 0.05, 0).value, 5);  // 10 * 0.5
    EXPECT_EQ(Commons::ComputeLowLevelValue(1000, 1e9, 1, 0.5).value, 1001e9 + 0.5);
    EXPECT_EQ(Commons::ComputeLowLevelValue(10, 1e308, 1e10, 0).value, BigInt::kMax);
}

TEST(CommonsIntLevelValue, Table) {
    struct Case {
        int level, init, div, add, want;
    };
    const Case cases[] = {
        {7, 2, 5, 10, 25},  // 10 * 1 + 14 + 1
        {0, 2, 5, 10, 1},
        {4, 2, 5, 10, 9},
        {5, 2, 5, 10, 21},
        {-7, 2, 5, 10, -33},  // floor(-1.4) = -2: -20 - 14 + 1
        {7, 2, 0, 10, 15},    // no divisor, no step bonus
        // The quotient is taken in single precision: 16777217 becomes 16777216 first.
        {16777217, 0, 1, 1, 16777217},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commons::ComputeIntLevelValue(c.level, c.init, c.div, c.add), c.want)
            << c.level << " " << c.init << " " << c.div << " " << c.add;
    // Overflow wraps like 32-bit arithmetic instead of being undefined.
    EXPECT_EQ(Commons::ComputeIntLevelValue(65536, 65536, 1, 0), 1);
}

TEST(CommonsValue, PercentRoundedDownAtLeastOne) {
    struct Case {
        int value, percent, want;
    };
    const Case cases[] = {{7, 50, 3},     {0, 50, 1},   {10, 50, 5}, {199, 1, 1},        {1, 1, 1},
                          {250, 40, 100}, {-7, 50, -4}, {3, 150, 4}, {123456, 10, 12345}};
    for (const Case& c : cases)
        EXPECT_EQ(Commons::ComputeValue(c.value, c.percent), c.want) << c.value << " " << c.percent;
}

TEST(CommonsVersion, DifferenceInThousandths) {
    struct Case {
        const char* a;
        const char* b;
        int want;
    };
    const Case cases[] = {
        {"0.0", "0.0", 0},
        {"abc", "1.0", 0},
        {"1.0", "abc", 0},
        {"", "1.0", 0},
        {"1.0", "1.5", -500},
        {"1.5", "1.0", 500},
        {"1.10", "1.9", -800},   // decimal numbers, not dotted versions
        {"1.2345", "1.234", 0},  // only three decimals count
        {"0.1", "0", 100},
        {"2", "1.999", 1},
        {" 1.5 ", "1.5", 0},
        {"+1.5", "-1", 2500},
        {".5", "0", 500},
        {"1e3", "0", 1000000},
        {"1.5.1", "1.0", 0},      // not a number
        {"1,5", "1.0", 14000},    // no decimal comma: a comma groups thousands
        {"1,000", "0", 1000000},  // but thousands separators
        {"NaN", "1.0", 0},
        {"1e39", "1.0", 0},  // beyond single precision
        {"3e6", "-3e6", std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Commons::CompareVersion(c.a, c.b), c.want) << "\"" << c.a << "\" \"" << c.b << "\"";
}

TEST(CommonsVersion, ReadsInAGivenCulture) {
    const platform::Culture& de = platform::Culture::Get("en-DE");
    EXPECT_EQ(Commons::CompareVersion("1,5", "1,0", de), 500);
    EXPECT_EQ(Commons::CompareVersion("1.5", "1", de), 14000);  // "." groups thousands there
    const platform::Culture& se = platform::Culture::Get("en-SE");
    EXPECT_EQ(Commons::CompareVersion("1 000,5", "0", se), 1000500);
    // The current culture does not change how stored versions read.
    platform::CultureScope scope("en-DE");
    EXPECT_EQ(Commons::CompareVersion("1.0", "1.5"), -500);
}

TEST(CommonsRandomPosition, FrontFaceOfTheBox) {
    const platform::Vec3 pos(100, 20, 5), size(40, 10, 80);
    platform::Random random(99);
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (int i = 0; i < 2000; ++i) {
        platform::Vec3 p = Commons::ConvertRandomPosition(pos, size, random);
        ASSERT_GE(p.x, 80);
        ASSERT_LE(p.x, 120);
        ASSERT_EQ(p.y, 20);  // same depth
        ASSERT_GE(p.z, 5);
        ASSERT_LE(p.z, 85);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // Across the whole width and up the whole height.
    EXPECT_LT(minX, 82);
    EXPECT_GT(maxX, 118);
    EXPECT_LT(minZ, 8);
    EXPECT_GT(maxZ, 82);
}

TEST(CommonsRandomPosition, DrawsFromTheEnginesSourceXFirst) {
    platform::Engine engine;
    engine.random().Seed(1234);
    platform::Random same(1234);
    const platform::Vec3 pos(0, 0, 0), size(10, 4, 6);
    platform::Vec3 got = Commons::ConvertRandomPosition(pos, size);
    float x = same.Range(-5.0f, 5.0f);
    float z = same.Range(0.0f, 6.0f);
    EXPECT_EQ(got, platform::Vec3(x, 0, z));
}

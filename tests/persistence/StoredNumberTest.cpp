/*
 * Holds the text form of stored numbers to fixed references: printf and fmt for reals,
 * std::to_string for integers, and tables for what parsing accepts. Random values use constant
 * seeds, so a failure repeats on the next run. The stored text has to be the same on every device,
 * whatever its locale.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "persistence/StoredNumber.h"

namespace runehold::stored {
namespace {

// The general form with 7 and 15 digits is printf's %G in the C locale; check it over many values.
TEST(StoredNumber, RealsMatchTheGeneralFormOfTheCLocale) {
    std::mt19937_64 rng(17);
    char buf[64];
    for (int i = 0; i < 20000; ++i) {
        double d =
            std::ldexp(static_cast<double>(rng() % 10000000) / 997.0, static_cast<int>(rng() % 400) - 200);
        if (rng() % 2) d = -d;
        std::snprintf(buf, sizeof buf, "%.15G", d);
        ASSERT_EQ(FormatDouble(d), buf);
        float f = static_cast<float>(d);
        // The doubles reach far beyond the float range, so some become infinite here; those are
        // written by name and not in the form snprintf gives.
        if (!std::isfinite(f)) continue;
        std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(f));
        ASSERT_EQ(FormatFloat(f), buf);
    }
}

// Whole numbers take a shorter road; it must give fmt's "G" text to the byte, at the borders of the
// digit counts, near them and for negative zero.
TEST(StoredNumber, WholeNumbersMatchTheGeneralForm) {
    // Holds both sides of the digit limits: 9999999 and 1e7 for the 7 digits of a float,
    // 999999999999999 and 1e15 for the 15 of a double. 16777217 is the first whole number a float
    // cannot hold.
    std::vector<double> values = {0.0, -0.0, 1, -1, 9999999, 1e7, 1e7 + 1, -9999999, -1e7, 16777216, 16777217,
                                  999999999999999.0, 1e15, -999999999999999.0, -1e15, 9007199254740992.0,
                                  1e300, -1e300, 4294967296.0, -2147483648.0};
    std::mt19937_64 rng(23);
    for (int i = 0; i < 20000; ++i) {
        // A shift of 0 to 63 bits spreads the numbers over all lengths, where unshifted ones would
        // nearly all be huge.
        const double whole = static_cast<double>(static_cast<int64_t>(rng() >> (rng() % 64)));
        values.push_back(i % 2 ? whole : -whole);
        // The closest neighbours of a small whole number have a fraction and must not be taken for
        // whole.
        values.push_back(std::nextafter(whole, 0.0));
        values.push_back(std::nextafter(whole, 1e300));
    }
    char buf[64];
    for (double d : values) {
        ASSERT_EQ(FormatDouble(d), fmt::format("{:.{}G}", d, 15)) << d;
        std::snprintf(buf, sizeof buf, "%.15G", d);
        ASSERT_EQ(FormatDouble(d), buf);
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) continue;  // saved by name, checked below
        ASSERT_EQ(FormatFloat(f), fmt::format("{:.{}G}", static_cast<double>(f), 7)) << f;
        ASSERT_EQ(FormatFloat(std::nextafter(f, 0.0f)),
                  fmt::format("{:.{}G}", static_cast<double>(std::nextafter(f, 0.0f)), 7));
    }
}

TEST(StoredNumber, SpecialValues) {
    EXPECT_EQ(FormatDouble(INFINITY), "Infinity");
    EXPECT_EQ(FormatDouble(-INFINITY), "-Infinity");
    EXPECT_EQ(FormatDouble(NAN), "NaN");
    EXPECT_EQ(ParseDouble("Infinity"), INFINITY);
    // NaN is unequal even to itself, so an equality check could not pass.
    EXPECT_TRUE(std::isnan(*ParseDouble("NaN")));
    // Written as a subtraction because the positive literal 9223372036854775808 does not fit a
    // long long.
    EXPECT_EQ(FormatInt(-9223372036854775807LL - 1), "-9223372036854775808");
}

TEST(StoredNumber, TheDeviceLocaleChangesNothing) {
    // Where a German locale is installed, printf would write a decimal comma; the stored form must not.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied, because later setlocale calls may overwrite the returned string.
    std::string saved = old ? old : "C";
    bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8");
    EXPECT_EQ(FormatFloat(0.5f), "0.5");
    EXPECT_EQ(FormatDouble(1234.5), "1234.5");
    EXPECT_EQ(ParseFloat("0.5"), 0.5f);
    EXPECT_FALSE(ParseFloat("0,5"));
    // The locale belongs to the whole process, and the skip below leaves the function, so it is
    // restored first.
    std::setlocale(LC_ALL, saved.c_str());
    if (!switched) GTEST_SKIP() << "no comma locale installed; checked under the C locale only";
}

TEST(StoredNumber, IntegersTable) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Surrounding blanks and one sign are accepted. One past the largest value, 2147483648, gives
    // no value instead of wrapping, and digits outside ASCII are refused.
    const Case cases[] = {{"0", 0},
                          {"-0", 0},
                          {"+7", 7},
                          {"  42\t", 42},
                          {"2147483647", 2147483647},
                          {"-2147483648", -2147483647 - 1},
                          {"2147483648", {}},
                          {"", {}},
                          {" ", {}},
                          {"+", {}},
                          {"-", {}},
                          {"1 2", {}},
                          {"1.0", {}},
                          {"0x1", {}},
                          {"١٢", {}}};
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;
}

TEST(StoredNumber, IntegersWriteAsPlainDecimal) {
    // INT64_MIN is the hard one: it has no positive counterpart, so a formatter that simply
    // negates would overflow.
    for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{7}, int64_t{-2147483647 - 1}, int64_t{2147483647},
                      int64_t{1000000007}, INT64_MAX, INT64_MIN})
        EXPECT_EQ(FormatInt(v), std::to_string(v));
}

}  // namespace
}  // namespace runehold::stored

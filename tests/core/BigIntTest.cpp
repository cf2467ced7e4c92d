#include "core/BigInt.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/BigIntField.h"
#include "core/BigIntSteps.h"
#include "platform/Culture.h"

using runehold::BigInt;

namespace {

constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

// The fixed-point form as the game's formatter works: |x| to 15 significant digits, then rounded half
// away from zero to `decimals` places, done on decimal strings. No sign for a zero result.
std::string RefFixed(double x, int decimals) {
    if (std::isnan(x)) return "NaN";
    bool neg = std::signbit(x);
    std::string sci = fmt::format("{:.14e}", std::fabs(x));  // d.dddddddddddddde±X
    std::string digits = sci.substr(0, 1) + sci.substr(2, 14);
    int exp = std::stoi(sci.substr(sci.find('e') + 1));
    // digits[0] is the 10^exp place. Pad so that both the units place and the rounding place exist.
    int lead = 0;  // zeros put in front
    if (exp < 0) {
        lead = -exp;
        digits.insert(0, static_cast<size_t>(lead), '0');
    }
    int intLen = (exp < 0 ? 0 : exp) + 1;  // digits before the point
    while (static_cast<int>(digits.size()) < intLen + decimals + 1) digits += '0';
    bool up = digits[static_cast<size_t>(intLen + decimals)] >= '5';
    std::string kept = digits.substr(0, static_cast<size_t>(intLen + decimals));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[static_cast<size_t>(i)] == '9') kept[static_cast<size_t>(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[static_cast<size_t>(i)];
    }
    while (kept.size() > static_cast<size_t>(decimals + 1) && kept[0] == '0') kept.erase(0, 1);
    if (kept.size() < static_cast<size_t>(decimals + 1))
        kept.insert(kept.begin(), static_cast<size_t>(decimals + 1) - kept.size(), '0');
    std::string out = kept.substr(0, kept.size() - static_cast<size_t>(decimals));
    if (decimals > 0) {
        out += '.';
        out.append(kept, kept.size() - static_cast<size_t>(decimals));
    }
    bool zero = kept.find_first_not_of('0') == std::string::npos;
    if (neg && !zero) out.insert(out.begin(), '-');
    return out;
}

std::string RefSuffix(int i) {
    std::string s;
    int a;
    do {
        a = i - 1;
        s.insert(s.begin(), static_cast<char>('a' + a % 26));
        i = a / 26;
    } while (a > 25);
    return s;
}

// The short form step by step: true divisions by 1000, the cut mantissa, the letters; a mantissa
// whose cut digits carry into the next decade is shown in that decade's form.
std::string RefShort(double value) {
    double v = BigInt(value).value;
    if (std::isnan(v)) return "NaN";
    if (v < 1000) return RefFixed(v, 0);
    int i = 0;
    while (v >= 1000) {
        v /= 1000;
        ++i;
    }
    std::string m;
    if (v >= 100) {
        m = RefFixed(v - 0.5, 0);
        if (m == "1000") {
            m = "1.00";
            ++i;
        }
    } else if (v >= 10) {
        m = RefFixed(v - 0.05, 1);
        if (m == "100.0") m = "100";
    } else {
        m = RefFixed(v - 0.005, 2);
        if (m == "10.00") m = "10.0";
    }
    return m + RefSuffix(i);
}

class BigIntText : public ::testing::Test {
  protected:
    platform::CultureScope culture_{"en-US"};
};

}  // namespace

TEST_F(BigIntText, ShortFormTable) {
    struct Case {
        double v;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {999.4, "999"},
        {0.5, "1"},  // below 1000: rounded half away from zero
        {2.5, "3"},
        {-0.5, "-1"},
        {-0.4, "0"},  // no "-0"
        {-5000, "-5000"},
        {-1234567.8, "-1234568"},
        {1000, "1.00a"},
        {1234, "1.23a"},
        {1999, "1.99a"},
        {12345, "12.3a"},
        {123456, "123a"},
        {999999, "999a"},
        {1000000, "1.00b"},
        {1e9, "1.00c"},
        {1e78, "1.00z"},
        {1e81, "1.00aa"},
        {1e300, "1.00cv"},
        {kMax, "179cx"},
        // Cut, not rounded ...
        {1239.99, "1.23a"},
        {99999.9, "99.9a"},
        {999999.9, "999a"},
        // ... except within the formatter's 15 digits of the next step.
        {1999.9999999999998, "2.00a"},
        {9999.999999999998, "10.0a"},
        {99999.99999999999, "100a"},
        {999999.9999999999, "1.00b"},
    };
    for (const Case& c : cases) EXPECT_EQ(BigInt(c.v).ToString(), c.text) << fmt::format("{:.17g}", c.v);
}

// Every power of ten a double holds, as the literal 1eN gives it: the exact path of the short form.
TEST_F(BigIntText, EveryPowerOfTenShowsItsStep) {
    const char* const mantissa[] = {"1.00", "10.0", "100"};
    for (int n = 0; n <= 308; ++n) {
        const double v = std::strtod(fmt::format("1e{}", n).c_str(), nullptr);
        const std::string want = n < 3 ? fmt::format("{}", static_cast<int>(v)) : mantissa[n % 3] + RefSuffix(n / 3);
        EXPECT_EQ(BigInt(v).ToString(), want) << n;
        EXPECT_EQ(BigInt(v).ToString(), RefShort(v)) << n;
    }
}

TEST_F(BigIntText, SuffixLettersCountThousands) {
    struct Case {
        int i;
        const char* suffix;
    };
    const Case cases[] = {{1, "a"},   {2, "b"},   {3, "c"},   {26, "z"},  {27, "aa"},
                          {28, "ab"}, {52, "az"}, {53, "ba"}, {102, "cx"}};
    for (const Case& c : cases) {
        double v = std::stod(fmt::format("1.5e{}", 3 * c.i));
        EXPECT_EQ(BigInt(v).ToString(), std::string("1.50") + c.suffix) << c.i;
    }
}

TEST_F(BigIntText, NaNAndInfinityTexts) {
    EXPECT_EQ(BigInt(kNaN).ToString(), "NaN");
    EXPECT_EQ(BigInt(kNaN).ToString("N"), "NaN");
    EXPECT_EQ((BigInt(0) / BigInt(0)).ToString(), "NaN");
    // A value written straight into the field is shown as the clamp would have stored it.
    BigInt raw;
    raw.value = kInf;
    EXPECT_EQ(raw.ToString(), "179cx");
}

// The short form against the step-by-step rule, over many magnitudes and right at the display steps,
// where the divisions' rounding and the 15-digit reduction decide the digits.
TEST_F(BigIntText, ShortFormMatchesStepByStepRule) {
    std::vector<double> values;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> exponent(0, 308.2);
    for (int n = 0; n < 20000; ++n) values.push_back(std::pow(10.0, exponent(rng)));
    std::uniform_int_distribution<int> shown(100, 999);
    for (int i = 1; i <= 102; ++i) {
        std::vector<double> steps = {1.0, 1.5, 2.0, 9.99, 10.0, 12.3, 99.9, 100.0, 999.0, 999.9, 1000.0};
        for (int n = 0; n < 8; ++n) steps.push_back(shown(rng) / std::pow(10.0, n % 3));
        for (double m : steps) {
            double v = std::strtod(fmt::format("{}e{}", m, 3 * i).c_str(), nullptr);
            if (!(v <= kMax)) continue;
            double up = v, down = v;
            for (int k = 0; k < 40; ++k) {  // the last few ulps either side
                values.push_back(up);
                values.push_back(down);
                up = std::nextafter(up, kInf);
                down = std::nextafter(down, 0.0);
            }
            for (double rel : {1e-13, 3e-13, 1e-12, 3e-12, 1e-11, 3e-11, 1e-10, 1e-9}) {
                values.push_back(v * (1 + rel));
                values.push_back(v * (1 - rel));
            }
        }
    }
    for (double v : {0.1, 0.49999999999999994, 999.5, 999.4999999999999, -999.5, -1e20, 1e-300})
        values.push_back(v);
    int mismatches = 0;
    for (double v : values) {
        if (!(v <= kMax)) continue;
        std::string got = BigInt(v).ToString();
        std::string want = RefShort(v);
        if (got != want && ++mismatches <= 10)
            ADD_FAILURE() << fmt::format("{:.17g}: {} != {}", v, got, want);
    }
    EXPECT_EQ(mismatches, 0);
}

// The shortcuts of the short form (the fast cut from one multiplication, the table of powers of ten)
// against the plain divisions they stand in for, over many random values: any magnitude, any bit
// pattern, and the last ulps either side of every shown step and of every half below 1000, in a
// culture with each separator.
TEST(BigIntShortcuts, AgreeWithThePlainDivisions) {
    std::vector<double> values;
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> exponent(3, 308.26);
    for (int n = 0; n < 100000; ++n) values.push_back(std::pow(10.0, exponent(rng)));
    // Uniform over the bit patterns of 1000 .. the largest double.
    const uint64_t lowBits = 0x408f400000000000ULL;  // 1000
    const uint64_t highBits = 0x7fefffffffffffffULL;
    std::uniform_int_distribution<uint64_t> bits(lowBits, highBits);
    for (int n = 0; n < 100000; ++n) {
        const uint64_t b = bits(rng);
        double v;
        std::memcpy(&v, &b, sizeof v);
        values.push_back(v);
    }
    // Every shown step m * 1000^i (m of three digits in each decade) and a few ulps either side.
    std::uniform_int_distribution<int> shown(100, 999);
    for (int i = 1; i <= 102; ++i)
        for (int n = 0; n < 60; ++n) {
            double v = std::strtod(fmt::format("{}e{}", shown(rng), 3 * i - n % 3).c_str(), nullptr);
            for (int k = 0; k < 6 && v >= 1000; ++k) v = std::nextafter(v, 0.0);
            for (int k = 0; k < 13 && v <= kMax; ++k) {
                values.push_back(v);
                v = std::nextafter(v, kInf);
            }
        }
    // Below 1000: whole numbers, anything, and the last ulps either side of every half.
    std::uniform_real_distribution<double> small(0, 1000);
    for (int n = 0; n < 20000; ++n) values.push_back(small(rng));
    for (int whole = 0; whole < 1000; ++whole) {
        values.push_back(whole);
        double up = whole + 0.5, down = up;
        for (int k = 0; k < 6; ++k) {
            values.push_back(up);
            values.push_back(down);
            up = std::nextafter(up, kInf);
            down = std::nextafter(down, 0.0);
        }
    }
    for (const char* name : {"en-US", "en-DE"}) {
        const platform::Culture& culture = platform::Culture::Get(name);
        int mismatches = 0;
        for (double v : values) {
            const std::string fast = BigInt(v).ToString(culture);
            const std::string plain = runehold::ShortFormByDivisions(v, culture);
            if (fast != plain && ++mismatches <= 10)
                ADD_FAILURE() << fmt::format("{} {:.17g}: {} != {}", name, v, fast, plain);
        }
        EXPECT_EQ(mismatches, 0) << name;
    }
}

TEST_F(BigIntText, FullFormWithThousandsSeparators) {
    EXPECT_EQ(BigInt(1234567).ToString("N"), "1,234,567");
    EXPECT_EQ(BigInt(1234567).ToString("N0"), "1,234,567");
    EXPECT_EQ(BigInt(-1234567).ToString("N"), "-1,234,567");
    EXPECT_EQ(BigInt(999).ToString("N"), "999");
    EXPECT_EQ(BigInt(999.5).ToString("N"), "1,000");
    EXPECT_EQ(BigInt(0.4).ToString("N"), "0");
    EXPECT_EQ(BigInt(1234.0).ToString("n"), "1.23a");  // only a capital N asks for the full form
    EXPECT_EQ(BigInt(1234.0).ToString(""), "1.23a");
    // Past 15 significant digits the formatter writes zeros.
    EXPECT_EQ(BigInt(123456789012345678.0).ToString("N"), "123,456,789,012,346,000");
    std::string max = BigInt(kMax).ToString("N");
    EXPECT_EQ(max.substr(0, 24), "179,769,313,486,232,000,");
    EXPECT_EQ(max.size(), 309u + 102u);  // 309 digits in 103 groups
}

TEST(BigIntCulture, SeparatorsFollowTheCurrentCulture) {
    struct Case {
        const char* culture;
        const char* full;
        const char* shortForm;
    };
    const Case cases[] = {
        {"en-US", "1,234,567", "1.23b"},
        {"en-GB", "1,234,567", "1.23b"},
        {"en-DE", "1.234.567", "1,23b"},
        {"en-IN", "12,34,567", "1.23b"},
        {"en-CH",
         "1\xE2\x80\x99"
         "234\xE2\x80\x99"
         "567",
         "1.23b"},
        {"en-SE",
         "1\xC2\xA0"
         "234\xC2\xA0"
         "567",
         "1,23b"},
        {"en-KR", "1,234,567", "1.23b"},
        {"xx-YY", "1,234,567", "1.23b"},  // unknown: the default culture
    };
    for (const Case& c : cases) {
        platform::CultureScope scope(c.culture);
        EXPECT_EQ(BigInt(1234567).ToString("N"), c.full) << c.culture;
        EXPECT_EQ(BigInt(1234567).ToString(), c.shortForm) << c.culture;
    }
    platform::CultureScope scope("en-IN");
    EXPECT_EQ(BigInt(1234567890123.0).ToString("N"), "12,34,56,78,90,123");
    EXPECT_EQ(BigInt(12.0).ToString("N"), "12");
    // An explicit culture does not depend on the current one.
    EXPECT_EQ(BigInt(12345).ToString(platform::Culture::Get("en-DE")), "12,3a");
    EXPECT_EQ(BigInt(12345).ToString("N", platform::Culture::Get("en-DE")), "12.345");
}

TEST(FixedForm, FifteenDigitsThenHalfAwayFromZeroInTheCulture) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {12.25, 1, "12.3"},  // 12.25 is exact in binary: half away from zero, not to even
        {0.15, 1, "0.2"},    // 0.1499999... in binary, 0.15 at 15 digits
        {12.34, 1, "12.3"}, {1.5, 0, "2"},     {2.5, 0, "3"},
        {0.5, 0, "1"},      {0.4, 0, "0"},     {-2.5, 0, "-3"},
        {-0.04, 1, "0.0"},                                                    // a zero shows no sign
        {1.005, 2, "1.01"}, {100, 1, "100.0"}, {1234567.25, 1, "1234567.3"},  // no group separators
        {0, 2, "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(runehold::FormatFixed(c.v, c.decimals), c.text) << c.v << " F" << c.decimals;
    platform::CultureScope scope("en-DE");
    EXPECT_EQ(runehold::FormatFixed(12.25, 1), "12,3");
    EXPECT_EQ(runehold::FormatFixed(1234.5, 0), "1235");
    EXPECT_EQ(runehold::FormatFixed(12.25, 1, platform::Culture::Get("en-US")), "12.3");
}

TEST(BigIntValue, InfinityClampsToTheLargestDouble) {
    EXPECT_EQ(BigInt(kInf).value, kMax);
    EXPECT_EQ(BigInt(-kInf).value, kMax);
    EXPECT_EQ((BigInt(1e300) * BigInt(1e300)).value, kMax);
    EXPECT_EQ((BigInt(kMax) + BigInt(kMax)).value, kMax);
    EXPECT_EQ((BigInt(5) / BigInt(0)).value, kMax);
    EXPECT_TRUE(std::isnan((BigInt(0) / BigInt(0)).value));
    BigInt a(kMax);
    a *= BigInt(2);
    EXPECT_EQ(a.value, kMax);
    EXPECT_EQ(a.ToString(), "179cx");
}

TEST(BigIntValue, ArithmeticAndComparison) {
    EXPECT_EQ((BigInt(3) - BigInt(5)).value, -2);
    EXPECT_LT(BigInt(3) - BigInt(5), BigInt(0));
    EXPECT_EQ((BigInt(1.5) * 4).value, 6);
    EXPECT_TRUE(BigInt(2).Equals(BigInt(2.0)));
    EXPECT_FALSE(BigInt(2).Equals(BigInt(2.5)));
    EXPECT_FLOAT_EQ(BigInt(0.25).fValue(), 0.25f);
    const BigInt n(kNaN);
    EXPECT_FALSE(n == n);
    EXPECT_TRUE(n != n);
    EXPECT_FALSE(n < BigInt(1));
    EXPECT_FALSE(n >= BigInt(1));
    EXPECT_FALSE(n.Equals(n));
}

TEST(BigIntValue, HashCodeTruncatesAndSaturates) {
    struct Case {
        double v;
        int32_t hash;
    };
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0, 0},
        {2147483647.9, 2147483647},
        {1e20, std::numeric_limits<int32_t>::max()},
        {-2147483648.9, std::numeric_limits<int32_t>::min()},
        {-1e20, std::numeric_limits<int32_t>::min()},
        {kMax, std::numeric_limits<int32_t>::max()},
        {kNaN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(BigInt(c.v).GetHashCode(), c.hash) << c.v;
}

TEST(BigIntField, ReadsJsonNumbers) {
    using Traits = platform::FieldTraits<BigInt>;
    BigInt out;
    std::string error;
    ASSERT_TRUE(Traits::Parse(platform::Json(1500), out, error));
    EXPECT_EQ(out.value, 1500);
    ASSERT_TRUE(Traits::Parse(platform::Json::parse("2.5e300"), out, error));
    EXPECT_EQ(out.value, 2.5e300);
    ASSERT_TRUE(Traits::Parse(platform::Json(kInf), out, error));
    EXPECT_EQ(out.value, kMax);
    out = BigInt(7);
    EXPECT_FALSE(Traits::Parse(platform::Json("100"), out, error));
    EXPECT_NE(error.find("number"), std::string::npos);
    EXPECT_EQ(out.value, 7);  // left as it was
    std::vector<BigInt> list;
    ASSERT_TRUE(
        platform::FieldTraits<std::vector<BigInt>>::Parse(platform::Json::parse("[1, 2e10]"), list, error));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].value, 2e10);
}

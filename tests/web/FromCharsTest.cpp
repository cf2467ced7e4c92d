// std::from_chars for reals: the browser build supplies its own (web/compat/charconv) because its
// libc++ lacks them; the same table runs natively against the standard library as the reference.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Sentinel stored before each call, so a failed parse that writes to its output shows up. No
// successful row may expect 42, or a missing write would pass unnoticed.
constexpr double kUnchanged = 42.0;
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* text;
    std::chars_format format;
    std::errc ec;
    // Characters consumed from the start of text. It is 0 for BAD, but a RANGE row still consumes
    // the whole number: "1e400" expects 5.
    int used;
    double value;  // kUnchanged when the call must leave it alone
};

constexpr auto G = std::chars_format::general;
constexpr auto F = std::chars_format::fixed;
constexpr auto S = std::chars_format::scientific;
constexpr auto H = std::chars_format::hex;
constexpr auto OK = std::errc{};
constexpr auto BAD = std::errc::invalid_argument;
constexpr auto RANGE = std::errc::result_out_of_range;

// The format decides how the same characters split. "1e5" is 100000 under G, but F stops at the e
// and yields 1 with one character used. Under H the e is a digit, so "1e5x" gives 0x1e5 = 485, and
// "1e-310" stops at the minus with 0x1e = 30. In "1.8p1" the p starts a binary exponent: 1.5 * 2 =
// 3.
const Case kDoubleCases[] = {
    {"1.5", G, OK, 3, 1.5},
    {"-0.25e2x", G, OK, 7, -25.0},
    {"1E5", G, OK, 3, 1e5},
    {"1e+05", G, OK, 5, 1e5},
    {"1.5e", G, OK, 3, 1.5},  // an exponent without digits is not part of the number
    {"1.5e+", G, OK, 3, 1.5},
    {".5", G, OK, 2, 0.5},
    {"5.", G, OK, 2, 5.0},
    {"00012", G, OK, 5, 12.0},
    {"0.1", G, OK, 3, 0.1},  // correctly rounded
    {"123456789012345678901234567890", G, OK, 30, 1.2345678901234568e+29},
    {"1.7976931348623158e308", G, OK, 22, 1.7976931348623157e308},
    {"4.9e-324", G, OK, 8, 4.9406564584124654e-324},  // subnormals are in range
    {"1e-310", G, OK, 6, 9.9999999999999694e-311},
    {"1.7976931348623159e308", G, RANGE, 22, kUnchanged},
    {"1e400", G, RANGE, 5, kUnchanged},
    {"-1e400", G, RANGE, 6, kUnchanged},
    {"2e-324", G, RANGE, 6, kUnchanged},  // underflows to zero
    {"1e-30000000000000000000", G, RANGE, 23, kUnchanged},
    {"0e99999", G, OK, 7, 0.0},
    {"inf", G, OK, 3, kInf},
    {"infinit", G, OK, 3, kInf},
    {"-Infinity", G, OK, 9, -kInf},
    {"nan(123)", G, OK, 8, kNaN},
    {"NaN(", G, OK, 3, kNaN},
    {"nanx", G, OK, 3, kNaN},
    {"0x1p3", G, OK, 1, 0.0},  // no hex prefix outside chars_format::hex
    {"+1", G, BAD, 0, kUnchanged},
    {" 1", G, BAD, 0, kUnchanged},
    {"", G, BAD, 0, kUnchanged},
    {"-", G, BAD, 0, kUnchanged},
    {".", G, BAD, 0, kUnchanged},
    {"e5", G, BAD, 0, kUnchanged},
    {"1e5", F, OK, 1, 1.0},           // fixed refuses exponents
    {"1.25", S, BAD, 0, kUnchanged},  // scientific needs one
    {"1.25e1", S, OK, 6, 12.5},
    {"1e5x", H, OK, 3, 485.0},
    {"1.8p1", H, OK, 5, 3.0},
    {"1e-310", H, OK, 2, 30.0},
};

TEST(FromChars, DoubleFollowsTheStandardRules) {
    for (const Case& c : kDoubleCases) {
        // The expectations below do not name their row, so the trace adds the text and the format
        // to any failure.
        SCOPED_TRACE(std::string("\"") + c.text + "\" format " + std::to_string(static_cast<int>(c.format)));
        double value = kUnchanged;
        auto [ptr, ec] = std::from_chars(c.text, c.text + std::strlen(c.text), value, c.format);
        EXPECT_EQ(ec, c.ec);
        EXPECT_EQ(ptr - c.text, c.used);
        // NaN compares unequal even to itself, so it needs its own branch. The sentinel is not
        // NaN, so passing also proves that value was written.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(value));
        } else {
            EXPECT_EQ(value, c.value);
            // 0.0 == -0.0 holds, so only the sign bit can tell a wrongly signed zero apart.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value));
        }
    }
}

TEST(FromChars, NegativeZeroAndNaNKeepTheirSign) {
    for (const char* text : {"-0", "-0.0e3", "-nan"}) {
        double value = kUnchanged;
        auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), value);
        EXPECT_EQ(ec, std::errc{}) << text;
        // The end pointer must land on the literal's terminator, which means the whole text was
        // consumed.
        EXPECT_EQ(*ptr, '\0') << text;
        EXPECT_TRUE(std::signbit(value)) << text;
    }
}

// 1e39 and 1e-310 both fit a double but lie outside float's range, so they must fail here and
// leave the 42.0f set in the loop. 1e-40 is a float subnormal and must succeed.
TEST(FromChars, FloatRoundsOnceAndHasItsOwnRange) {
    struct FloatCase {
        const char* text;
        std::errc ec;
        float value;
    };
    const FloatCase cases[] = {
        {"0.1", std::errc{}, 0.1f},
        // Nearest float to this is 1.0000001f; through double it would round twice to 1.0f.
        {"1.000000059604644775390625000001", std::errc{}, 1.00000012f},
        {"3.4028235e38", std::errc{}, 3.4028235e38f},
        {"1e39", std::errc::result_out_of_range, 42.0f},
        {"1e-310", std::errc::result_out_of_range, 42.0f},
        {"1e-40", std::errc{}, 1e-40f},
    };
    for (const FloatCase& c : cases) {
        float value = 42.0f;
        auto [ptr, ec] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        EXPECT_EQ(ec, c.ec) << c.text;
        EXPECT_EQ(*ptr, '\0') << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

}  // namespace

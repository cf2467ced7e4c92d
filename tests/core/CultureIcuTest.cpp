// The culture table against ICU, where ICU is installed (a test-only dependency).
#include <gtest/gtest.h>

#include <string>

#include "core/BigInt.h"
#include "platform/Culture.h"

#ifdef RUNEHOLD_HAVE_ICU
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cstring>
#include <memory>

namespace {

// The parts of an ICU number format that ExpectSame compares, held as UTF-8 like the table's
// strings. sample is one whole formatted number, which shows the symbols and group sizes working
// together.
struct IcuFormat {
    std::string decimal, group, nan, minus, sample;
    int groupSize = 0, secondaryGroupSize = 0;
};

// n counts UTF-16 units, not characters. A failed conversion, such as a result longer than the
// 256-byte buffer, yields "?" rather than a partial string.
std::string Utf8(const UChar* s, int32_t n) {
    char buf[256];
    int32_t len = 0;
    UErrorCode e = U_ZERO_ERROR;
    u_strToUTF8(buf, sizeof(buf), &len, s, n, &e);
    return U_SUCCESS(e) ? std::string(buf, static_cast<size_t>(len)) : std::string("?");
}

IcuFormat Query(const std::string& locale) {
    UErrorCode e = U_ZERO_ERROR;
    std::unique_ptr<UNumberFormat, void (*)(UNumberFormat*)> f(
        unum_open(UNUM_DECIMAL, nullptr, 0, locale.c_str(), nullptr, &e), unum_close);
    EXPECT_TRUE(U_SUCCESS(e)) << locale;
    IcuFormat r;
    auto symbol = [&](UNumberFormatSymbol s) {
        UChar buf[32];
        UErrorCode err = U_ZERO_ERROR;
        int32_t n = unum_getSymbol(f.get(), s, buf, 32, &err);
        return Utf8(buf, n);
    };
    r.decimal = symbol(UNUM_DECIMAL_SEPARATOR_SYMBOL);
    r.group = symbol(UNUM_GROUPING_SEPARATOR_SYMBOL);
    r.nan = symbol(UNUM_NAN_SYMBOL);
    r.minus = symbol(UNUM_MINUS_SIGN_SYMBOL);
    r.groupSize = unum_getAttribute(f.get(), UNUM_GROUPING_SIZE);
    r.secondaryGroupSize = unum_getAttribute(f.get(), UNUM_SECONDARY_GROUPING_SIZE);
    // ICU gives no positive secondary size when all groups are equally long, so the primary one is
    // copied. 3 and 3 print 1,234,567,890, while 3 and 2 print 1,23,45,67,890.
    if (r.secondaryGroupSize <= 0) r.secondaryGroupSize = r.groupSize;
    unum_setAttribute(f.get(), UNUM_MAX_FRACTION_DIGITS, 0);
    unum_setAttribute(f.get(), UNUM_MINIMUM_GROUPING_DIGITS, 1);
    UChar out[64];
    // e still holds the status of unum_open, and ICU functions do nothing when handed a failure.
    int32_t n = unum_formatDouble(f.get(), 1234567890.0, out, 64, nullptr, &e);
    r.sample = Utf8(out, n);
    return r;
}

// EXPECT rather than ASSERT, so one run reports each field that differs. The last check goes
// through BigInt::ToString and so covers the formatting code as well as the table.
void ExpectSame(const platform::Culture& c, const IcuFormat& icu, const std::string& what) {
    EXPECT_EQ(c.decimalSeparator, icu.decimal) << what;
    EXPECT_EQ(c.groupSeparator, icu.group) << what;
    EXPECT_EQ(c.nanSymbol, icu.nan) << what;
    EXPECT_EQ(c.negativeSign, icu.minus) << what;
    EXPECT_EQ(c.groupSize, icu.groupSize) << what;
    EXPECT_EQ(c.secondaryGroupSize, icu.secondaryGroupSize) << what;
    EXPECT_EQ(runehold::BigInt(1234567890.0).ToString("N", c), icu.sample) << what;
}

}  // namespace

TEST(CultureIcu, TableMatchesIcu) {
    for (const platform::Culture& c : platform::Culture::All()) {
        std::string locale(c.name);
        // Table names put a hyphen at index 2 where ICU ids have an underscore: en-DE becomes
        // en_DE.
        locale[2] = '_';
        ExpectSame(c, Query(locale), locale);
    }
    ExpectSame(platform::Culture::Invariant(), Query("en_US"), "invariant");
}

// Every English locale ICU knows that the table lacks formats like the default culture, so the
// fallback gives the same result as an entry would.
TEST(CultureIcu, CountriesMissingFromTheTableFormatLikeTheDefault) {
    int checked = 0;
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const char* locale = uloc_getAvailable(i);
        // Keeps language plus two-letter country: en_GB has five characters and passes, en_001 has
        // six and is skipped.
        if (std::strncmp(locale, "en_", 3) != 0 || std::strlen(locale) != 5) continue;
        std::string name = std::string("en-") + (locale + 3);
        // Find is needed here because Get would answer a missing name with the default culture.
        if (platform::Culture::Find(name)) continue;
        ExpectSame(platform::Culture::Default(), Query(locale), locale);
        ++checked;
    }
    // Guards against an empty pass, where the loop skipped each locale and compared nothing.
    EXPECT_GT(checked, 0);
}

#else

// Has the same name as the test in the ICU build, so it shows up as skipped instead of vanishing
// from the report.
TEST(CultureIcu, TableMatchesIcu) {
    GTEST_SKIP() << "ICU was not found when the build was configured";
}

#endif

#include "core/BigInt.h"
#include "core/BigIntSteps.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Culture.h"
#include "platform/Math.h"

namespace runehold {

namespace {

using platform::Culture;

constexpr uint64_t kPow10[] = {1ULL,
                               10ULL,
                               100ULL,
                               1000ULL,
                               10000ULL,
                               100000ULL,
                               1000000ULL,
                               10000000ULL,
                               100000000ULL,
                               1000000000ULL,
                               10000000000ULL,
                               100000000000ULL,
                               1000000000000ULL,
                               10000000000000ULL,
                               100000000000000ULL,
                               1000000000000000ULL,
                               10000000000000000ULL,
                               100000000000000000ULL,
                               1000000000000000000ULL,
                               10000000000000000000ULL};

constexpr double kPow10d[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 1000^-i, each the nearest double.
constexpr double kInvPow1000[] = {
    1e-0,   1e-3,   1e-6,   1e-9,   1e-12,  1e-15,  1e-18,  1e-21,  1e-24,  1e-27,  1e-30,  1e-33,  1e-36,
    1e-39,  1e-42,  1e-45,  1e-48,  1e-51,  1e-54,  1e-57,  1e-60,  1e-63,  1e-66,  1e-69,  1e-72,  1e-75,
    1e-78,  1e-81,  1e-84,  1e-87,  1e-90,  1e-93,  1e-96,  1e-99,  1e-102, 1e-105, 1e-108, 1e-111, 1e-114,
    1e-117, 1e-120, 1e-123, 1e-126, 1e-129, 1e-132, 1e-135, 1e-138, 1e-141, 1e-144, 1e-147, 1e-150, 1e-153,
    1e-156, 1e-159, 1e-162, 1e-165, 1e-168, 1e-171, 1e-174, 1e-177, 1e-180, 1e-183, 1e-186, 1e-189, 1e-192,
    1e-195, 1e-198, 1e-201, 1e-204, 1e-207, 1e-210, 1e-213, 1e-216, 1e-219, 1e-222, 1e-225, 1e-228, 1e-231,
    1e-234, 1e-237, 1e-240, 1e-243, 1e-246, 1e-249, 1e-252, 1e-255, 1e-258, 1e-261, 1e-264, 1e-267, 1e-270,
    1e-273, 1e-276, 1e-279, 1e-282, 1e-285, 1e-288, 1e-291, 1e-294, 1e-297, 1e-300, 1e-303, 1e-306,
    0,  // past the last: read, never used, by the fast cut's look-ahead
};
constexpr int kInvPow1000Count = static_cast<int>(sizeof(kInvPow1000) / sizeof(kInvPow1000[0])) - 1;

// A positive number reduced to 15 significant digits: n * 10^(e - 14), 10^14 <= n <= 10^15.
struct Digits15 {
    uint64_t n;
    int e;
};

// Rounds x (positive, finite) to 15 significant digits, to nearest (ties to even), from its exact
// binary value: the precision at which the game's number formatter works.
Digits15 Round15(double x) {
    if (x >= 0.1 && x < 1e15) {
        // Exact: x = m * 2^-sh, so x * 10^k = m * 10^k / 2^sh, which fits in 128 bits.
        int e = -1;
        if (x >= 1.0) {
            e = 0;
            while (e < 14 && x >= kPow10d[e + 1]) ++e;
        }
        const int k = 14 - e;
        const uint64_t bits = platform::BitsOf(x);
        const uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
        const int sh = 1075 - static_cast<int>((bits >> 52) & 0x7ff);  // 3..56 in this range
        const unsigned __int128 p = static_cast<unsigned __int128>(m) * kPow10[k];
        uint64_t q = static_cast<uint64_t>(p >> sh);
        const unsigned __int128 rest = p - (static_cast<unsigned __int128>(q) << sh);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (sh - 1);
        if (rest > half || (rest == half && (q & 1))) ++q;
        return {q, e};
    }
    // Far from the display range: let {fmt} produce the correctly rounded digits.
    char buf[48];
    auto r = fmt::format_to_n(buf, sizeof(buf) - 1, "{:.14e}", x);
    *r.out = '\0';
    uint64_t n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') n = n * 10 + static_cast<uint64_t>(*p - '0');
    int e = 0;
    if (*p == 'e') {
        ++p;
        bool neg = *p == '-';
        if (*p == '-' || *p == '+') ++p;
        for (; *p >= '0' && *p <= '9'; ++p) e = e * 10 + (*p - '0');
        if (neg) e = -e;
    }
    return {n, e};
}

// Output assembled on the stack; the longest text (the largest double in full, with separators of
// up to three bytes) stays well below its size.
struct NumberText {
    char buf[1024];
    size_t len = 0;
    void Put(char c) { buf[len++] = c; }
    void Put(std::string_view s) {
        std::memcpy(buf + len, s.data(), s.size());
        len += s.size();
    }
    std::string Str() const { return std::string(buf, len); }
};

// Writes the decimal digits of r, at least minDigits of them (leading zeros), returns the count.
int UintDigits(uint64_t r, int minDigits, char* out) {
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = static_cast<char>('0' + r % 10);
        r /= 10;
    } while (r != 0);
    while (n < minDigits) tmp[n++] = '0';
    for (int i = 0; i < n; ++i) out[i] = tmp[n - 1 - i];
    return n;
}

// Writes the integer digits, with the culture's group separators when `group` is set.
void PutInteger(NumberText& t, const char* digits, int count, const Culture& c, bool group) {
    const int g1 = c.groupSize;
    const int g2 = c.secondaryGroupSize > 0 ? c.secondaryGroupSize : g1;
    for (int j = 0; j < count; ++j) {
        const int fromRight = count - j;
        if (group && g1 > 0 && j > 0 && (fromRight == g1 || (fromRight > g1 && (fromRight - g1) % g2 == 0)))
            t.Put(c.groupSeparator);
        t.Put(digits[j]);
    }
}

// The fixed-point forms ("F0", "F1", "F2", "N0"): the number is first reduced to 15 significant
// digits, then rounded half away from zero to `decimals` places. A result of zero has no sign.
void PutFixed(NumberText& t, double v, int decimals, const Culture& c, bool group) {
    if (std::isnan(v)) {
        t.Put(c.nanSymbol);
        return;
    }
    const bool negative = std::signbit(v);
    const double a = std::fabs(v);
    char digits[400];
    int count = 0;
    if (a == 0) {
        count = UintDigits(0, decimals + 1, digits);
    } else {
        const Digits15 d = Round15(a);
        const int drop = 14 - d.e - decimals;  // digits of n below the last shown place
        if (drop <= 0) {
            count = UintDigits(d.n, 1, digits);
            for (int z = 0; z < -drop; ++z) digits[count++] = '0';
        } else if (drop >= 16) {
            count = UintDigits(0, decimals + 1, digits);
        } else {
            const uint64_t r = (d.n + 5 * kPow10[drop - 1]) / kPow10[drop];
            count = UintDigits(r, decimals + 1, digits);
        }
    }
    bool allZero = true;
    for (int i = 0; i < count; ++i)
        if (digits[i] != '0') {
            allZero = false;
            break;
        }
    if (negative && !allZero) t.Put(c.negativeSign);
    PutInteger(t, digits, count - decimals, c, group);
    if (decimals > 0) {
        t.Put(c.decimalSeparator);
        for (int i = count - decimals; i < count; ++i) t.Put(digits[i]);
    }
}

// Letters for the number of thousands: bijective base 26, "a" = 1 ... "z" = 26, "aa" = 27.
void PutSuffix(NumberText& t, int i) {
    if (i <= 26 * 27) {  // one or two letters: every finite double; written without a branch
        const int a = i - 1, high = a / 26, low = a % 26;
        char* o = t.buf + t.len;
        o[0] = static_cast<char>('a' + (high > 0 ? high - 1 : low));
        o[1] = static_cast<char>('a' + low);
        t.len += high > 0 ? 2 : 1;
        return;
    }
    char letters[8];
    int n = 0;
    int a;
    do {
        a = i - 1;
        letters[n++] = static_cast<char>('a' + a % 26);
        i = a / 26;
    } while (a > 25);
    while (n > 0) t.Put(letters[--n]);
}

void PutDecimalSeparator(NumberText& t, const Culture& c) {
    if (c.decimalSeparator.size() == 1)
        t.Put(c.decimalSeparator[0]);
    else
        t.Put(c.decimalSeparator);
}

// Three digits (100 <= u <= 999) with `decimals` of them after the separator: "1.23", "12.3", "123".
void PutThreeDigits(NumberText& t, unsigned u, int decimals, const Culture& c) {
    const char d0 = static_cast<char>('0' + u / 100), d1 = static_cast<char>('0' + u / 10 % 10),
               d2 = static_cast<char>('0' + u % 10);
    if (c.decimalSeparator.size() != 1) {
        t.Put(d0);
        if (decimals == 2) t.Put(c.decimalSeparator);
        t.Put(d1);
        if (decimals == 1) t.Put(c.decimalSeparator);
        t.Put(d2);
        return;
    }
    // Four bytes written whatever the form, the length says how many count: no branch on the decade.
    const char sep = c.decimalSeparator[0];
    char* o = t.buf + t.len;
    o[0] = d0;
    o[1] = decimals == 2 ? sep : d1;
    o[2] = decimals == 2 ? d1 : (decimals == 1 ? sep : d2);
    o[3] = d2;
    t.len += decimals == 0 ? 3 : 4;
}

// Writes r units of 10^-decimals ("1.23" for 123 with two decimals).
void PutUnits(NumberText& t, uint64_t r, int decimals, const Culture& c) {
    if (r >= 100 && r <= 999) {  // every cut mantissa
        PutThreeDigits(t, static_cast<unsigned>(r), decimals, c);
        return;
    }
    char digits[24];
    const int count = UintDigits(r, decimals + 1, digits);
    t.Put(std::string_view(digits, static_cast<size_t>(count - decimals)));
    if (decimals > 0) {
        PutDecimalSeparator(t, c);
        t.Put(std::string_view(digits + count - decimals, static_cast<size_t>(decimals)));
    }
}

// Mantissa w (1 <= w < 1000) with its shown digits cut, not rounded: the value less half a unit of the
// last shown place, in the fixed-point form. Its 15-digit reduction can still carry a value within
// 1e-15 of the next step over it; a carry into the next decade is shown in that decade's form, so the
// text never reads "1000a" or "10.00a" (powers of 1000 such as 1e78 come out of the divisions just
// below 1000).
struct CutMantissa {
    uint64_t units;  // of 10^-decimals
    int decimals;
};

CutMantissa CutExact(double w, int& i) {
    static constexpr double kHalf[] = {0.5, 0.05, 0.005};
    int decimals = w >= 100 ? 0 : (w >= 10 ? 1 : 2);
    const Digits15 d = Round15(w - kHalf[decimals]);
    const int drop = 14 - d.e - decimals;  // 10 or more for a mantissa
    uint64_t r = (d.n + 5 * kPow10[drop - 1]) / kPow10[drop];
    if (r >= 1000) {
        r = 100;
        if (decimals == 0) {
            decimals = 2;
            ++i;
        } else {
            --decimals;
        }
    }
    return {r, decimals};
}

// The exact steps: true divisions by 1000, then the cut mantissa.
CutMantissa CutByDivisions(double v, int& i) {
    while (v >= 1000) {
        v /= 1000;
        ++i;
    }
    return CutExact(v, i);
}

// Powers of ten are the commonest round values (costs, rewards, milestones) and the slowest to show:
// every one is too close to a step to call without all the divisions. Their cut digits are worked out
// once by those same steps.
struct PowerOfTenText {
    double value;  // the double nearest 10^n
    uint16_t units;
    uint8_t decimals;
    uint8_t thousands;
};
constexpr int kPowersOfTen = 309;  // 1e0 .. 1e308

const PowerOfTenText* PowersOfTen() {
    static const auto table = [] {
        std::array<PowerOfTenText, kPowersOfTen> t{};
        for (int n = 0; n < kPowersOfTen; ++n) {
            char text[8];
            *fmt::format_to_n(text, sizeof(text) - 1, "1e{}", n).out = '\0';
            const double p = std::strtod(text, nullptr);
            int i = 0;
            const CutMantissa m = p >= 1000 ? CutByDivisions(p, i) : CutMantissa{0, 0};
            t[static_cast<size_t>(n)] = {p, static_cast<uint16_t>(m.units), static_cast<uint8_t>(m.decimals),
                                         static_cast<uint8_t>(i)};
        }
        return t;
    }();
    return table.data();
}

// The cut digits of an exact power of ten from the table; false for any other value.
bool CutPowerOfTen(double v, CutMantissa& m, int& i) {
    const int e2 = static_cast<int>((platform::BitsOf(v) >> 52) & 0x7ff) - 1023;
    // 10^n lies in [2^e2, 2^(e2+1)) only for n = floor(e2 log10 2) or the one above.
    const int n = (e2 * 1233) >> 12;
    const PowerOfTenText* t = PowersOfTen();
    for (int k = n; k <= n + 1; ++k) {
        if (k < 3 || k >= kPowersOfTen || t[k].value != v) continue;
        m = {t[k].units, t[k].decimals};
        i = t[k].thousands;
        return true;
    }
    return false;
}

// The cut digits straight from v / 1000^i, when that is provably what the exact steps (i true
// divisions, then the 15-digit fixed-point form) give: the repeated divisions differ from the direct
// quotient by less than 2e-14 relative, so away from the format thresholds and from the steps of the
// last shown place the result is the truncated quotient. Returns false when too close to call.
[[gnu::always_inline]] inline bool CutFast(double v, unsigned& units, int& decimals, int& i) {
    int e2 = static_cast<int>((platform::BitsOf(v) >> 52) & 0x7ff) - 1023;
    int k = ((e2 * 1233) >> 12) / 3;  // about log10(v) / 3
    if (k < 1) k = 1;
    if (k >= kInvPow1000Count) return false;
    // The estimate is never above the true count (1233 / 4096 < log10 2), so the quotient is at
    // least 1 less rounding, and one step up is all it can need: taken by a select, both quotients
    // made, as about one value in ten needs it. A quotient just below 1 fails the range check.
    const double low = v * kInvPow1000[k], high = v * kInvPow1000[k + 1];
    const bool up = low >= 1000;
    const uint64_t qBits = up ? platform::BitsOf(high) : platform::BitsOf(low);
    double q;
    std::memcpy(&q, &qBits, sizeof q);
    k += up;
    if (k >= kInvPow1000Count) return false;
    constexpr double kTol = 1e-11;
    if (!(q > 1 + kTol && q < 1000 * (1 - kTol))) return false;
    if (std::fabs(q - 10) < 10 * kTol || std::fabs(q - 100) < 100 * kTol) return false;
    // Selects, not branches: the decade of a shown number is as good as random.
    decimals = static_cast<int>(q < 100) + static_cast<int>(q < 10);
    const double scaled = q * kPow10d[decimals];  // 100 <= scaled < 1000
    units = static_cast<unsigned>(scaled);
    const double frac = scaled - static_cast<double>(units);
    if (frac < 1e-9 || frac > 1 - 1e-9) return false;
    i = k;
    return true;
}

bool PutMantissaFast(NumberText& t, double v, int& i, const Culture& c) {
    unsigned units;
    int decimals;
    if (!CutFast(v, units, decimals, i)) return false;
    PutThreeDigits(t, units, decimals, c);
    return true;
}

// "000" .. "999" as the low three bytes of a word, first digit lowest: the digits of a cut mantissa or
// of a whole number below 1000 by one look-up, shifted into place without going through memory.
struct DigitWords {
    uint32_t w[1000];
    constexpr DigitWords() : w() {
        for (unsigned u = 0; u < 1000; ++u)
            w[u] = ('0' + u / 100) | ('0' + u / 10 % 10) << 8 | ('0' + u % 10) << 16;
    }
};
constexpr DigitWords kDigitWords;

// The letters of 1 .. 103 thousands (every finite double), first letter lowest, and their count.
struct SuffixWords {
    uint16_t w[104];
    constexpr SuffixWords() : w() {
        for (int i = 1; i < 104; ++i) {
            const int a = i - 1, high = a / 26, low = a % 26;
            w[i] = static_cast<uint16_t>(high > 0 ? ('a' + high - 1) | ('a' + low) << 8 : 'a' + low);
        }
    }
};
constexpr SuffixWords kSuffixWords;

// A short text of at most six bytes in a word, first byte lowest ("1.23cx" is the longest).
struct ShortWord {
    uint64_t text;
    size_t len;
};

// A value from 0 to below 1000 (no separator, no sign, in any culture or notation): the nearest whole
// number, halves away from zero, as the fixed-point form rounds. The 15-digit reduction moves it by
// less than 1e-12, which only matters right at a half: false there.
[[gnu::always_inline]] inline bool SmallFast(double v, ShortWord& out) {
    const unsigned whole = static_cast<unsigned>(v);
    const double frac = v - static_cast<double>(whole);  // exact below 1000
    if (std::fabs(frac - 0.5) < 1e-9) return false;
    const unsigned r = whole + static_cast<unsigned>(frac > 0.5);
    if (r == 1000) {
        out = {'1' | '0' << 8 | '0' << 16 | '0' << 24, 4};
        return true;
    }
    const unsigned lead = static_cast<unsigned>(r < 100) + static_cast<unsigned>(r < 10);  // zeros dropped
    out.text = kDigitWords.w[r] >> (8 * lead);
    out.len = 3 - lead;
    return true;
}

// The usual cases in full, built in a register: a value below 1000 as above, or one of 1000 or more
// that the fast cut can call or that is a power of ten, in letters with a one-byte decimal separator.
// False for anything else.
[[gnu::always_inline]] inline bool ShortFast(double v, const Culture& c, ShortWord& out) {
    if (v < 1000 && v >= 0) return SmallFast(v, out);
    if (!(v >= 1000 && v <= BigInt::kMax) || BigInt::notation() != NumberNotation::Letters ||
        c.decimalSeparator.size() != 1)
        return false;
    unsigned u;
    int decimals, i;
    if (!CutFast(v, u, decimals, i)) {
        // Too close to a step to call: the round values among these are powers of ten, from the table.
        CutMantissa m;
        if (!CutPowerOfTen(v, m, i)) return false;
        u = static_cast<unsigned>(m.units);
        decimals = m.decimals;
    }
    // "123" as it is, "12.3" and "1.23" with the digits above the separator moved up a byte; masks by
    // the decade rather than branches, the decade being as good as random.
    struct Layout {
        uint32_t below;  // digit bytes left in place
        uint32_t sep;    // where the separator goes, 0 for none
    };
    static constexpr Layout kLayout[] = {{0xffffffu, 0}, {0xffffu, 0xff0000u}, {0xffu, 0xff00u}};
    const uint64_t digits = kDigitWords.w[u];
    const uint64_t sep = static_cast<unsigned char>(c.decimalSeparator[0]) * uint64_t{0x01010101};
    const Layout& l = kLayout[decimals];
    const uint64_t mantissa = (digits & l.below) | (sep & l.sep) | (digits & ~uint64_t{l.below}) << 8;
    const size_t n = 3 + static_cast<size_t>(decimals != 0);
    out.text = mantissa | uint64_t{kSuffixWords.w[i]} << (8 * n);
    out.len = n + (i > 26 ? 2 : 1);
    return true;
}

// The word's bytes in text order, whatever the byte order of the machine.
[[gnu::always_inline]] inline std::string ShortString(const ShortWord& w) {
    char bytes[8];
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(bytes, &w.text, sizeof bytes);
    } else {
        for (size_t b = 0; b < sizeof bytes; ++b) bytes[b] = static_cast<char>(w.text >> (8 * b));
    }
    // A fixed-size copy into the string's own buffer, then the length: no call for the copy. One
    // named result, so it is built in place.
    std::string s(bytes, sizeof bytes);
    s.resize(w.len);
    return s;
}

// Three significant digits, cut like the letter form's mantissa, and the power of ten: 1.23e45.
void PutScientific(NumberText& t, double v, const Culture& c) {
    const Digits15 d = Round15(v);
    const uint64_t first3 = d.n / kPow10[12];
    char digits[4];
    UintDigits(first3, 3, digits);
    t.Put(digits[0]);
    t.Put(c.decimalSeparator);
    t.Put(digits[1]);
    t.Put(digits[2]);
    t.Put('e');
    char exp[8];
    const int n = UintDigits(static_cast<uint64_t>(d.e), 1, exp);
    t.Put(std::string_view(exp, static_cast<size_t>(n)));
}

// `shortcuts` off: every value of 1000 or more by the divisions, for comparing against.
void PutShort(NumberText& t, double value, const Culture& c, bool shortcuts = true) {
    double v = BigInt::Clamp(value);
    if (std::isnan(v)) {
        t.Put(c.nanSymbol);
        return;
    }
    if (v < 1000) {
        PutFixed(t, v, 0, c, false);
        return;
    }
    if (BigInt::notation() == NumberNotation::Scientific) {
        PutScientific(t, v, c);
        return;
    }
    int i = 0;
    if (!shortcuts || !PutMantissaFast(t, v, i, c)) {
        CutMantissa m;
        if (!shortcuts || !CutPowerOfTen(v, m, i)) m = CutByDivisions(v, i);
        PutUnits(t, m.units, m.decimals, c);
    }
    PutSuffix(t, i);
}

}  // namespace

std::string ShortFormByDivisions(double v, const platform::Culture& culture) {
    NumberText t;
    PutShort(t, v, culture, false);
    return t.Str();
}

std::string FormatFixed(double v, int decimals) {
    return FormatFixed(v, decimals, platform::CurrentCulture());
}

std::string FormatFixed(double v, int decimals, const platform::Culture& culture) {
    NumberText t;
    if (std::isinf(v)) v = v > 0 ? BigInt::kMax : -BigInt::kMax;
    // Far more places than any shown number has would run past the text buffer.
    PutFixed(t, v, decimals < 0 ? 0 : (decimals > 15 ? 15 : decimals), culture, false);
    return t.Str();
}

int32_t BigInt::GetHashCode() const {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

namespace {

// Everything but the usual case, kept out of line so the usual case stays a small function.
[[gnu::noinline]] std::string ShortSlow(double v, const platform::Culture& culture) {
    NumberText t;
    PutShort(t, v, culture);
    return t.Str();
}

}  // namespace

std::string BigInt::ToString() const {
    const platform::Culture& culture = platform::CurrentCulture();
    ShortWord w;
    if (ShortFast(value, culture, w)) return ShortString(w);
    return ShortSlow(value, culture);
}

std::string BigInt::ToString(std::string_view type) const {
    return ToString(type, platform::CurrentCulture());
}

std::string BigInt::ToString(const platform::Culture& culture) const {
    ShortWord w;
    if (ShortFast(value, culture, w)) return ShortString(w);
    return ShortSlow(value, culture);
}

std::string BigInt::ToString(std::string_view type, const platform::Culture& culture) const {
    NumberText t;
    if (type.find('N') != std::string_view::npos)
        PutFixed(t, Clamp(value), 0, culture, true);
    else
        PutShort(t, value, culture);
    return t.Str();
}

}  // namespace runehold

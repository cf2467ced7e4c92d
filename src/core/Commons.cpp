#include "core/Commons.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "platform/Culture.h"
#include "platform/Math.h"
#include "platform/Engine.h"
#include "platform/Random.h"

// The formulas below are written one rounding per statement; they must not be fused into
// multiply-adds (the build targets have none, so the compilers never contract them).

namespace runehold {

namespace {

// One level of growth, clamped as the BigInt constructor does (infinity becomes the largest double).
template <bool kClamp>
inline double Grow1(double v, double factor) {
    double p = factor * v;
    if constexpr (kClamp) {
        if (std::isinf(p)) [[unlikely]]
            p = BigInt::kMax;
    }
    return p;
}

// `steps` levels of growth. The multiplications run unclamped in chunks (a bare chain of products;
// a clamp in the chain would triple its latency) and a chunk that ends infinite or NaN is redone with
// the clamp: without an infinity on the way the clamp never acts, and an infinity stays infinite or
// turns NaN. After each chunk it checks whether the value has entered a cycle of one or two values
// (saturated at the largest double, decayed to zero, NaN, a factor of one or minus one); from there on
// the result only depends on whether the remaining steps are even.
template <bool kClamp>
double Grow(double v, double factor, int64_t steps) {
    constexpr int64_t kChunk = 256;
    while (steps > 0) {
        const int64_t n = steps < kChunk ? steps : kChunk;
        steps -= n;
        double w = v;
        for (int64_t i = 0; i < n; ++i) w = factor * w;
        if constexpr (kClamp) {
            if (!std::isfinite(w)) [[unlikely]] {
                w = v;
                for (int64_t i = 0; i < n; ++i) w = Grow1<true>(w, factor);
            }
        }
        v = w;
        if (steps >= 2) {
            const double a = Grow1<kClamp>(v, factor);
            const double b = Grow1<kClamp>(a, factor);
            if (platform::BitsOf(b) == platform::BitsOf(v)) return steps % 2 == 0 ? v : a;
            v = b;
            steps -= 2;
        }
    }
    return v;
}

// Nearest single-precision value (what a cast does on IEEE hardware, spelt out for doubles beyond the
// float range, where a C++ cast is undefined).
float ToSingle(double v) {
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    constexpr double kRoundsToInfinity = 0x1.ffffffp127;  // halfway between FLT_MAX and 2^128
    if (v >= kRoundsToInfinity) return std::numeric_limits<float>::infinity();
    if (v <= -kRoundsToInfinity) return -std::numeric_limits<float>::infinity();
    if (v > kFloatMax) return std::numeric_limits<float>::max();
    if (v < -kFloatMax) return std::numeric_limits<float>::lowest();
    return static_cast<float>(v);
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool StartsWith(std::string_view s, size_t at, std::string_view prefix) {
    return !prefix.empty() && s.substr(at, prefix.size()) == prefix;
}

// A decimal number as number input reads it in `culture`: white space around it, a leading sign,
// thousands separators among the integer digits, the decimal separator, an exponent. NaN and infinity
// symbols are refused (a version is never one).
std::optional<double> ParseNumber(std::string_view s, const platform::Culture& culture) {
    size_t i = 0;
    while (i < s.size() && IsWhite(s[i])) ++i;
    std::string text;  // plain "-123.45e6" for strtod
    if (StartsWith(s, i, culture.negativeSign)) {
        text += '-';
        i += culture.negativeSign.size();
    } else if (i < s.size() && s[i] == '+') {
        ++i;
    }
    // A no-break space as separator also accepts a plain space, as the users of such cultures type it.
    const bool nbspGroup = culture.groupSeparator == "\xC2\xA0";
    bool digits = false, point = false;
    while (i < s.size()) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            text += c;
            digits = true;
            ++i;
        } else if (!point && StartsWith(s, i, culture.decimalSeparator)) {
            text += '.';
            point = true;
            i += culture.decimalSeparator.size();
        } else if (digits && !point && StartsWith(s, i, culture.groupSeparator)) {
            i += culture.groupSeparator.size();
        } else if (digits && !point && nbspGroup && c == ' ') {
            ++i;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (StartsWith(s, j, culture.negativeSign)) {
            exp += '-';
            j += culture.negativeSign.size();
        } else if (j < s.size() && s[j] == '+') {
            ++j;
        }
        size_t firstDigit = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') exp += s[j++];
        if (j > firstDigit) {  // an "e" without digits is not an exponent (and then trailing junk)
            text += exp;
            i = j;
        }
    }
    while (i < s.size() && IsWhite(s[i])) ++i;
    if (i != s.size()) return std::nullopt;

    // strtod reads the C library's decimal point, which a process locale could have changed.
    const char point0 = std::localeconv()->decimal_point[0];
    if (point0 != '.')
        for (char& c : text)
            if (c == '.') c = point0;
    errno = 0;
    char* end = nullptr;
    const double d = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || std::isinf(d)) return std::nullopt;
    return d;
}

// A version in thousandths: the text as a single-precision number times 1000 (in single precision),
// truncated. Nothing when the text is no number or out of the single-precision range.
std::optional<int64_t> VersionThousandths(std::string_view text, const platform::Culture& culture) {
    std::optional<double> d = ParseNumber(text, culture);
    if (!d) return std::nullopt;
    const float f = ToSingle(*d);
    if (std::isinf(f)) return std::nullopt;
    const float scaled = f * 1000.0f;
    return platform::TruncateToInt(scaled);
}

}  // namespace

BigInt Commons::RoundUpBelowBillion(double v) {
    if (v < 1000000000.0) {
        const float up = std::ceil(ToSingle(v));
        return BigInt(static_cast<double>(up));
    }
    return BigInt(v);
}

namespace {
// Recent results of the growth at high levels. A growth is a chain of one multiplication per level, so
// at day 5000 every new monster cost three chains of 5000 dependent products; the same kinds come at
// the same levels again and again. The result is a pure function of its three inputs, so a hit gives
// exactly what the chain would.
struct GrowMemo {
    static constexpr int kMinSteps = 64;  // below this the chain is about as cheap as a lookup
    static constexpr size_t kSlots = 512;
    struct Slot {
        uint64_t v = 0, factor = 0;
        int64_t key = -1;  // the step count; the plain growth's as -2 - steps, kept apart
        double result = 0;
    };
    Slot slots[kSlots];

    template <bool kClamp>
    Slot& SlotOf(uint64_t vb, uint64_t fb, int64_t steps) {
        uint64_t h = (vb * 0x9E3779B97F4A7C15ull) ^ (fb * 0xC2B2AE3D27D4EB4Full) ^
                     (static_cast<uint64_t>(steps) * 0x165667B19E3779F9ull) ^ (kClamp ? 0 : 0x5bd1e995ull);
        h ^= h >> 29;
        return slots[h & (kSlots - 1)];
    }
    static constexpr int64_t Key(bool clamp, int64_t steps) { return clamp ? steps : -2 - steps; }

    template <bool kClamp>
    double Grow(double v, double factor, int64_t steps) {
        if (steps < kMinSteps) return runehold::Grow<kClamp>(v, factor, steps);
        const uint64_t vb = platform::BitsOf(v), fb = platform::BitsOf(factor);
        Slot& s = SlotOf<kClamp>(vb, fb, steps);
        if (s.key == Key(kClamp, steps) && s.v == vb && s.factor == fb) return s.result;
        // A level bought after the one below it: one more step of the chain from there, the same
        // product the whole chain would end with.
        const Slot& below = SlotOf<kClamp>(vb, fb, steps - 1);
        const double r = below.key == Key(kClamp, steps - 1) && below.v == vb && below.factor == fb
                             ? Grow1<kClamp>(below.result, factor)
                             : runehold::Grow<kClamp>(v, factor, steps);
        s = {vb, fb, Key(kClamp, steps), r};
        return r;
    }
};
thread_local GrowMemo growMemo;
}  // namespace

double Commons::GrowLevelValue(int level, double initValue, double incRate) {
    const double factor = incRate + 1.0;
    return growMemo.Grow<true>(BigInt(initValue).value, factor, level > 0 ? level : 0);
}

BigInt Commons::ComputeLevelValue(int level, double initValue, double incRate, double addValue) {
    const BigInt v = RoundUpBelowBillion(GrowLevelValue(level, initValue, incRate));
    return BigInt(v.value + addValue);
}

BigInt Commons::ComputeLowLevelValue(int level, double initValue, double incRate, double addValue) {
    const BigInt init(initValue);
    const double grown = static_cast<double>(level) * incRate;
    const BigInt factor(grown + 1.0);
    const BigInt v = RoundUpBelowBillion(BigInt(init.value * factor.value).value);
    return BigInt(v.value + addValue);
}

double Commons::ComputeDoubleLevelValue(int level, double initValue, double incRate, double addValue) {
    const double factor = incRate + 1.0;
    const double v = growMemo.Grow<false>(initValue, factor, level > 0 ? level : 0);
    return v + addValue;
}

int Commons::ComputeIntLevelValue(int level, int initValue, int div, int addValue) {
    // The step count as the quotient in single precision, floored; a zero divisor would make it
    // infinite, so it gives no steps.
    int32_t steps = 0;
    if (div != 0) {
        const float quotient = static_cast<float>(level) / static_cast<float>(div);
        steps = platform::TruncateToInt(std::floor(quotient));
    }
    // Wrapping 32-bit arithmetic, written unsigned so an overflow is defined.
    const uint32_t r = static_cast<uint32_t>(addValue) * static_cast<uint32_t>(steps) +
                       static_cast<uint32_t>(level) * static_cast<uint32_t>(initValue) + 1u;
    return static_cast<int32_t>(r);
}

int Commons::ComputeValue(int value, int percent) {
    const auto p = static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(percent));
    int32_t r;
    if (p % 100 == 0) {
        r = p / 100;
    } else {
        const float hundredths = static_cast<float>(p) / 100.0f;
        r = platform::TruncateToInt(std::floor(hundredths));
    }
    return r == 0 ? 1 : r;
}

int Commons::CompareVersion(std::string_view version1, std::string_view version2) {
    return CompareVersion(version1, version2, platform::Culture::Invariant());
}

int Commons::CompareVersion(std::string_view version1, std::string_view version2,
                            const platform::Culture& culture) {
    const std::optional<int64_t> a = VersionThousandths(version1, culture);
    const std::optional<int64_t> b = VersionThousandths(version2, culture);
    if (!a || !b) return 0;
    const int64_t d = *a - *b;
    if (d > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (d < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int>(d);
}

platform::Vec3 Commons::ConvertRandomPosition(platform::Vec3 pos, platform::Vec3 size) {
    if (platform::Engine* engine = platform::Engine::Current())
        return ConvertRandomPosition(pos, size, engine->random());
    static platform::Random fallback;  // only without an engine (tools)
    return ConvertRandomPosition(pos, size, fallback);
}

platform::Vec3 Commons::ConvertRandomPosition(platform::Vec3 pos, platform::Vec3 size,
                                              platform::Random& random) {
    const platform::Vec3 half = size * 0.5f;
    const float x = random.Range(-half.x, half.x);
    const float z = random.Range(0.0f, size.z);
    return pos + platform::Vec3(x, 0, z);
}

Commons::LevelValueWalker::LevelValueWalker(int level, double initValue, double incRate, double addValue)
    : level_(level),
      init_(BigInt(initValue).value),
      factor_(incRate + 1.0),
      add_(addValue),
      raw_(GrowLevelValue(level, initValue, incRate)) {}

BigInt Commons::LevelValueWalker::value() const {
    return BigInt(RoundUpBelowBillion(raw_).value + add_);
}

void Commons::LevelValueWalker::Next() {
    if (level_ == std::numeric_limits<int>::max()) return;
    ++level_;
    if (level_ > 0) raw_ = Grow1<true>(raw_, factor_);
}

void Commons::LevelValueWalker::Seek(int level) {
    const int64_t from = level_ > 0 ? level_ : 0;
    const int64_t to = level > 0 ? level : 0;
    raw_ = to >= from ? Grow<true>(raw_, factor_, to - from) : Grow<true>(init_, factor_, to);
    level_ = level;
}

BigInt Commons::SumLevelValues(int fromLevel, int toLevel, double initValue, double incRate,
                               double addValue) {
    BigInt sum(0);
    if (fromLevel >= toLevel) return sum;
    LevelValueWalker walker(fromLevel, initValue, incRate, addValue);
    for (int64_t l = fromLevel; l < toLevel; ++l, walker.Next()) sum += walker.value();
    return sum;
}

}  // namespace runehold

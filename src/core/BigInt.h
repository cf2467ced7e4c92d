#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace platform {
struct Culture;
}

namespace runehold {

// The value type of every large game quantity: one double. Infinite results become the largest
// finite double; NaN propagates. See ToString for the short form with letter suffixes.
// How the short form writes numbers of 1000 and more: letter suffixes ("1.23a") or scientific
// notation ("1.23e45"). A player setting.
enum class NumberNotation : int32_t { Letters = 0, Scientific = 1 };

struct BigInt {
    static constexpr double kMax = std::numeric_limits<double>::max();

    double value = 0;

    constexpr BigInt() = default;
    constexpr BigInt(int v) : value(static_cast<double>(v)) {}
    constexpr BigInt(double v) : value(Clamp(v)) {}

    static constexpr double Clamp(double v) {
        return (v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity())
                   ? kMax
                   : v;
    }

    // Single-precision view (gauge fills and other float ratios).
    float fValue() const { return static_cast<float>(value); }

    friend constexpr BigInt operator+(BigInt a, BigInt b) { return BigInt(a.value + b.value); }
    friend constexpr BigInt operator-(BigInt a, BigInt b) { return BigInt(a.value - b.value); }
    friend constexpr BigInt operator*(BigInt a, BigInt b) { return BigInt(a.value * b.value); }
    friend constexpr BigInt operator/(BigInt a, BigInt b) { return BigInt(a.value / b.value); }
    BigInt& operator+=(BigInt o) { return *this = *this + o; }
    BigInt& operator-=(BigInt o) { return *this = *this - o; }
    BigInt& operator*=(BigInt o) { return *this = *this * o; }
    BigInt& operator/=(BigInt o) { return *this = *this / o; }

    friend constexpr bool operator<(BigInt a, BigInt b) { return a.value < b.value; }
    friend constexpr bool operator<=(BigInt a, BigInt b) { return a.value <= b.value; }
    friend constexpr bool operator>(BigInt a, BigInt b) { return a.value > b.value; }
    friend constexpr bool operator>=(BigInt a, BigInt b) { return a.value >= b.value; }
    friend constexpr bool operator==(BigInt a, BigInt b) { return a.value == b.value; }
    friend constexpr bool operator!=(BigInt a, BigInt b) { return a.value != b.value; }

    bool Equals(const BigInt& o) const { return value == o.value; }
    // Value truncated toward zero to int32, saturating; NaN gives 0.
    int32_t GetHashCode() const;

    static NumberNotation notation() { return notation_; }
    static void SetNotation(NumberNotation n) { notation_ = n; }

    // Short form ("1.23a", or "1.23e45" in scientific notation); any `type` containing 'N' gives the full number with thousands separators.
    std::string ToString() const;
    std::string ToString(std::string_view type) const;
    // The same in a given culture (the two above use platform::CurrentCulture()).
    std::string ToString(const platform::Culture& culture) const;
    std::string ToString(std::string_view type, const platform::Culture& culture) const;

  private:
    static inline NumberNotation notation_ = NumberNotation::Letters;
};

// A shown number with `decimals` places, as the fixed-point formats "F0", "F1", "F2" give it: reduced to
// 15 significant digits, then rounded half away from zero (12.25 shows 12.3, 0.15 shows 0.2), with the
// culture's decimal separator and no group separators. The first form uses platform::CurrentCulture().
std::string FormatFixed(double v, int decimals);
std::string FormatFixed(double v, int decimals, const platform::Culture& culture);

}  // namespace runehold

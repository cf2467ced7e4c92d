#include "persistence/StoredNumber.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace runehold::stored {

namespace {
std::string_view Trim(std::string_view s) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

// Drops one leading '+' (from_chars takes only '-'); refuses "+-1".
bool StripPlus(std::string_view& s) {
    if (s.empty() || s.front() != '+') return true;
    s.remove_prefix(1);
    return !s.empty() && s.front() != '-' && s.front() != '+';
}

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    std::string_view s = Trim(text);
    if (!StripPlus(s) || s.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

// The decimal order of magnitude of a real text that from_chars found out of range: positive when it is
// too large, negative when too small.
long OrderOfMagnitude(std::string_view s) {
    size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    long order = 0;
    bool seenNonZero = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++order;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (seenNonZero) continue;
            if (s[i] != '0')
                seenNonZero = true;
            else
                --order;
        }
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        long exponent = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
        order += negative ? -exponent : exponent;
    }
    return order;
}

template <class T>
std::optional<T> ParseReal(std::string_view text, bool clampOverflow) {
    std::string_view s = Trim(text);
    if (!StripPlus(s) || s.empty()) return std::nullopt;
    T value{};
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ptr != s.data() + s.size()) return std::nullopt;
    if (ec == std::errc()) return value;
    if (ec != std::errc::result_out_of_range) return std::nullopt;
    const bool negative = s.front() == '-';
    if (OrderOfMagnitude(s) > 0) {
        if (!clampOverflow) return std::nullopt;
        return negative ? std::numeric_limits<T>::lowest() : std::numeric_limits<T>::max();
    }
    return negative ? -T(0) : T(0);
}

std::string FormatReal(double value, int digits) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Whole numbers of at most `digits` digits come out of "G" as their plain digits (no point, no
    // exponent); most saved values are such, and printing them as integers costs far less.
    const double limit = digits == 7 ? 1e7 : digits == 15 ? 1e15 : 0.0;
    if (std::fabs(value) < limit && std::trunc(value) == value) {
        if (value == 0) return std::signbit(value) ? "-0" : "0";
        return fmt::format_int(static_cast<int64_t>(value)).str();
    }
    return fmt::format("{:.{}G}", value, digits);
}
}  // namespace

std::string FormatInt(int64_t value) {
    // The same digits as "{}", without reading a format string for every value saved.
    return fmt::format_int(value).str();
}

std::string FormatFloat(float value) {
    return FormatReal(static_cast<double>(value), 7);
}

std::string FormatDouble(double value) {
    return FormatReal(value, 15);
}

std::optional<int32_t> ParseInt(std::string_view text) {
    return ParseInteger<int32_t>(text);
}

std::optional<int64_t> ParseLong(std::string_view text) {
    return ParseInteger<int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text, false);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text, true);
}

}  // namespace runehold::stored

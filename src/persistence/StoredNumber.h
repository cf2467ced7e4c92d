#pragma once
// Number texts of stored values, in one fixed format whatever the device's locale: decimal integers,
// and reals in the general form ('.' as the decimal point, at most 7 significant digits for a float and
// 15 for a double, exponent form such as 1.23456789012346E+20 for large and small magnitudes).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runehold::stored {

std::string FormatInt(int64_t value);
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Surrounding white space and a leading '+' are accepted; anything else that is not a whole number in
// range is refused.
std::optional<int32_t> ParseInt(std::string_view text);
std::optional<int64_t> ParseLong(std::string_view text);
// "Infinity", "-Infinity" and "NaN" are accepted. Out of range: a float is refused; a double beyond the
// largest finite value reads as that value (so the largest value, written with 15 digits, reads back),
// one too small to represent reads as zero.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

}  // namespace runehold::stored

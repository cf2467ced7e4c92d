#pragma once
#include <string>

namespace platform {
struct Culture;
}

namespace runehold {

// The short form by the plain exact steps alone (true divisions by 1000, then the cut mantissa), none
// of the shortcuts BigInt::ToString takes: what those shortcuts must agree with, digit for digit.
std::string ShortFormByDivisions(double v, const platform::Culture& culture);

}  // namespace runehold

#pragma once
// Template fields of type BigInt: a JSON number (an out-of-range number such as 1e400 is clamped to
// the largest double like any BigInt).
#include "core/BigInt.h"
#include "platform/TypeRegistry.h"

namespace platform {

template <>
struct FieldTraits<runehold::BigInt> {
    static bool Parse(const Json& j, runehold::BigInt& out, std::string& error) {
        if (!detail::ExpectNumber(j, error)) return false;
        out = runehold::BigInt(j.get<double>());
        return true;
    }
};

}  // namespace platform

#pragma once
// Helpers for the fuzz targets of the player's data files.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Crypto.h"

namespace fuzz {

// Every data file ends in the SHA-256 of what comes before it, which random bytes almost never match.
// Each target also reads the input with a matching checksum appended, so the parsing behind the check
// is explored too.
inline std::string Sealed(std::string_view body) {
    auto sum = platform::crypto::Sha256(platform::crypto::AsBytes(body));
    std::string out(body);
    out.append(reinterpret_cast<const char*>(sum.data()), sum.size());
    return out;
}

// A property that failed: stop with a crash libFuzzer records.
#define FUZZ_CHECK(condition) \
    do {                      \
        if (!(condition)) {   \
            __builtin_trap(); \
        }                     \
    } while (0)

}  // namespace fuzz

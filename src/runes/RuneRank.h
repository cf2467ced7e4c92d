#pragma once
#include <cstdint>

namespace runehold {

// A rune's shape, lowest to highest. The numbers are stored.
enum class RuneRank : int32_t {
    Triangle = 1,
    Square = 2,
    Intact = 3,
    Shiny = 4,
    Brilliant = 5,
};

}  // namespace runehold

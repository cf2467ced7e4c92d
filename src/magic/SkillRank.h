#pragma once
#include <cstdint>

namespace runehold {

// Rank of a magic: the menu's rank background and which magics scroll rewards may give.
enum class SkillRank : int32_t {
    Undefined = 0,
    Low = 1,
    Middle = 2,
    High = 3,
    Highest = 4,
};

}  // namespace runehold

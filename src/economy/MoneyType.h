#pragma once
#include <cstdint>

namespace runehold {

// Kinds of money of the wallet. The numbers are stored.
enum class MoneyType : int32_t {
    Undefined = 0,
    Gold = 1,
    RedGem = 2,
    BlueGem = 3,
    GreenGem = 4,
};

}  // namespace runehold

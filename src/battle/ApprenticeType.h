#pragma once
#include <cstdint>
#include <string_view>

namespace runehold {

// The kind of an apprentice; buffs reach a kind through the buff targets 2001..2004. The numbers are
// fixed: buff data and saves use them.
enum class ApprenticeType : int32_t {
    None = 0,
    Battle = 1,
    Enchant = 2,
    Summon = 3,
    Magical = 4,
};

constexpr std::string_view ApprenticeTypeName(ApprenticeType t) {
    switch (t) {
        case ApprenticeType::Battle:
            return "Battle";
        case ApprenticeType::Enchant:
            return "Enchant";
        case ApprenticeType::Summon:
            return "Summon";
        case ApprenticeType::Magical:
            return "Magical";
        case ApprenticeType::None:
            break;
    }
    return "None";
}

}  // namespace runehold

#pragma once
#include <cstdint>

namespace runehold {

// Element of a skill or map object; also the kinds of collectible elements. The numbers are stored.
enum class ElementType : int32_t {
    None = 0,
    Fire = 1,
    Ice = 2,
    Nature = 3,
    Physics = 4,
};

constexpr const char* ElementTypeName(ElementType e) {
    switch (e) {
        case ElementType::None:
            return "None";
        case ElementType::Fire:
            return "Fire";
        case ElementType::Ice:
            return "Ice";
        case ElementType::Nature:
            return "Nature";
        case ElementType::Physics:
            return "Physics";
    }
    return "";
}

}  // namespace runehold

#pragma once
#include <cstdint>

namespace runehold {

// Kinds of reward that popups offer (idle reward, worm, ads).
enum class RewardType : int32_t {
    Gold = 0,
    Scroll = 1,
    TowerLevel = 2,
    WizardLevel = 3,
    ApprenticeLevel = 4,
    RedGem = 5,
    GreenGem = 6,
    BlueGem = 7,
    Chest = 8,
    Piggy = 9,
};

}  // namespace runehold

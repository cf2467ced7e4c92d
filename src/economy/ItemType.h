#pragma once
#include <cstdint>

namespace runehold {

// Kinds of item. The numbers are stored.
enum class ItemType : int32_t {
    Undefined = 0,
    Chest = 1,
    Scroll = 2,
    Money = 3,
    Rune = 4,
    Dungeon = 5,
    LevelUp = 6,
    Package = 7,
    Potion = 8,
    Skin = 9,
    AdsSkip = 10,
    Element = 11,
};

// Kinds of potion.
enum class PotionType : int32_t {
    Mana = 0,
    FullAccel = 1,
    TripleGold = 2,
    AutoTouch = 3,
};

}  // namespace runehold

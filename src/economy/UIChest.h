#pragma once
#include <string_view>

#include "economy/UIItem.h"

namespace runehold {

// A chest waiting to be opened. Its kind is its object name; opening it comes with the item kinds.
class UIChest : public UIItem {
  public:
    // Order of the chest kinds, lowest first; unknown kinds rank lowest.
    static int GetChestPriority(std::string_view chestId);
};

}  // namespace runehold

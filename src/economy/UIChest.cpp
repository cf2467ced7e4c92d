#include "economy/UIChest.h"

namespace runehold {

int UIChest::GetChestPriority(std::string_view chestId) {
    if (chestId == "NormalChest") return 1;
    if (chestId == "SolidChest") return 2;
    if (chestId == "ShowyChest") return 3;
    if (chestId == "ShinyChest") return 4;
    return 0;  // "OldChest" and anything unknown
}

}  // namespace runehold

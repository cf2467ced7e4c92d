/*
 * Ties a row of the rune menu to one unit and fills its picture, level and slot views from it.
 */
#include "ui/UIRuneSlotItem.h"

#include <algorithm>

#include "battle/UIUnit.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "runes/UIRuneSlot.h"

namespace runehold {

void UIRuneSlotItem::Init(UIUnit* ownerUnit) {
    unit = ownerUnit;
    // Without a unit the row keeps its old picture and slots; only unit is cleared.
    if (!ownerUnit) return;
    if (platform::Image* icon = iconImg.get()) {
        icon->sprite = ownerUnit->GetUnitImage();
        if (platform::Text* t = levelText.get()) t->SetText("Lv." + std::to_string(ownerUnit->level()));
    }
    // A unit with 5 slots in a row of 3 views shows slots 0 to 2.
    const int n = std::min(ownerUnit->runeSlotCount(), static_cast<int>(runeSlots.size()));
    for (int i = 0; i < n; ++i)
        if (UIRuneSlot* view = runeSlots[static_cast<size_t>(i)].get()) view->InitSlot(ownerUnit, i);
}

}  // namespace runehold

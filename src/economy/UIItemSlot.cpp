/*
 * Swaps the item held by a slot and writes its name and count into whichever texts exist.
 */
#include "economy/UIItemSlot.h"

#include <string>

#include "economy/UIItem.h"
#include "platform/widgets/Text.h"

namespace runehold {

void UIItemSlot::SetItem(UIItem* newItem) {
    if (item_.get() == newItem) return;
    if (UIItem* old = item_.get()) old->Remove();
    // Clearing the reference and texts before the null test means SetItem(nullptr) leaves an empty
    // slot.
    item_.reset();
    if (itemNameText) itemNameText->SetText({});
    if (itemCountText) itemCountText->SetText({});
    if (!newItem) return;
    item_ = newItem;
    newItem->Show(this);
    Refresh();
}

void UIItemSlot::Refresh() {
    UIItem* it = item_.get();
    if (!it) return;
    if (itemNameText) itemNameText->SetText(it->ItemName());
    if (itemCountText) itemCountText->SetText(std::to_string(it->itemCount));
}

}  // namespace runehold

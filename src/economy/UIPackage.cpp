/*
 * Builds a package's items once from three parallel lists and hands Get, Use and Remove on to
 * them. The made items stay in itemList_, so giving and using work on the same objects.
 */
#include "economy/UIPackage.h"

#include <algorithm>

#include "battle/ObjectManager.h"
#include "core/Managers.h"
#include "economy/UIChest.h"
#include "economy/UIPlayer.h"

namespace runehold {

UIPackage* UIPackage::Create(std::string_view packId) {
    ObjectManager* om = &Objects();
    return om->CreateItemPackage(packId);
}

const std::vector<platform::Ref<UIItem>>& UIPackage::itemList() {
    if (made_) return itemList_;
    // Set before building, so a package whose entries make no item is not built again on each
    // call.
    made_ = true;
    ObjectManager* om = &Objects();
    // The shortest list sets the length: sizes 3, 3 and 2 make two entries.
    const size_t n = std::min({itemTypes.size(), itemIds.size(), itemCounts.size()});
    for (size_t i = 0; i < n; ++i)
        if (UIItem* item = om->CreateItem(itemTypes[i], itemIds[i], itemCounts[i]))
            itemList_.emplace_back(item);
    return itemList_;
}

bool UIPackage::Get() {
    for (auto& item : itemList())
        if (!item || !item->Get()) return false;
    return true;
}

bool UIPackage::Use() {
    if (!UIItem::Use()) return false;
    for (auto& item : itemList())
        if (!item || !item->Use()) return false;
    return true;
}

void UIPackage::Remove() {
    UIPlayer* wallet = &Wallet();
    // Reads itemList_ directly, so that removing an unopened package does not first create its
    // contents.
    for (auto& item : itemList_) {
        if (!item) continue;
        // A chest given to the player lives on in the chest list.
        if (auto* chest = dynamic_cast<UIChest*>(item.get())) {
            auto& chests = wallet->chestList;
            if (std::find(chests.begin(), chests.end(), chest) != chests.end()) continue;
        }
        item->Remove();
    }
    itemList_.clear();
    Destroy();
}

}  // namespace runehold

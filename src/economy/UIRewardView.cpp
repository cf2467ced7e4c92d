/*
 * Shows a batch of received items and, on closing, decides what the player sees next. SetItems()
 * fills the list, Open() draws it into the slots, and Close() tidies the items up, empties the
 * list and may open a further view.
 */
#include "economy/UIRewardView.h"

#include "battle/UIBattleMap.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TutorialManagerBase.h"
#include "core/UIManagerBase.h"
#include "economy/UIItem.h"
#include "persistence/StatisticsManager.h"

namespace runehold {

void UIRewardView::SetItems(const std::vector<UIItem*>& items) {
    itemList.clear();
    for (UIItem* item : items) itemList.emplace_back(item);
}

void UIRewardView::Open() {
    isOpen = true;
    SetActive(true);
    // Bounded by both lists: with 5 items and 3 slots the first 3 are drawn, yet Close() still
    // tidies up all 5.
    for (size_t i = 0; i < itemList.size() && i < itemSlots.size(); ++i)
        if (itemList[i]) itemList[i]->Show(itemSlots[i].get());
}

void UIRewardView::Close() {
    isOpen = false;
    SetActive(false);
    for (auto& item : itemList) {
        if (!item) continue;
        if (item->isUsed)
            item->Remove();
        else
            item->Hide();
    }
    itemList.clear();

    auto* gm = GAMEManager::instance();
    if (!gm) return;
    // The tutorial goes first; the date rewards stay in the map's list for a later Close().
    if (Stats().GetStatistics("UseTimeStone", "") == 1) {
        Tutorials().InitAndStartTutorial(Tutorial::Rune);
        return;
    }
    UIManagerBase& ui = Ui();
    auto* map = UIBattleMap::instance();
    if (!map || map->dateRewards.empty()) return;
    std::vector<UIItem*> items;
    for (auto& r : map->dateRewards)
        if (r) items.push_back(r.get());
    // Emptied before the new view opens, so that closing that view does not show the same rewards
    // again.
    map->dateRewards.clear();
    if (!items.empty()) ui.ShowRewardView(items);
}

}  // namespace runehold

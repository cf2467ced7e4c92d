/*
 * Builds a row for each learned magic at opening and passes the rows' requests on to the slot
 * choice and the information window. OnOpen destroys the old rows before InitMagicList makes new
 * ones. Refresh works in two ways: open, it updates the rows and the slot choice; closed, it only
 * works out the menu's marker from the battle map's magics.
 */
#include "ui/UIMagicMenu.h"

#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "ui/UIMagicInfo.h"
#include "ui/UIMagicListItem.h"
#include "ui/UIManager.h"
#include "ui/UISelectMagic.h"

namespace runehold {

UIMagicMenu* UIMagicMenu::Current() {
    UIManager* ui = UIManager::instance();
    return ui ? dynamic_cast<UIMagicMenu*>(ui->GetMenu(UIManager::Magic)) : nullptr;
}

void UIMagicMenu::OnCreated() {
    UIMenu::OnCreated();
    if (UISelectMagic* select = selectMagic.get()) select->magicMenu = this;
}

bool UIMagicMenu::OnOpen() {
    const bool go = UIMenu::OnOpen();
    // A magic chosen during an earlier visit must not carry over into this one.
    selectedMagic.reset();
    for (auto& row : magicItemList)
        if (row) row->Destroy();
    magicItemList.clear();
    InitMagicList();
    return go;
}

void UIMagicMenu::OnClose() {
    // The flags are cleared on closing, so the new icons last for the whole visit. This comes
    // before the final Refresh, whose closed branch counts isNew.
    for (auto& row : magicItemList)
        if (row && row->magic()) row->magic()->isNew = false;
    if (selectMagic && selectMagic->isOpened) selectMagic->Close();
    if (magicInfo && magicInfo->isOpened) magicInfo->Close();
    UIMenu::OnClose();
    Refresh();
}

void UIMagicMenu::InitMagicList() {
    UIBattleMap* map = UIBattleMap::instance();
    if (map && magicGrid && !prefMagicItem.empty())
        for (auto& ref : map->magicSkillList) {
            UISkill* magic = ref.get();
            if (!magic || magic->level() <= 0) continue;
            auto* row = engine().Instantiate<UIMagicListItem>(prefMagicItem.front(), magicGrid.get());
            // Each row uses the same template, so one failure ends the loop.
            if (!row) break;
            row->SetName("Magic" + std::to_string(magic->index));
            // The count of rows already made gives the place, so skipped magics leave no gap: with
            // a height of 260 the first row is at 0 and the third at -520.
            row->localPosition = {0, -rowHeight * static_cast<float>(magicItemList.size()), 0};
            row->parent = this;
            row->SetMagic(magic);
            magicItemList.emplace_back(row);
        }
    Refresh();
}

void UIMagicMenu::Refresh() {
    UIBattleMap* map = UIBattleMap::instance();
    UIWizard* wizard = map ? map->wizardUnit() : nullptr;
    const bool emptySlot = wizard && wizard->hasEmptyMagicSlot();
    // An empty slot alone is enough to raise the marker, open or closed.
    bool marker = emptySlot;
    if (!isOpened) {
        // isNew counts only in this branch; an open menu looks at upgradable magics and the empty
        // slot.
        if (map)
            for (auto& ref : map->magicSkillList)
                if (UISkill* m = ref.get(); m && m->level() > 0 && (m->isNew || m->isUpgradable())) marker = true;
        SetNew(marker);
        return;
    }
    for (auto& row : magicItemList) {
        if (!row) continue;
        row->RefreshMagic();
        if (UISkill* m = row->magic(); m && m->isUpgradable()) marker = true;
    }
    SetNew(marker);
    if (selectMagic && selectMagic->isOpened) selectMagic->Refresh();
}

void UIMagicMenu::ChangeMagic(UISkill* newMagic) {
    // Stored first, so that it is in place when the slot choice opens or refreshes.
    selectedMagic = newMagic;
    UISelectMagic* select = selectMagic.get();
    if (!select) return;
    if (select->isOpened)
        select->Refresh();
    else
        select->Open();
}

// Unlike Refresh, this leaves the marker alone and does not depend on the menu being open.
void UIMagicMenu::RefreshMagicList() {
    for (auto& row : magicItemList)
        if (row) row->RefreshMagic();
    if (selectMagic && selectMagic->isOpened) selectMagic->Refresh();
}

// Searches in row order, which is the order of the map's magic list.
UIMagicListItem* UIMagicMenu::GetFirstUnequippedMagicItem(int typeNo) const {
    for (auto& row : magicItemList)
        if (UISkill* m = row ? row->magic() : nullptr; m && !m->isEquipped() && m->magicTypeNo() == typeNo)
            return row.get();
    return nullptr;
}

UIMagicListItem* UIMagicMenu::GetItemOf(const UISkill* magic) const {
    for (auto& row : magicItemList)
        if (row && row->magic() == magic) return row.get();
    return nullptr;
}

void UIMagicMenu::ShowMagicInfo(UISkill* magic) {
    UIMagicInfo* info = magicInfo.get();
    if (!info || !magic) return;
    info->SetMagic(magic);
    info->Open();
}

}  // namespace runehold

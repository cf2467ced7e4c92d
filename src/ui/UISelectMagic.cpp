/*
 * Shows the wizard's magic slots and puts the magic chosen in the magic menu into one of them.
 * Slot index and magic type number share one numbering, which decides where the chosen magic may
 * go. Refresh draws the rows from the wizard and that choice, while SelectMagic leaves the
 * decision to the wizard and only picks the message for a refusal.
 */
#include "ui/UISelectMagic.h"

#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "core/Managers.h"
#include "magic/UISkill.h"
#include "ui/UIMagicListItem.h"
#include "ui/UIMagicMenu.h"

namespace runehold {

namespace {
template <class T>
T* At(const std::vector<platform::Ref<T>>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)].get() : nullptr;
}
UIWizard* MenuWizard() {
    UIBattleMap* map = UIBattleMap::instance();
    return map ? map->wizardUnit() : nullptr;
}
}  // namespace

bool UISelectMagic::OnOpen() {
    const bool go = UIWindow::OnOpen();
    Refresh();
    return go;
}

void UISelectMagic::Refresh() {
    UIWizard* wizard = MenuWizard();
    UISkill* selected = magicMenu ? magicMenu->selectedMagic.get() : nullptr;
    // -1 matches no slot, so with nothing chosen no row can be selected.
    const int selectedType = selected ? selected->magicTypeNo() : -1;
    for (int idx = 0; idx < kSlots; ++idx) {
        UIMagicListItem* row = At(equippedMagics, idx);
        platform::Node* shown = At(magicObjects, idx);
        platform::Node* cover = At(disableLayers, idx);
        const bool open = wizard && wizard->GetMagicIsEnable(idx);
        if (open) {
            if (cover) cover->SetActive(false);
            UISkill* inSlot = wizard->GetMagic(idx);
            if (row) {
                // The same magic only needs its row redrawn; another one, or none, has to be set.
                if (inSlot && row->magic() == inSlot)
                    row->RefreshMagic();
                else
                    row->SetMagic(inSlot);
                // A chosen magic of type 1 makes slot 1 selectable, unless that slot already holds
                // it.
                row->SetSelectable(idx == selectedType && inSlot != selected);
            }
            if (shown) shown->SetActive(inSlot != nullptr);
        } else {
            // Without a wizard each slot comes this way: covered, with an empty text.
            if (row) {
                row->SetMagic(nullptr);
                row->SetSelectable(false);
            }
            if (shown) shown->SetActive(false);
            if (cover) cover->SetActive(true);
            if (platform::Text* t = At(disableTexts, idx)) t->SetText(wizard ? wizard->GetMagicOpenDesc(idx) : std::string());
        }
    }
}

void UISelectMagic::SelectMagic(int idx) {
    UIWizard* wizard = MenuWizard();
    UISkill* selected = magicMenu ? magicMenu->selectedMagic.get() : nullptr;
    if (!wizard || !selected) return;
    if (wizard->EquipMagic(selected, idx) == ActionResult::Done) {
        if (magicMenu) magicMenu->RefreshMagicList();
        return;
    }
    // The type fits but the slot refused, so the player is told how it opens. With a wrong type
    // the message depends on the tapped slot, counted from 1: idx 0 gives "EnableEquipMagic1".
    if (selected->magicTypeNo() == idx) {
        Ui().ShowInstantMessage(wizard->GetMagicOpenDesc(idx));
        return;
    }
    Ui().ShowInstantMessage(idx == 0 ? "EnableEquipMagic1" : idx == 1 ? "EnableEquipMagic2" : "EnableEquipMagic3");
}

}  // namespace runehold

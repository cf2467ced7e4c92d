/*
 * Fills the menu from the battle map's roster and keeps its new mark current. Opening binds one
 * row to each apprentice up to and including the first at level 0, reusing the rows of earlier
 * openings. Refresh then touches only the buttons of those rows, and only while the menu is open,
 * but it recomputes the new mark even when the menu is closed.
 */
#include "ui/UIApprenticeMenu.h"

#include "battle/UIApprentice.h"
#include "battle/UIBattleMap.h"
#include "core/Managers.h"
#include "core/TutorialManagerBase.h"
#include "platform/Engine.h"
#include "ui/MenuText.h"
#include "ui/UIApprenticeAbilityView.h"
#include "ui/UIApprenticeListItem.h"
#include "ui/UIDetails.h"
#include "ui/UIManager.h"

namespace runehold {

// Null without a window manager, and also when the registered menu is missing or of another type,
// since the cast then yields null.
UIApprenticeMenu* UIApprenticeMenu::instance() {
    UIManager* ui = UIManager::instance();
    return ui ? dynamic_cast<UIApprenticeMenu*>(ui->GetMenu(UIManager::Apprentice)) : nullptr;
}

bool UIApprenticeMenu::OnOpen() {
    UIMenu::OnOpen();
    // The rows are kept between openings and bound again: rebuilding them costs a template each.
    InitApprenticeList();
    return true;
}

// Here i walks the roster and shown counts the rows, so a null entry leaves no gap in the list.
// With levels 5, 3, 0, 0 the loop makes three rows at y 0, -330 and -660 and stops before the
// fourth entry.
void UIApprenticeMenu::InitApprenticeList() {
    UIBattleMap* map = UIBattleMap::instance();
    if (!map || prefApprItem.empty()) return;
    platform::Node* grid = apprGrid ? apprGrid.get() : this;
    size_t shown = 0;
    for (size_t i = 0; i < map->apprentices.size(); ++i) {
        UIApprentice* a = UIApprentice::Get(static_cast<int>(i));
        if (!a) continue;
        if (shown >= apprItemList.size()) apprItemList.emplace_back();
        UIApprenticeListItem* row = apprItemList[shown].get();
        if (!row) {
            row = engine().Instantiate<UIApprenticeListItem>(prefApprItem.front(), grid);
            // The empty reference stays in the list, so the next call finds no row at this place
            // and tries to create it again.
            if (!row) return;
            row->SetName("Appr" + std::to_string(shown));
            row->localPosition = {0, -apprItemSpacing * static_cast<float>(shown), 0};
            row->parent = this;
            apprItemList[shown] = row;
        }
        // A row kept from an earlier opening shows the same apprentice: only what changes with play
        // is shown again (its priority and kind stay as they were bound).
        if (row->apprIndex() == static_cast<int>(i) && row->appr.get() == a) {
            row->RefreshName();
            if (row->apprIcon) row->apprIcon->sprite = a->GetUnitImage();
            row->RefreshButtons(true);
        } else {
            row->SetApprIndex(static_cast<int>(i));
        }
        ++shown;
        // Every hired apprentice and the next one to hire.
        if (a->level() <= 0) break;
    }
    menu::DropRowsFrom(apprItemList, shown);
}

void UIApprenticeMenu::RemoveList() {
    menu::DropRowsFrom(apprItemList, 0);
}

UIApprenticeListItem* UIApprenticeMenu::GetItem(int idx) const {
    return menu::RowAt(apprItemList, idx);
}

void UIApprenticeMenu::Refresh() {
    if (isOpened)
        for (auto& ref : apprItemList)
            if (UIApprenticeListItem* row = ref.get()) row->RefreshButtons(false);
    if (!newIcon) return;
    UIBattleMap* map = UIBattleMap::instance();
    auto* next = map ? dynamic_cast<UIApprentice*>(map->nextApprentice()) : nullptr;
    bool isNew = false;
    // An upgradable next apprentice settles the mark by itself; only otherwise are the hired ones
    // searched for an empty slot.
    if (next && next->isUpgradable()) {
        isNew = true;
        TutorialManagerBase& tutorials = Tutorials();
        // The two follow-up tutorials are initialised only if the first one was accepted, and
        // before the single StartTutorial call.
        if (next->apprIndex == 0 && tutorials.InitTutorial(Tutorial::Apprentice)) {
            tutorials.InitTutorial(Tutorial::ApprenticeSkin);
            tutorials.InitTutorial(Tutorial::ApprenticeLevelBuff);
            tutorials.StartTutorial();
        }
    } else if (map) {
        for (auto& ref : map->apprentices)
            if (UIUnit* a = ref.get(); a && a->level() > 0 && a->hasEmptySlot()) isNew = true;
    }
    SetNew(isNew);
}

void UIApprenticeMenu::ShowDetails(UIApprentice* appr) {
    if (!appr) return;
    UIDetails* view = apprDetails.get();
    // Without a panel of its own the menu shows the window manager's, made for the showing.
    if (!view) {
        if (UIManager* ui = UIManager::instance()) ui->ShowDetails(appr);
        return;
    }
    // The target is set before opening because the panel's OnOpen builds its rows from it. Open
    // does nothing on a panel that is already open, hence the direct refresh.
    view->SetOneTarget(appr);
    if (view->isOpened)
        view->RefreshDetails();
    else
        view->Open();
}

void UIApprenticeMenu::ShowAbilities(UIApprentice* appr) {
    UIApprenticeAbilityView* view = abilityView.get();
    if (!view || !appr) return;
    view->Open();
    view->SetAppr(appr);
}

}  // namespace runehold

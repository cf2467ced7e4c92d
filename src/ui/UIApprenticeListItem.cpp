/*
 * Runs one apprentice's row: its name, level, rune slots, next buff and purchase buttons.
 * SetApprIndex binds the row and does a full RefreshButtons(true), which works out and stores the
 * step costs; RefreshButtons(false) only compares those stored costs with the wallet's gold. A
 * click goes through LevelUpApprentice to BuyLevels, then into a full refresh, and also updates
 * the ability window when that shows the same apprentice.
 */
#include "ui/UIApprenticeListItem.h"

#include <algorithm>

#include "battle/UIApprentice.h"
#include "core/Managers.h"
#include "magic/UIBuff.h"
#include "ui/MenuText.h"
#include "ui/UIApprenticeAbilityView.h"
#include "ui/UIApprenticeMenu.h"
#include "ui/UICustomButton.h"
#include "ui/UIManager.h"

namespace runehold {

void UIApprenticeListItem::OnCreated() {
    platform::Widget::OnCreated();
    // Buttons past kGroupSize get no listener, so kSteps is not read beyond that count.
    for (size_t i = 0; i < levelUpBtns.size() && i < kGroupSize; ++i)
        if (UICustomButton* b = levelUpBtns[i].get())
            b->onClick.AddListener(this, [this, i] { LevelUpApprentice(kSteps[i]); });
    if (UICustomButton* b = renameBtn.get()) b->onClick.AddListener(this, [this] { ShowRenamePopup(); });
    if (UICustomButton* b = skinBtn.get()) b->onClick.AddListener(this, [this] { ChangeSkin(); });
    if (UICustomButton* b = levelBuffBtn.get()) b->onClick.AddListener(this, [this] { ShowLevelUpBuffs(); });
    if (UICustomButton* b = detailsBtn.get()) b->onClick.AddListener(this, [this] { ShowDetails(); });
}

void UIApprenticeListItem::SetApprIndex(int index) {
    apprIndex_ = index;
    // When no apprentice comes back for this index, the row keeps what it showed before.
    appr = UIApprentice::Get(index);
    UIApprentice* a = appr.get();
    if (!a) return;
    RefreshName();
    if (apprIcon) apprIcon->sprite = a->GetUnitImage();
    if (apprDescValues.size() > 1) menu::SetShown(apprDescValues[1], a->descValue2());
    if (apprDescValues.size() > 2) menu::SetShown(apprDescValues[2], a->descValue3());
    RefreshButtons(true);
}

void UIApprenticeListItem::RefreshName() {
    if (UIApprentice* a = appr.get()) menu::SetShown(apprName, a->unitName());
}

void UIApprenticeListItem::RefreshRuneSlots() {
    for (size_t i = 0; i < apprRuneSlots.size(); ++i)
        menu::SetShown(apprRuneSlots[i], menu::RuneSlotText(appr.get(), static_cast<int>(i), texts_));
}

void UIApprenticeListItem::RefreshButtons(bool levelUp) {
    UIApprentice* a = appr.get();
    if (!a) return;
    const int level = std::max(a->level(), 0);
    if (levelUp) {
        if (!apprDescValues.empty()) menu::SetShown(apprDescValues[0], a->descValue1());
        // From level 5 the caption shows GetDPS(6) minus GetDPS(5); at level 0 it shows the hire
        // text instead of a gain.
        const bool hired = level > 0;
        if (hired)
            menu::SetShown(buttonText, "+" + (a->GetDPS(level + 1) - a->GetDPS(level)).ToString() + " DPS");
        else
            menu::SetShown(buttonText, texts_.GetText("Hire"));
        if (UICustomButton* b = renameBtn.get()) b->SetUsable(hired);
        if (UICustomButton* b = skinBtn.get()) b->SetUsable(hired);
        menu::SetShown(apprLevel, menu::LevelText(level));
        // A step is open while it stays within the level cap.
        size_t openSteps = 0;
        while (openSteps < kGroupSize && level <= UIApprentice::maxLevel - kSteps[openSteps]) ++openSteps;
        // Steps must run from small to large, since counting stops at the first that does not fit.
        // If the cap were 1000, level 950 with steps 1, 10 and 100 would give two open steps,
        // because 950 is above 1000 - 100. The cost of a closed step comes back as zero.
        stepCosts_.Get(*a, level, std::span<const int>(kSteps.data(), openSteps), levelUpCosts);
        for (size_t i = 0; i < levelUpCostTexts.size() && i < kGroupSize; ++i)
            menu::SetShown(levelUpCostTexts[i], levelUpCosts[i].ToString());
        for (size_t i = 0; i < levelUpBtns.size() && i < kGroupSize; ++i)
            if (UICustomButton* b = levelUpBtns[i].get()) b->SetInteractable(i < openSteps);
        RefreshRuneSlots();
        std::string next;
        if (UIBuff* buff = a->nextLevelUpBuff())
            next = texts_.GetText("NextBuff") + " - Lv." + std::to_string(a->nextBuffLevel()) + ":" + buff->buffName() + " " +
                   buff->buffValueStr();
        menu::SetShown(levelUpBuffDesc, std::move(next));
    }
    const bool upgradable = a->isUpgradable();
    const BigInt gold = menu::Gold();
    // A closed step has cost zero, which an empty wallet can pay, so IsInteractable has to rule it
    // out here. That flag is set in the full refresh above and still holds when only the gold is
    // compared.
    for (size_t i = 0; i < levelUpBtns.size() && i < kGroupSize; ++i)
        if (UICustomButton* b = levelUpBtns[i].get())
            b->SetUsable(upgradable && b->IsInteractable() && levelUpCosts[i] <= gold);
}

void UIApprenticeListItem::ShowAdditionalButtons(bool show) {
    // Starts at 1, so the first button is left as it is.
    for (size_t i = 1; i < levelUpBtns.size(); ++i)
        if (UICustomButton* b = levelUpBtns[i].get()) b->SetActive(show);
}

platform::Sequence UIApprenticeListItem::ButtonWaiter() {
    ShowAdditionalButtons(true);
    co_await platform::RealSeconds(2);
    ShowAdditionalButtons(false);
}

void UIApprenticeListItem::LevelUpApprentice(int lvl) {
    UIApprentice* a = appr.get();
    if (!a) return;
    // Taken before the purchase, because afterwards the level is raised and a first hire could no
    // longer be told from an upgrade.
    const bool wasHired = a->level() > 0;
    const ActionResult r = a->BuyLevels(lvl);
    if (r == ActionResult::NotEnoughGold) {
        Ui().ShowInstantMessage("NotEnoughGold");
        return;
    }
    if (r == ActionResult::NeedTowerLevel) {
        const std::string msg = ReplacePlaceholder(Text("NeedTowerLevel"), "##", std::to_string(a->unlockLevel));
        if (UIManager* ui = UIManager::instance()) ui->ShowInstantText(msg);
        return;
    }
    // Any other refusal ends without a message.
    if (r != ActionResult::Done) return;
    RefreshButtons(true);
    if (wasHired) {
        // Each purchase starts the two seconds over. Without the stop, the earlier waiter would
        // hide the buttons while the player is still buying.
        StopSequence(btnWaiter);
        btnWaiter = StartSequence(ButtonWaiter());
    } else if (UIApprenticeMenu* menu = parent.get()) {
        // The next apprentice to hire gets its row.
        menu->InitApprenticeList();
    }
    if (UIApprenticeMenu* menu = parent.get())
        if (UIApprenticeAbilityView* view = menu->abilityView.get(); view && view->isOpened && view->appr() == a)
            view->Refresh();
}

void UIApprenticeListItem::ShowDetails() {
    if (UIApprenticeMenu* menu = parent.get()) menu->ShowDetails(appr.get());
}

void UIApprenticeListItem::ShowRenamePopup() {
    UIApprentice* a = appr.get();
    if (!a) return;
    if (a->level() <= 0) {
        Ui().ShowInstantMessage("CannotUse");
        return;
    }
    UIManager* ui = UIManager::instance();
    if (!ui) return;
    // The popup may finish after this row is gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    platform::Ref<UIApprenticeListItem> self(this);
    ui->ShowRenamePopup(a, [self] {
        if (UIApprenticeListItem* row = self.get()) row->RenameApprentice();
    });
}

void UIApprenticeListItem::RenameApprentice() {
    RefreshName();
    // Unlike after a purchase, the open window is refreshed whichever apprentice it shows; for
    // another one this only redraws the same content.
    if (UIApprenticeMenu* menu = parent.get())
        if (UIApprenticeAbilityView* view = menu->abilityView.get(); view && view->isOpened) view->Refresh();
}

void UIApprenticeListItem::ChangeSkin() {
    UIApprentice* a = appr.get();
    // The skin window comes with the skins; until then only the refusal for a row not yet hired.
    if (!a || a->level() <= 0) Ui().ShowInstantMessage("CannotUse");
}

void UIApprenticeListItem::ShowLevelUpBuffs() {
    if (UIApprenticeMenu* menu = parent.get()) menu->ShowAbilities(appr.get());
}

}  // namespace runehold

/*
 * Shows the wizard's abilities and spends points on them. A button click reaches LevelUpAbility,
 * which adds the point on the wizard and, if that succeeds, calls Refresh to redraw from the
 * wizard's state. The window keeps no copy of points or levels.
 */
#include "ui/UIAbilityView.h"

#include <algorithm>

#include "battle/UIWizard.h"
#include "core/BigInt.h"
#include "core/Managers.h"
#include "magic/UIAbility.h"
#include "ui/UICustomButton.h"
#include "ui/UIManager.h"

namespace runehold {

void UIAbilityView::OnCreated() {
    UIWindow::OnCreated();
    for (size_t i = 0; i < abilityBtns.size(); ++i)
        if (UICustomButton* b = abilityBtns[i].get())
            b->onClick.AddListener(this, [this, i] { LevelUpAbility(static_cast<int>(i)); });
}

bool UIAbilityView::OnOpen() {
    const bool tween = UIWindow::OnOpen();
    Refresh();
    return tween;
}

void UIAbilityView::Refresh() {
    UIWizard* w = UIWizard::instance();
    if (!w) return;
    const int remain = w->remainAbilityPoint();
    if (remainPointText) remainPointText->SetText(Text("AbilityPoint") + ": " + std::to_string(remain));
    if (totalPointText)
        totalPointText->SetText(Text("TotalAbilityPoint") + ": " + std::to_string(w->totalAbilityPoint()));
    // The text list sets the number of rows; levels and buttons are matched by index and may be
    // shorter. A row with no ability keeps what it showed.
    for (size_t i = 0; i < abilityTexts.size(); ++i) {
        UIAbility* ability = i < w->abilityBuffs.size() ? w->abilityBuffs[i].get() : nullptr;
        if (!ability) continue;
        const bool atTop = ability->isMaxLevel();
        if (i < abilityLevels.size() && abilityLevels[i])
            abilityLevels[i]->SetText(atTop ? std::string("Lv.MAX") : "Lv." + std::to_string(std::max(ability->level(), 0)));
        if (i < abilityBtns.size())
            if (UICustomButton* b = abilityBtns[i].get()) b->SetUsable(!atTop && remain > 0);
        if (abilityTexts[i]) abilityTexts[i]->SetText(FormatFixed(ability->GetFinalBuffValue(), 1) + "%");
    }
    // Runs on each refresh, so opening this window also redraws the active menu.
    if (UIManager* ui = UIManager::instance()) ui->RefreshActiveMenu();
}

void UIAbilityView::LevelUpAbility(int idx) {
    UIWizard* w = UIWizard::instance();
    // Points are checked again here because this method is public and can be called without the
    // button.
    if (!w || idx < 0 || idx >= static_cast<int>(w->abilityBuffs.size()) || w->remainAbilityPoint() <= 0) return;
    if (w->AddAbilityPoint(idx, 1)) Refresh();
}

}  // namespace runehold

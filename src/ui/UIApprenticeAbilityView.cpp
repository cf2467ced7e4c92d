/*
 * Lists one apprentice's level-up buffs; SetAppr binds the apprentice and redraws, and Refresh can
 * be repeated after its level or name changes.
 */
#include "ui/UIApprenticeAbilityView.h"

#include <algorithm>

#include "battle/UIApprentice.h"
#include "magic/UIBuff.h"
#include "ui/UIAbilityItem.h"

namespace runehold {

UIApprentice* UIApprenticeAbilityView::appr() const {
    return appr_.get();
}

void UIApprenticeAbilityView::SetAppr(UIApprentice* a) {
    appr_ = a;
    Refresh();
}

void UIApprenticeAbilityView::Refresh() {
    UIApprentice* a = appr_.get();
    if (!a) return;
    if (nameText) nameText->SetText(a->unitName());
    // Levels and buffs are paired by index, so the shorter list counts: 3 levels with 2 buffs show
    // two lines and hide the others.
    const size_t n = std::min(a->buffLevels.size(), a->levelUpBuffs.size());
    for (size_t i = 0; i < abilityItems.size(); ++i) {
        UIAbilityItem* item = abilityItems[i].get();
        if (!item) continue;
        item->SetActive(i < n);
        if (i < n) item->SetAbility(a->buffLevels[i], a->levelUpBuffs[i].get(), a->level() >= a->buffLevels[i]);
    }
}

}  // namespace runehold

/*
 * Fills one ability line with its level and buff text and tints both alike, bright when active and
 * grey otherwise; a null buff leaves the description empty.
 */
#include "ui/UIAbilityItem.h"

#include <string>

#include "magic/UIBuff.h"

namespace runehold {

void UIAbilityItem::SetAbility(int level, UIBuff* buff, bool isActive) {
    const platform::Color c = isActive ? kActive : kInactive;
    if (platform::Text* t = levelText.get()) {
        t->SetText("Lv." + std::to_string(level));
        t->color = c;
    }
    if (platform::Text* t = buffDesc.get()) {
        t->SetText(buff ? buff->buffName() + " " + buff->buffValueStr() : std::string());
        t->color = c;
    }
}

}  // namespace runehold

/*
 * Turns a number of scrolls for one magic into an item that can be shown and taken. Create() ties
 * the item to its magic, Show() reads the magic's new flag, and Use(), which Get() also calls,
 * moves the whole stack into the magic's own scroll count.
 */
#include "economy/UIScroll.h"

#include <string>

#include "battle/ObjectManager.h"
#include "core/Managers.h"
#include "magic/UISkill.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace runehold {

UIScroll* UIScroll::Create(UISkill* m, int scrollCount) {
    if (!m) return nullptr;
    if (UIScroll* scroll = Objects().CreateScroll(m, scrollCount)) return scroll;
    // The template only gives the scroll its look; the scrolls themselves must not be lost.
    auto* scroll = m->AddChild<UIScroll>();
    // This plain scroll has no displays, so SetMagic() and Show() skip the icon and the count.
    scroll->SetName(m->name() + "Scroll");
    scroll->SetMagic(m);
    scroll->itemCount = scrollCount;
    return scroll;
}

void UIScroll::SetMagic(UISkill* m) {
    magic_ = m;
    if (m && scrollImg) scrollImg->sprite = m->skillIcon;
}

std::string UIScroll::ItemName() const {
    return magic_ ? magic_->skillName() : std::string();
}

void UIScroll::Show(platform::Node* parent) {
    UIItem::Show(parent);
    if (countText) countText->SetText(showCount ? std::to_string(itemCount) : std::string());
    if (newIcon) newIcon->SetActive(magic_ && magic_->isNew);
}

bool UIScroll::Use() {
    // The magic is tested first, so a scroll without one never reaches the base class's Use().
    if (!magic_ || !UIItem::Use()) return false;
    magic_->SetHasScroll(magic_->hasScroll() + itemCount);
    return true;
}

}  // namespace runehold

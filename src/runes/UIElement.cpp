#include "runes/UIElement.h"

#include "battle/ObjectManager.h"
#include "economy/UIPlayer.h"

namespace runehold {

ElementType UIElement::TypeOfId(std::string_view itemId) {
    for (ElementType e : {ElementType::Fire, ElementType::Ice, ElementType::Nature, ElementType::Physics})
        if (itemId == std::string(ElementTypeName(e)) + "Element") return e;
    return ElementType::None;
}

UIElement* UIElement::Create(std::string_view itemId, int count) {
    auto* om = ObjectManager::instance();
    UIElement* e = om ? om->CreateElement(itemId) : nullptr;
    if (e) e->itemCount = count;
    return e;
}

UIElement* UIElement::CreateRandom(int count) {
    auto* om = ObjectManager::instance();
    UIElement* e = om ? om->CreateRandomElement() : nullptr;
    if (e) e->itemCount = count;
    return e;
}

bool UIElement::Get() {
    // Taken once: a reward shown twice must not pay twice.
    auto* wallet = UIPlayer::instance();
    if (!wallet || !UIItem::Use()) return false;
    wallet->AddElement(elemType, itemCount);
    return true;
}

}  // namespace runehold

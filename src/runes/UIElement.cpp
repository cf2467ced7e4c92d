/*
 * Turns item ids and counts into element items and pays them into the player's wallet. Creation
 * goes through the object manager, and Get hands the count to the wallet.
 */
#include "runes/UIElement.h"

#include "battle/ObjectManager.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"

namespace runehold {

ElementType UIElement::TypeOfId(std::string_view itemId) {
    // The id must match exactly, case included: "FireElement" gives Fire, while "Fire" gives None.
    for (ElementType e : {ElementType::Fire, ElementType::Ice, ElementType::Nature, ElementType::Physics})
        if (itemId == std::string(ElementTypeName(e)) + "Element") return e;
    return ElementType::None;
}

UIElement* UIElement::Create(std::string_view itemId, int count) {
    ObjectManager* om = &Objects();
    UIElement* e = om->CreateElement(itemId);
    if (e) e->itemCount = count;
    return e;
}

UIElement* UIElement::CreateRandom(int count) {
    ObjectManager* om = &Objects();
    UIElement* e = om->CreateRandomElement();
    if (e) e->itemCount = count;
    return e;
}

bool UIElement::Get() {
    // Taken once: a reward shown twice must not pay twice.
    UIPlayer* wallet = &Wallet();
    // The base Use decides whether the item may still be taken, so it must run before the wallet
    // is credited.
    if (!UIItem::Use()) return false;
    wallet->AddElement(elemType, itemCount);
    return true;
}

}  // namespace runehold

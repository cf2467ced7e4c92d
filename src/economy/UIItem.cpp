/*
 * Gives items their default name, display and single use; a subclass's Use calls UIItem::Use to
 * claim it through isUsed.
 */
#include "economy/UIItem.h"

#include "core/GAMEManager.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

std::string UIItem::ItemName() const {
    return Text(itemName);
}

void UIItem::Show(platform::Node* parent) {
    if (parent) SetParent(parent);
    SetActive(true);
}

bool UIItem::Use() {
    if (isUsed) return false;
    isUsed = true;
    return true;
}

}  // namespace runehold

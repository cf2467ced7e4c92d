/*
 * Writes a name and a value into the row, skipping a text that is absent.
 */
#include "ui/UIDetailItem.h"

namespace runehold {

void UIDetailItem::Set(const std::string& name, const std::string& value) {
    if (auto* t = detailName.get()) t->SetText(name);
    if (auto* t = valueText.get()) t->SetText(value);
}

}  // namespace runehold

/*
 * Looks up the text by the node's own name and records the manager's change count, so that
 * enabling refreshes only when the count differs from the recorded one.
 */
#include "ui/UILocalizedText.h"

#include "core/Managers.h"
#include "services/LocalizationManagerBase.h"

namespace runehold {

void UILocalizedText::Refresh() {
    LocalizationManagerBase* loc = &Localization();
    platform::Text* target = targetText ? targetText.get() : this;
    if (doLocalization) target->SetText(loc->GetText(name()));
    if (localizedFont) target->fontName = loc->GetProperFont("");
    stateIndex = loc->languageStateIndex();
}

void UILocalizedText::OnCreated() {
    Refresh();
}

void UILocalizedText::OnEnabled() {
    if (Localization().languageStateIndex() != stateIndex) Refresh();
}

}  // namespace runehold

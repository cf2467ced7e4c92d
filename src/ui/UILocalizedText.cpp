#include "ui/UILocalizedText.h"

#include "core/GAMEManager.h"

namespace runehold {

namespace {

LocalizationManagerBase* Localization() {
    auto* gm = GAMEManager::instance();
    return gm ? gm->locMgr() : nullptr;
}

}  // namespace

void UILocalizedText::Refresh() {
    LocalizationManagerBase* loc = Localization();
    if (!loc) return;
    platform::Text* target = targetText ? targetText.get() : this;
    if (doLocalization) target->SetText(loc->GetText(name()));
    if (localizedFont) target->fontName = loc->GetProperFont("");
    stateIndex = loc->languageStateIndex();
}

void UILocalizedText::OnCreated() {
    Refresh();
}

void UILocalizedText::OnEnabled() {
    LocalizationManagerBase* loc = Localization();
    if (loc && loc->languageStateIndex() != stateIndex) Refresh();
}

}  // namespace runehold

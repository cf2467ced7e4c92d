/*
 * Binds a row to a language code and turns a click into a language change, a save and a restart.
 * The list calls Set on each row it makes, and a successful change calls back into the list so
 * that the buttons follow the new selection.
 */
#include "ui/UILanguageItem.h"

#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "services/LocalizationManager.h"
#include "ui/UILanguageList.h"

namespace runehold {

void UILanguageItem::Set(UILanguageList* list, const std::string& code) {
    parent = list;
    language = code;
    if (auto* loc = LocalizationManager::instance(); loc && langNameText) {
        langNameText->SetText(loc->GetLanguageName(code));
        langNameText->fontName = loc->GetProperFont(code);
    }
    RefreshButton();
}

void UILanguageItem::RefreshButton() {
    auto* loc = LocalizationManager::instance();
    // Without a manager the button stays usable, though SelectLanguage then returns at once.
    if (langBtn) langBtn->SetInteractable(!loc || loc->selectedLanguage() != language);
}

void UILanguageItem::OnStart() {
    // The flag keeps a repeated start from adding a second listener.
    if (listening_ || !langBtn) return;
    listening_ = true;
    langBtn->onClick.AddListener(this, [this] { SelectLanguage(); });
}

void UILanguageItem::SelectLanguage() {
    auto* loc = LocalizationManager::instance();
    if (!loc || language.empty() || loc->selectedLanguage() == language) return;
    if (loc->ChangeLanguage(language) != language) return;  // not a supported language
    if (parent) parent->RefreshItems();
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    Data().SaveAllData();
    gm->RestartGame();
}

}  // namespace runehold

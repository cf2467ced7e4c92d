/*
 * Rebuilds the language rows from the localization manager at each opening and scrolls toward the
 * selected one. Open and Close test isOpened, which OnOpen and OnClose set, so repeated calls do
 * nothing. Closing keeps the rows; the next opening destroys them.
 */
#include "ui/UILanguageList.h"

#include "platform/Engine.h"
#include "services/LocalizationManager.h"

namespace runehold {

void UILanguageList::Open() {
    if (isOpened) return;
    SetActive(true);
    OnOpen();
}

void UILanguageList::Close() {
    if (!isOpened) return;
    SetActive(false);
    OnClose();
}

bool UILanguageList::OnOpen() {
    isOpened = true;
    for (auto& row : langItemList)
        if (row) row->Destroy();
    langItemList.clear();
    selectedIndex = -1;
    auto* loc = LocalizationManager::instance();
    if (!loc) return true;
    platform::Node* holder = grid ? grid.get() : this;
    const std::vector<std::string> codes = loc->GetAllLanguages();
    for (size_t i = 0; i < codes.size(); ++i) {
        auto* row = engine().Instantiate<UILanguageItem>(prefItem, holder);
        if (!row) continue;
        // Named by its code, so scripts and tests can reach a language by path.
        row->SetName(codes[i]);
        row->Set(this, codes[i]);
        langItemList.emplace_back(row);
        // The index counts codes, not rows, so a row that could not be made still takes up a
        // position.
        if (codes[i] == loc->selectedLanguage()) selectedIndex = static_cast<int>(i);
    }
    // Index 3 gives 1, index 4 gives 0; -1, with nothing selected, also lands at the top.
    scrolledTo = selectedIndex < kRowsAtTop ? 1.0f : 0.0f;
    if (scrollView) scrollView->SetVerticalNormalizedPosition(scrolledTo);
    return true;
}

void UILanguageList::OnClose() {
    isOpened = false;
}

void UILanguageList::RefreshItems() {
    for (auto& row : langItemList)
        if (row) row->RefreshButton();
}

}  // namespace runehold

/*
 * Makes the sound and localisation managers, and the nodes that show languages and translated
 * text, available to templates. Each type is registered under a name with its base's name, and
 * fields are bound by the names templates use, so base types such as Text must already be known.
 */
#include "game/GameTypes.h"
#include "services/LocalizationManager.h"
#include "services/SoundManager.h"
#include "ui/UILanguageItem.h"
#include "ui/UILanguageList.h"
#include "ui/UILocalizedText.h"

namespace runehold {

// Node types of this subsystem that templates can name, with the localised texts and the language
// window that sit on them.
void RegisterServicesTypes(platform::TypeRegistry& registry) {
    registry.Register<AudioSource>("AudioSource", "Node");
    // Only the current background sound can be set from a template.
    registry.Register<SoundManager>("SoundManager", "SoundManagerBase").Field("currBGSound", &SoundManager::currBGSound);
    registry.Register<LocalizationManager>("LocalizationManager", "LocalizationManagerBase")
        .Field("defaultFont", &LocalizationManager::defaultFont)
        .Field("arialFont", &LocalizationManager::arialFont)
        .Field("languageFolder", &LocalizationManager::languageFolder);
    // Extends the Text widget, so it can be used where a template needs a Text.
    registry.Register<UILocalizedText>("UILocalizedText", "Text")
        .Field("targetText", &UILocalizedText::targetText)
        .Field("doLocalization", &UILocalizedText::doLocalization)
        .Field("localizedFont", &UILocalizedText::localizedFont);
    registry.Register<UILanguageItem>("UILanguageItem", "Node")
        .Field("langBtn", &UILanguageItem::langBtn)
        .Field("langNameText", &UILanguageItem::langNameText);
    // The list comes after the item type registered just above.
    registry.Register<UILanguageList>("UILanguageList", "Node")
        .Field("scrollView", &UILanguageList::scrollView)
        .Field("grid", &UILanguageList::grid)
        .Field("prefItem", &UILanguageList::prefItem);
}

}  // namespace runehold

#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/LocalizationPackage.h"
#include "services/LocalizationManagerBase.h"

namespace platform {
class AppServices;
struct Culture;
}  // namespace platform

namespace runehold {

// Every text the player reads, by key, in the selected language. The first language comes from the
// device's system language; the player's choice is stored as "Language". Keys are looked up under
// the game's namespace ("Runehold." + key). A change of language tells every localised text on
// screen to refresh; the language window then saves and restarts the game.
class LocalizationManager : public LocalizationManagerBase {
  public:
    static constexpr const char* kKeyNamespace = "Runehold.";
    static constexpr const char* kFallbackLanguage = "en";

    static LocalizationManager* instance();

    // ---- template data
    std::string defaultFont;  // font of the languages the game's own font draws (empty: the renderer's)
    std::string arialFont;    // every other language; "Arial" when not set
    // Where the language files are; empty: the assets' i18n folder.
    std::string languageFolder;

    // ---- state
    std::string countryCode = "US";
    int stateIndex = 0;

    // Loads the languages, reads the device's country and selects the stored (or the device's) language.
    void Init() override;
    // The text of `key` in the selected language; a key without a text shows as itself (logged once).
    std::string GetText(const std::string& key) override;
    bool HasText(const std::string& key) const;

    // The selected language code: the stored one, else the one of the device's system language.
    const std::string& selectedLanguage();
    void SetSelectedLanguage(const std::string& code);

    // The language code for a system language name ("Chinese" depends on the country).
    std::string GetLanguageCode(const std::string& systemLanguage) const;
    // The supported codes in the package's order.
    std::vector<std::string> GetAllLanguages() const;
    // The name a language shows in the language window (the selected one when `lang` is empty).
    std::string GetLanguageName(const std::string& lang);
    // The font that draws `langCode` (the selected language when empty).
    std::string GetProperFont(const std::string& langCode) override;
    int languageStateIndex() const override { return stateIndex; }

    // Selects `language` (an empty code steps to the next one); an unsupported code changes
    // nothing. Returns the selected language afterwards.
    std::string ChangeLanguage(const std::string& language);
    // Steps to the next (or previous) supported language, wrapping around.
    std::string ChangeLanguage(bool toNext);

    // The culture shown numbers use: English rules for the device's country.
    const platform::Culture& currentCultureInfo();

    // The package (the manager's own unless one is given).
    platform::LocalizationPackage& langMgr() { return *langMgr_; }
    void SetPackage(platform::LocalizationPackage* package) { langMgr_ = package ? package : &ownPackage_; }
    // The device to ask (the game manager's when none is given).
    void SetAppServices(platform::AppServices* services) { services_ = services; }
    // Language files refused at the last Init ("path: reason").
    const std::vector<std::string>& refusedFiles() const { return refused_; }

  private:
    platform::AppServices* services() const;
    void OnLanguageChanged();
    std::string DefaultLanguageFolder() const;

    std::string selectedLanguage_;
    platform::LocalizationPackage ownPackage_;
    platform::LocalizationPackage* langMgr_ = &ownPackage_;
    platform::AppServices* services_ = nullptr;
    std::vector<std::string> refused_;
    std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace runehold

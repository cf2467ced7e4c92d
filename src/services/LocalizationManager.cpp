/*
 * Chooses the game's language, looks up its texts and switches languages while the game runs. Init
 * loads the language files, selects the stored or device language and then registers the listener.
 * A later change stores the new code, switches the package and raises stateIndex, and the listener
 * refreshes the localised views. Lookups go through the package under the game's key namespace.
 */
#include "services/LocalizationManager.h"

#include <cctype>
#include <cstdlib>

#include "core/GAMEManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/AppServices.h"
#include "platform/Culture.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace runehold {

namespace {

constexpr const char* kLanguageKey = "Language";
constexpr const char* kLogTag = "Localization";

}  // namespace

// Null without a game manager, and also when its localisation manager is of another type, such as
// the plain base.
LocalizationManager* LocalizationManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? dynamic_cast<LocalizationManager*>(gm->locMgr()) : nullptr;
}

platform::AppServices* LocalizationManager::services() const {
    if (services_) return services_;
    auto* gm = GAMEManager::instance();
    return gm ? &gm->appServices() : nullptr;
}

std::string LocalizationManager::DefaultLanguageFolder() const {
    // A variable that is set but empty counts as unset, and the folder fixed at build time is
    // used.
    if (const char* env = std::getenv("RUNEHOLD_ASSETS"); env && *env) return std::string(env) + "/i18n";
    return std::string(RUNEHOLD_ASSETS_DIR) + "/i18n";
}

void LocalizationManager::Init() {
    if (arialFont.empty()) arialFont = "Arial";
    if (auto* s = services()) {
        std::string country = s->DeviceCountry();
        // The cast to unsigned char matters because toupper is undefined for negative char values.
        for (char& c : country) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only a two-letter answer is taken: "kr" becomes "KR", while an empty or longer one
        // leaves the earlier code, "US" by default.
        if (country.size() == 2) countryCode = country;
    }
    refused_ = langMgr().LoadFolder(languageFolder.empty() ? DefaultLanguageFolder() : languageFolder);
    for (const std::string& r : refused_) platform::Log(platform::LogLevel::Error, kLogTag, "refused " + r);
    // Must follow the reading of the country: the first call may turn "Chinese" into a code by
    // countryCode, and the result is then kept.
    const std::string& wanted = selectedLanguage();
    if (!langMgr().SetLanguage(wanted)) {
        // The stored choice stays: once its file is readable again the player gets it back.
        platform::Log(platform::LogLevel::Warning, kLogTag,
                      "the language \"" + wanted + "\" is not available; the game falls back to English");
        if (!langMgr().SetLanguage(std::string(kFallbackLanguage)))
            platform::Log(platform::LogLevel::Error, kLogTag, "no English texts either; keys show as they are");
    }
    // Registered after the first selection, so starting up does not send a refresh to the views.
    langMgr().SetListener([this] { OnLanguageChanged(); });
    stateIndex = 0;
    platform::SetCurrentCulture(currentCultureInfo());
}

std::string LocalizationManager::GetText(const std::string& key) {
    if (const std::string* text = langMgr().Find(kKeyNamespace + key)) return *text;
    // insert reports true only for a key not seen before. The set is not emptied on a change of
    // language, so a key logged once stays quiet in the next language too.
    if (reportedMissing_.insert(key).second)
        platform::Log(platform::LogLevel::Warning, kLogTag,
                      "no text for \"" + key + "\" in \"" + langMgr().activeLanguage() + "\"");
    return key;
}

bool LocalizationManager::HasText(const std::string& key) const {
    // Unlike GetText, a miss here is not logged.
    return langMgr_->Find(kKeyNamespace + key) != nullptr;
}

const std::string& LocalizationManager::selectedLanguage() {
    // Worked out on first use and then kept. The device's language is only a default and is not
    // written to the preferences; it also replaces a stored code that is empty.
    if (selectedLanguage_.empty()) {
        auto* s = services();
        const std::string system = GetLanguageCode(s ? s->SystemLanguage() : std::string("English"));
        selectedLanguage_ = CryptedPlayerPrefs::GetString(kLanguageKey, system);
        if (selectedLanguage_.empty()) selectedLanguage_ = system;
    }
    return selectedLanguage_;
}

// Changes only the remembered choice, without checking the code or switching the texts;
// ChangeLanguage does both around this call.
void LocalizationManager::SetSelectedLanguage(const std::string& code) {
    selectedLanguage_ = code;
    CryptedPlayerPrefs::SetString(kLanguageKey, code);
}

std::string LocalizationManager::GetLanguageCode(const std::string& systemLanguage) const {
    struct Entry {
        const char* name;
        const char* code;
    };
    static constexpr Entry kTable[] = {
        {"English", "en"}, {"Korean", "ko"},  {"Japanese", "ja"}, {"French", "fr"},     {"German", "de"},
        {"Spanish", "es"}, {"Russian", "ru"}, {"Indonesian", "id"}, {"Vietnamese", "vi"},
    };
    // Country "TW" gives "zh-CHT"; any other, including the default "US", gives "zh-CHS".
    if (systemLanguage == "Chinese") return countryCode == "TW" ? "zh-CHT" : "zh-CHS";
    for (const Entry& e : kTable)
        if (systemLanguage == e.name) return e.code;
    // Names must match exactly, case included, so "korean" ends up here as well.
    return kFallbackLanguage;
}

std::vector<std::string> LocalizationManager::GetAllLanguages() const {
    std::vector<std::string> codes;
    for (const auto& lang : langMgr_->languages()) codes.push_back(lang.code);
    return codes;
}

std::string LocalizationManager::GetLanguageName(const std::string& lang) {
    const std::string code = lang.empty() ? selectedLanguage() : lang;
    // The two Chinese names are fixed here and show even when the package has no such language.
    if (code == "zh-CHS") return "简体中文";
    if (code == "zh-CHT") return "繁體中文";
    const int i = langMgr().IndexOf(code);
    return i < 0 ? code : langMgr().languages()[static_cast<size_t>(i)].nativeName;
}

std::string LocalizationManager::GetProperFont(const std::string& langCode) {
    const std::string code = langCode.empty() ? selectedLanguage() : langCode;
    // Codes not listed, such as "ja", "ru" and both Chinese ones, get arialFont.
    static constexpr const char* kOwnFont[] = {"id", "fr", "ko", "es", "vi", "en", "de"};
    for (const char* c : kOwnFont)
        if (code == c) return defaultFont;
    return arialFont;
}

std::string LocalizationManager::ChangeLanguage(const std::string& language) {
    if (language.empty()) {
        const int i = langMgr().IndexOf(selectedLanguage());
        // The selected language may be missing from the package after Init fell back to English;
        // there is then no position to step from.
        if (i < 0) return selectedLanguage();
        // With 9 languages, index 7 steps to 8, and index 8 wraps to 0.
        const size_t next = static_cast<size_t>(i) + 1 < langMgr().languages().size() ? i + 1 : 0;
        SetSelectedLanguage(langMgr().languages()[next].code);
        langMgr().SetLanguage(next);
        ++stateIndex;
        return selectedLanguage();
    }
    if (!langMgr().IsSupported(language)) return selectedLanguage();
    // The choice is stored before the package switches, so views refreshed by the switch read the
    // new code. Choosing the current language again still raises stateIndex.
    SetSelectedLanguage(language);
    langMgr().SetLanguage(language);
    ++stateIndex;
    return selectedLanguage();
}

std::string LocalizationManager::ChangeLanguage(bool toNext) {
    const auto& langs = langMgr().languages();
    const int i = langMgr().IndexOf(selectedLanguage());
    if (i < 0 || langs.empty()) return selectedLanguage();
    const int n = static_cast<int>(langs.size());
    // Adding n keeps the left side of % from going negative: with n = 9, stepping back from 0
    // gives 8 % 9 = 8.
    const int j = toNext ? (i + 1) % n : (i + n - 1) % n;
    return ChangeLanguage(langs[static_cast<size_t>(j)].code);
}

const platform::Culture& LocalizationManager::currentCultureInfo() {
    // The code of the selected language read as a system language name: "en" for every code, so
    // numbers follow English rules for the device's country.
    std::string lang = GetLanguageCode(selectedLanguage());
    if (lang == "zh-CHS" || lang == "zh-CHT") lang = "zh";
    // For a device in Germany this looks up "en-DE"; an unknown pair leaves the current culture in
    // use.
    const platform::Culture* c = platform::Culture::Find(lang + "-" + countryCode);
    return c ? *c : platform::CurrentCulture();
}

void LocalizationManager::OnLanguageChanged() {
    // The views under both roots are collected before the first Refresh, so no Refresh runs in the
    // middle of the tree walk.
    std::vector<LocalizedView*> views;
    engine().sceneRoot().GetComponentsInChildren<LocalizedView>(views, false);
    engine().persistentRoot().GetComponentsInChildren<LocalizedView>(views, false);
    for (LocalizedView* v : views) v->Refresh();
}

}  // namespace runehold

#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The texts of every language: one key-to-text table per language, the supported languages with
// their codes and native names, the active language and one listener told after a switch.
//
// On disk: <folder>/languages.json lists the codes in the order the player sees them
// ({"languages": ["en", "ko", ...]}); <folder>/<code>.json holds
// {"code": "ko", "name": "한국어", "texts": {...}}, where nested objects form dotted keys
// ({"Runehold": {"OK": "확인"}} is the key "Runehold.OK"). A file that cannot be used (not JSON, a
// text that is not a string, a wrong code) is refused as a whole with its path; the other languages
// stay.
class LocalizationPackage {
  public:
    struct Language {
        std::string code;
        std::string nativeName;
        std::map<std::string, std::string, std::less<>> texts;
    };
    // Loaded languages, shared by every package that loads the same folder.
    struct Data {
        std::vector<Language> languages;
        std::vector<std::string> errors;  // "path: reason", one per refused file
    };

    LocalizationPackage() = default;

    // Loads (or takes from the process's cache) the languages of `folder`; returns the refusals.
    const std::vector<std::string>& LoadFolder(const std::string& folder);
    // One language file's text; false with `error` set when it is refused.
    static bool ParseLanguage(std::string_view json, const std::string& origin, Language& out, std::string& error);
    // The same through a whole parsed JSON document: slower; the reference for every file.
    static bool ParseLanguageDocument(std::string_view json, const std::string& origin, Language& out,
                                      std::string& error);
    // Uses these languages (tests).
    void SetData(std::shared_ptr<const Data> data);

    const std::vector<Language>& languages() const;
    bool IsSupported(std::string_view code) const { return IndexOf(code) >= 0; }
    int IndexOf(std::string_view code) const;

    // The text of `key` in the active language; null when it has none.
    const std::string* Find(std::string_view key) const;
    const std::string& activeLanguage() const;

    // Switch the active language (and tell the listener); false for an unknown code or index.
    bool SetLanguage(std::string_view code);
    bool SetLanguage(size_t index);
    // The one listener; setting one replaces the earlier.
    void SetListener(std::function<void()> listener) { listener_ = std::move(listener); }

    // The process-wide package.
    static LocalizationPackage& Instance();

  private:
    std::shared_ptr<const Data> data_;
    int active_ = -1;
    std::function<void()> listener_;
};

}  // namespace platform

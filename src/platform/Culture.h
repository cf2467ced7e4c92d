#pragma once
// Number-formatting cultures: the separators and symbols that shown numbers depend on.
//
// The game formats numbers in English rules for the device's country ("en-" + country code), so the
// table holds "en-XX" cultures only. Every value is what ICU gives for that locale (checked by a test);
// a country without its own entry formats like "en-US". Stored values never use a culture: they are
// written and read in the invariant format.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct Culture {
    std::string_view name;              // "en-DE"; empty for the invariant culture
    std::string_view decimalSeparator;  // UTF-8
    std::string_view groupSeparator;    // UTF-8 (may be several bytes, e.g. a no-break space)
    std::string_view nanSymbol;
    std::string_view negativeSign;
    uint8_t groupSize = 3;           // digits in the group next to the decimal separator
    uint8_t secondaryGroupSize = 3;  // digits in every further group (2 in "en-IN": 1,23,45,678)

    // Fixed format for stored values and version texts: "." and ",", groups of three.
    static const Culture& Invariant();
    // What an unknown culture name falls back to ("en-US").
    static const Culture& Default();
    // The table entry for `name` ("en-DE" or "en_DE", case-insensitive), or nullptr when there is none.
    static const Culture* Find(std::string_view name);
    // Find, falling back to Default.
    static const Culture& Get(std::string_view name);
    // The culture for English rules in `countryCode` (two letters): Get("en-" + countryCode).
    static const Culture& ForCountry(std::string_view countryCode);
    // Every table entry (not the invariant culture).
    static std::span<const Culture> All();
};

// The process-wide culture that shown numbers use (set by the localization manager). Default at start.
const Culture& CurrentCulture();
// Selects the culture named `name` (Default when unknown) and returns it.
const Culture& SetCurrentCulture(std::string_view name);
// `culture` must outlive its use as the current culture (table entries and Invariant() always do).
void SetCurrentCulture(const Culture& culture);

// Sets the current culture for a scope and restores the previous one after it.
class CultureScope {
  public:
    explicit CultureScope(std::string_view name) : previous_(&CurrentCulture()) { SetCurrentCulture(name); }
    explicit CultureScope(const Culture& culture) : previous_(&CurrentCulture()) {
        SetCurrentCulture(culture);
    }
    ~CultureScope() { SetCurrentCulture(*previous_); }
    CultureScope(const CultureScope&) = delete;
    CultureScope& operator=(const CultureScope&) = delete;

  private:
    const Culture* previous_;
};

}  // namespace platform

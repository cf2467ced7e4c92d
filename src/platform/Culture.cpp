/*
 * Holds a fixed table of number formats and a process-wide pointer to the one in use. Names are
 * looked up by a linear scan that ignores case, and a miss falls back to the "en-US" entry, so
 * selecting by name or country gives a usable culture whatever the input. Only the pointer changes
 * at run time; the table entries are constants that live as long as the process.
 */
#include "platform/Culture.h"

#include <array>
#include <atomic>

namespace platform {

namespace {

constexpr std::string_view kNbsp = "\xC2\xA0";            // U+00A0 no-break space
constexpr std::string_view kApostrophe = "\xE2\x80\x99";  // U+2019 right single quotation mark

// Comma("en-DE", ".") shows 1.234,5 where Dot shows 1,234.5.
constexpr Culture Dot(std::string_view name) {
    return {name, ".", ",", "NaN", "-", 3, 3};
}
constexpr Culture Comma(std::string_view name, std::string_view group) {
    return {name, ",", group, "NaN", "-", 3, 3};
}

// The countries of the game's languages, other common markets, and every country whose English
// locale formats numbers differently from "en-US". Sorted by name for the lookup.
constexpr std::array kCultures = {
    Dot("en-AE"),
    Dot("en-AR"),
    Comma("en-AT", "."),
    Dot("en-AU"),
    Comma("en-BE", "."),
    Dot("en-BR"),
    Dot("en-CA"),
    Culture{"en-CH", ".", kApostrophe, "NaN", "-", 3, 3},
    Dot("en-CN"),
    Comma("en-DE", "."),
    Comma("en-DK", "."),
    Dot("en-ES"),
    Comma("en-FI", kNbsp),
    Dot("en-FR"),
    Dot("en-GB"),
    Dot("en-HK"),
    Dot("en-ID"),
    Dot("en-IE"),
    Culture{"en-IN", ".", ",", "NaN", "-", 3, 2},
    Dot("en-IT"),
    Dot("en-JP"),
    Dot("en-KR"),
    Dot("en-MX"),
    Dot("en-MY"),
    Comma("en-NL", "."),
    Dot("en-NZ"),
    Dot("en-PH"),
    Dot("en-PL"),
    Dot("en-PT"),
    Dot("en-RU"),
    Dot("en-SA"),
    Comma("en-SE", kNbsp),
    Dot("en-SG"),
    Comma("en-SI", "."),
    Dot("en-TH"),
    Dot("en-TR"),
    Dot("en-TW"),
    Dot("en-US"),
    Dot("en-VN"),
    Comma("en-ZA", kNbsp),
};

// Kept out of kCultures, so Find("") returns nullptr and Get("") gives the "en-US" entry, not this
// one.
constexpr Culture kInvariant = Dot("");

constexpr char Upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// "en_de" and "EN-DE" name the same culture as "en-DE".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Both sides are folded, so either may use '_' or lower case. Only ASCII letters change,
        // whatever the C locale is.
        char x = a[i] == '_' ? '-' : Upper(a[i]);
        char y = b[i] == '_' ? '-' : Upper(b[i]);
        if (x != y) return false;
    }
    return true;
}

// The dereference relies on "en-US" staying in the table.
const Culture& DefaultEntry() {
    static const Culture* entry = Culture::Find("en-US");
    return *entry;
}

// A function-local static is built on first use, so static initialisers in other source files can
// already ask for the current culture.
std::atomic<const Culture*>& Current() {
    static std::atomic<const Culture*> current{&DefaultEntry()};
    return current;
}

}  // namespace

const Culture& Culture::Invariant() {
    return kInvariant;
}

const Culture& Culture::Default() {
    return DefaultEntry();
}

const Culture* Culture::Find(std::string_view name) {
    for (const Culture& c : kCultures)
        if (SameName(c.name, name)) return &c;
    return nullptr;
}

const Culture& Culture::Get(std::string_view name) {
    const Culture* c = Find(name);
    return c ? *c : Default();
}

const Culture& Culture::ForCountry(std::string_view countryCode) {
    // This check also keeps the two index reads below in range. "de" becomes "en-de" and finds
    // "en-DE"; "XX" has no entry and gives the default.
    if (countryCode.size() != 2) return Default();
    char name[5] = {'e', 'n', '-', countryCode[0], countryCode[1]};
    // The array has no terminating zero, so the length must be passed.
    return Get(std::string_view(name, 5));
}

std::span<const Culture> Culture::All() {
    return kCultures;
}

const Culture& CurrentCulture() {
    return *Current().load(std::memory_order_relaxed);
}

const Culture& SetCurrentCulture(std::string_view name) {
    const Culture& c = Culture::Get(name);
    Current().store(&c, std::memory_order_relaxed);
    return c;
}

void SetCurrentCulture(const Culture& culture) {
    Current().store(&culture, std::memory_order_relaxed);
}

}  // namespace platform

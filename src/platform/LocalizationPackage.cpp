/*
 * Loads a folder of language files into shared read-only tables and answers text look-ups in the
 * active language. LoadFolder finds the tables in a process-wide cache by the folder's signature,
 * or has LoadLanguageData read the index and then each listed file. Each file goes through
 * ParseLanguage, which tries a fast single-pass reader and falls back to a full JSON document when
 * that gives up. SetData installs the result and carries the active language over; the look-ups
 * then read through data_ and active_, which is -1 or an index into the loaded languages.
 */
#include "platform/LocalizationPackage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace platform {

namespace {

// Lets activeLanguage() return a reference while no language is active.
const std::string kNoLanguage;

// Flattens nested objects into dotted keys; false when an entry is neither a text nor an object.
bool FlattenTexts(const nlohmann::json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out, std::string& error) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_string()) {
            // Two paths can form the same key: {"a.b": "1", "a": {"b": "2"}} yields "a.b" twice.
            // The JSON library walks members in name order, so "a" comes first and "1" is kept,
            // wherever the two stand in the file.
            out[key] = it->get<std::string>();
        } else if (it->is_object()) {
            if (!FlattenTexts(*it, key, out, error)) return false;
        } else {
            // Leaves the entries gathered so far in the output table; the caller drops them.
            error = "the entry texts." + key + " is not a text";
            return false;
        }
    }
    return true;
}

bool ReadLanguageFile(const std::string& path, std::string& out) {
    // Binary keeps the bytes as they are on disk. An empty file still counts as read, and the
    // parser refuses it afterwards.
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// The result is never null. An unusable index ends the load with one error and no languages, while
// an unusable language file only adds an error and is skipped.
std::shared_ptr<const LocalizationPackage::Data> LoadLanguageData(const std::string& folder) {
    auto data = std::make_shared<LocalizationPackage::Data>();
    const std::string indexPath = folder + "/languages.json";
    std::string text;
    std::vector<std::string> codes;
    if (!ReadLanguageFile(indexPath, text)) {
        data->errors.push_back(indexPath + ": cannot be read");
        return data;
    }
    try {
        const auto index = nlohmann::json::parse(text);
        // Throws when the member is missing or the index is not an object; the handler below turns
        // that, a syntax error and the two throws here into one kind of refusal.
        const auto& list = index.at("languages");
        if (!list.is_array()) throw std::runtime_error("\"languages\" is not a list");
        for (const auto& c : list) {
            if (!c.is_string()) throw std::runtime_error("a language code is not a text");
            codes.push_back(c.get<std::string>());
        }
    } catch (const std::exception& e) {
        data->errors.push_back(indexPath + ": " + e.what());
        return data;
    }
    for (const std::string& code : codes) {
        const std::string path = folder + "/" + code + ".json";
        LocalizationPackage::Language lang;
        std::string error;
        if (!ReadLanguageFile(path, text)) {
            data->errors.push_back(path + ": cannot be read");
            continue;
        }
        if (!LocalizationPackage::ParseLanguage(text, path, lang, error)) {
            data->errors.push_back(path + ": " + error);
            continue;
        }
        // A ko.json that says its code is "en" is refused, because look-ups go by the code inside
        // the file and would find it under the wrong language.
        if (lang.code != code) {
            data->errors.push_back(path + ": its code is \"" + lang.code + "\", not \"" + code + "\"");
            continue;
        }
        data->languages.push_back(std::move(lang));
    }
    return data;
}

// What the folder's files look like now: a file changed, added or removed makes another signature.
std::string FolderSignature(const std::string& folder) {
    // The error_code forms report failure without throwing: a folder that cannot be opened gives
    // no entries, and a size or time that cannot be read enters the signature as the library's
    // failure value.
    std::error_code ec;
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code e2;
        // Fixed widths: the browser's file clock counts in a 128-bit integer.
        const auto size = static_cast<unsigned long long>(entry.file_size(e2));
        const auto time = static_cast<long long>(entry.last_write_time(e2).time_since_epoch().count());
        parts.push_back(entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time));
    }
    // Directory order is unspecified; without sorting, the same files could give different
    // signatures and miss the cache.
    std::sort(parts.begin(), parts.end());
    // For a folder "lang" holding only en.json with 120 bytes and time 5, the result is
    // "lang|en.json:120:5".
    std::string sig = folder;
    for (const auto& p : parts) sig += "|" + p;
    return sig;
}

}  // namespace

namespace {

// Reads a language file straight into its dotted keys, without building a JSON document first: the
// general reader spends most of its time on bookkeeping for every byte. It takes only the plain case
// (objects and texts with simple escapes, well-formed UTF-8, no dots in the names, no object given twice)
// and gives up on anything else, which the document reader then reads, so that the result
// and every refusal with its message stay exactly that reader's.
class PlainLanguageReader {
  public:
    using Texts = std::map<std::string, std::string, std::less<>>;

    // Keeps pointers only, so the text must outlive the reader. The position and the set of seen
    // objects are not reset, so a reader serves one Read.
    explicit PlainLanguageReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // On false the outputs may be partly filled and must be thrown away. False means only that
    // this reader gives up, not that the file is bad.
    bool Read(std::string& code, std::string& name, Texts& texts) {
        texts_ = &texts;
        Space();
        if (!Eat('{')) return false;
        bool hasCode = false, hasName = false, hasTexts = false;
        Space();
        if (!Eat('}')) {
            for (;;) {
                std::string key;
                if (!Key(key)) return false;
                if (key == "code" || key == "name") {
                    bool& seen = key == "code" ? hasCode : hasName;
                    // A second "code" or "name", or one that is not a text, is left to the
                    // document reader. The same goes for a second "texts" below.
                    if (seen || !String(key == "code" ? code : name)) return false;
                    seen = true;
                } else if (key == "texts") {
                    if (hasTexts || !Eat('{')) return false;
                    hasTexts = true;
                    if (!Object(std::string(), 1, true)) return false;
                } else if (!Skip(1)) {
                    return false;
                }
                Space();
                if (Eat('}')) break;
                if (!Eat(',')) return false;
                // Key then insists on a quote, so a comma before the closing brace is not
                // accepted.
                Space();
            }
        }
        Space();
        // Nothing but white space may follow the object. The code must not be empty while the name
        // may be, the same conditions the document reader checks.
        return p_ == end_ && hasCode && !code.empty() && hasName && hasTexts;
    }

  private:
    // Bounds the recursion of Object: depth 64 is still read here, and anything deeper makes this
    // reader give up.
    static constexpr int kMaxDepth = 64;

    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // Moves on only when the character matches, so callers can test for one character and then try
    // another.
    bool Eat(char c) {
        if (p_ == end_ || *p_ != c) return false;
        ++p_;
        return true;
    }
    // A key with its colon.
    bool Key(std::string& out) {
        if (!String(out)) return false;
        Space();
        if (!Eat(':')) return false;
        Space();
        return true;
    }
    static bool Continuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }
    // Copies whole runs of plain bytes at once and stops only for a quote, a backslash or a
    // control character. For a\nb it appends "a", then the newline for the escape, then "b".
    bool String(std::string& out) {
        if (!Eat('"')) return false;
        out.clear();
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c < 0x80) {
                    if (c < 0x20 || c == '"' || c == '\\') break;
                    ++p_;
                    continue;
                }
                // Well-formed UTF-8 only, as the document reader demands.
                const size_t left = static_cast<size_t>(end_ - p_);
                // Bytes past the end read as 0, which no range below accepts, so a sequence cut
                // off by the end of the text counts as malformed.
                const auto b = [&](size_t i) { return i < left ? static_cast<unsigned char>(p_[i]) : 0; };
                // The length of the sequence, or 0 when malformed. The narrower second-byte ranges
                // shut out overlong forms (E0, F0), surrogates (ED) and values above U+10FFFF
                // (F4); lead bytes C0, C1 and F5 upwards match no branch. For example 한 is ED 95
                // 9C: 95 lies within 80 to 9F and 9C is a continuation byte, so n is 3.
                size_t n = 0;
                if (c >= 0xC2 && c <= 0xDF)
                    n = Continuation(b(1)) ? 2 : 0;
                else if (c == 0xE0)
                    n = b(1) >= 0xA0 && b(1) <= 0xBF && Continuation(b(2)) ? 3 : 0;
                else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
                    n = Continuation(b(1)) && Continuation(b(2)) ? 3 : 0;
                else if (c == 0xED)
                    n = b(1) >= 0x80 && b(1) <= 0x9F && Continuation(b(2)) ? 3 : 0;
                else if (c == 0xF0)
                    n = b(1) >= 0x90 && b(1) <= 0xBF && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
                else if (c >= 0xF1 && c <= 0xF3)
                    n = Continuation(b(1)) && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
                else if (c == 0xF4)
                    n = b(1) >= 0x80 && b(1) <= 0x8F && Continuation(b(2)) && Continuation(b(3)) ? 4 : 0;
                if (n == 0) return false;
                p_ += n;
            }
            out.append(run, static_cast<size_t>(p_ - run));
            // The text ended before the closing quote.
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == '"') return true;
            // A control character that stopped the run is refused here too. The end test makes it
            // valid to read the escape letter next.
            if (c != '\\' || p_ == end_) return false;
            switch (*p_++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                default: return false;  // \u and the rest go to the document reader
            }
        }
    }
    // The members of an object whose '{' is read; texts go to the table under `prefix` when `keep`.
    bool Object(const std::string& prefix, int depth, bool keep) {
        // The depth is that of this object, 1 for "texts" itself, and each nested object adds one.
        if (depth > kMaxDepth) return false;
        Space();
        if (Eat('}')) return true;
        // Reused for each member; String clears them before filling, so nothing carries over from
        // the member before.
        std::string key, value;
        for (;;) {
            if (!Key(key)) return false;
            // Without dots in the names a dotted key names one place, so a repeat is a repeat.
            if (keep && key.find('.') != std::string::npos) return false;
            // From here on key is the full dotted name: "OK" under the prefix "Runehold" becomes
            // "Runehold.OK". It also serves as the prefix for a nested object.
            if (keep && !prefix.empty()) key.insert(0, prefix + ".");
            if (p_ != end_ && *p_ == '{') {
                ++p_;
                // An object given twice, or also as a text, would replace the earlier one.
                if (keep && (texts_->count(key) || !objects_.insert(key).second)) return false;
                if (!Object(key, depth + 1, keep)) return false;
            } else {
                // Numbers, lists, true, false and null have no opening quote, so they end this
                // reader's attempt; inside "texts" the document reader then words the refusal.
                if (!String(value)) return false;
                if (keep) {
                    // A text given twice: the later one counts, as in the document.
                    if (objects_.count(key)) return false;
                    texts_->insert_or_assign(key, value);
                }
            }
            Space();
            if (Eat('}')) return true;
            if (!Eat(',')) return false;
            Space();
        }
    }
    // A value of another field: a text or an object of them.
    bool Skip(int depth) {
        // With keep false nothing is stored, so dotted and repeated names do no harm here. A
        // number or list in such a field sends the file to the document reader, which ignores the
        // field.
        if (Eat('{')) return Object(std::string(), depth + 1, false);
        std::string ignored;
        return String(ignored);
    }

    const char* p_;
    const char* end_;
    Texts* texts_ = nullptr;
    std::set<std::string, std::less<>> objects_;  // dotted keys of the objects inside the texts
};

}  // namespace

bool LocalizationPackage::ParseLanguage(std::string_view json, const std::string& origin, Language& out,
                                        std::string& error) {
    {
        // A table of its own, so what an abandoned attempt leaves behind reaches neither the
        // output nor the second reader.
        Language lang;
        if (PlainLanguageReader(json).Read(lang.code, lang.nativeName, lang.texts)) {
            out = std::move(lang);
            return true;
        }
    }
    return ParseLanguageDocument(json, origin, out, error);
}

bool LocalizationPackage::ParseLanguageDocument(std::string_view json, const std::string& origin, Language& out,
                                                std::string& error) {
    (void)origin;
    nlohmann::json doc;
    try {
        // Takes the text from its first byte again, independent of how far the fast reader came.
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        error = std::string("not valid JSON (") + e.what() + ")";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto code = doc.find("code");
    auto name = doc.find("name");
    auto texts = doc.find("texts");
    // The type is tested before get, which would throw for anything but a text. The checks run in
    // a fixed order, so a file with several faults reports the first: code, name, then texts.
    if (code == doc.end() || !code->is_string() || code->get<std::string>().empty()) {
        error = "\"code\" is missing or not a text";
        return false;
    }
    if (name == doc.end() || !name->is_string()) {
        error = "\"name\" is missing or not a text";
        return false;
    }
    if (texts == doc.end() || !texts->is_object()) {
        error = "\"texts\" is missing or not an object";
        return false;
    }
    Language lang;
    lang.code = code->get<std::string>();
    lang.nativeName = name->get<std::string>();
    // The output is assigned only after this succeeds, so a refused file leaves the caller's
    // Language as it was.
    if (!FlattenTexts(*texts, "", lang.texts, error)) return false;
    out = std::move(lang);
    return true;
}

const std::vector<std::string>& LocalizationPackage::LoadFolder(const std::string& folder) {
    // The files do not change while the game runs; every game built in this process shares them.
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Data>> cache;
    std::shared_ptr<const Data> data;
    {
        // Held during the load as well, so two threads asking for the same folder read its files
        // once.
        std::lock_guard<std::mutex> lock(mutex);
        // A changed file makes a new signature and with it a new entry; the older entry stays, so
        // packages still using it are not affected. Loads with refusals are cached like others.
        auto& slot = cache[FolderSignature(folder)];
        if (!slot) slot = LoadLanguageData(folder);
        data = slot;
    }
    SetData(std::move(data));
    return data_->errors;
}

void LocalizationPackage::SetData(std::shared_ptr<const Data> data) {
    // A copy, not a reference: the code lives in the old data, which the next line may release.
    const std::string previous = activeLanguage();
    data_ = std::move(data);
    active_ = -1;
    // The language is found again by code, since its place may differ: "ko" at 1 in en, ko moves
    // to 0 in ko, en. If the new data lacks it, no language is active. The listener is not told.
    if (!previous.empty()) active_ = IndexOf(previous);
}

const std::vector<LocalizationPackage::Language>& LocalizationPackage::languages() const {
    // Lets callers loop over the languages before any data is set.
    static const std::vector<Language> none;
    return data_ ? data_->languages : none;
}

int LocalizationPackage::IndexOf(std::string_view code) const {
    const auto& langs = languages();
    for (size_t i = 0; i < langs.size(); ++i)
        if (langs[i].code == code) return static_cast<int>(i);
    return -1;
}

// The pointer leads into the current data, so it should not be kept across SetData or LoadFolder.
// Until a language has been chosen, every look-up gives null.
const std::string* LocalizationPackage::Find(std::string_view key) const {
    if (active_ < 0) return nullptr;
    const auto& texts = languages()[static_cast<size_t>(active_)].texts;
    auto it = texts.find(key);
    return it == texts.end() ? nullptr : &it->second;
}

const std::string& LocalizationPackage::activeLanguage() const {
    return active_ < 0 ? kNoLanguage : languages()[static_cast<size_t>(active_)].code;
}

bool LocalizationPackage::SetLanguage(std::string_view code) {
    const int i = IndexOf(code);
    // Goes through the index overload, so the switch and the call to the listener happen in one
    // place.
    return i >= 0 && SetLanguage(static_cast<size_t>(i));
}

bool LocalizationPackage::SetLanguage(size_t index) {
    if (index >= languages().size()) return false;
    active_ = static_cast<int>(index);
    // Called after the switch, so the listener already reads the new language. It is also called
    // when the language chosen was active before.
    if (listener_) listener_();
    return true;
}

LocalizationPackage& LocalizationPackage::Instance() {
    // Built on the first call. The lock in LoadFolder covers the cache only, not the members of
    // this shared package.
    static LocalizationPackage package;
    return package;
}

}  // namespace platform

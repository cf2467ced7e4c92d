#include "platform/LocalizationPackage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace platform {

namespace {

const std::string kNoLanguage;

// Flattens nested objects into dotted keys; false when an entry is neither a text nor an object.
bool FlattenTexts(const nlohmann::json& node, const std::string& prefix,
             std::map<std::string, std::string, std::less<>>& out, std::string& error) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_string()) {
            out[key] = it->get<std::string>();
        } else if (it->is_object()) {
            if (!FlattenTexts(*it, key, out, error)) return false;
        } else {
            error = "the entry texts." + key + " is not a text";
            return false;
        }
    }
    return true;
}

bool ReadLanguageFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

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
    std::error_code ec;
    std::vector<std::string> parts;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code e2;
        // Fixed widths: the browser's file clock counts in a 128-bit integer.
        const auto size = static_cast<unsigned long long>(entry.file_size(e2));
        const auto time = static_cast<long long>(entry.last_write_time(e2).time_since_epoch().count());
        parts.push_back(entry.path().filename().string() + ":" + std::to_string(size) + ":" + std::to_string(time));
    }
    std::sort(parts.begin(), parts.end());
    std::string sig = folder;
    for (const auto& p : parts) sig += "|" + p;
    return sig;
}

}  // namespace

bool LocalizationPackage::ParseLanguage(std::string_view json, const std::string& origin, Language& out,
                                        std::string& error) {
    (void)origin;
    nlohmann::json doc;
    try {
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
        std::lock_guard<std::mutex> lock(mutex);
        auto& slot = cache[FolderSignature(folder)];
        if (!slot) slot = LoadLanguageData(folder);
        data = slot;
    }
    SetData(std::move(data));
    return data_->errors;
}

void LocalizationPackage::SetData(std::shared_ptr<const Data> data) {
    const std::string previous = activeLanguage();
    data_ = std::move(data);
    active_ = -1;
    if (!previous.empty()) active_ = IndexOf(previous);
}

const std::vector<LocalizationPackage::Language>& LocalizationPackage::languages() const {
    static const std::vector<Language> none;
    return data_ ? data_->languages : none;
}

int LocalizationPackage::IndexOf(std::string_view code) const {
    const auto& langs = languages();
    for (size_t i = 0; i < langs.size(); ++i)
        if (langs[i].code == code) return static_cast<int>(i);
    return -1;
}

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
    return i >= 0 && SetLanguage(static_cast<size_t>(i));
}

bool LocalizationPackage::SetLanguage(size_t index) {
    if (index >= languages().size()) return false;
    active_ = static_cast<int>(index);
    if (listener_) listener_();
    return true;
}

LocalizationPackage& LocalizationPackage::Instance() {
    static LocalizationPackage package;
    return package;
}

}  // namespace platform

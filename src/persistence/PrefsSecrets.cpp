/*
 * Assembles the secrets in layers: FromSettings starts from the built-in set, lets ApplyFile
 * overwrite the fields the setting file names, then overwrites again from the environment, so a
 * field that neither mentions keeps its built-in value. Replacements pass through ApplyPhrase or
 * ApplySalt, which check before they write and throw with the setting's name but not its value.
 * Nothing is cached; each FromSettings call reads the file and the environment anew.
 */
#include "persistence/PrefsSecrets.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/Crypto.h"

namespace runehold {

namespace {
// The phrase is kept as text and not decoded, so upper and lower case would make two different
// phrases; uppercase is refused, not folded.
bool IsPhrase(const std::string& s) {
    if (s.size() != 20) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void ApplyPhrase(std::string& target, const std::string& value, const std::string& setting) {
    if (!IsPhrase(value)) throw std::runtime_error(setting + " must be 20 lowercase hexadecimal digits");
    target = value;
}

void ApplySalt(std::array<uint8_t, 8>& target, const std::string& value, const std::string& setting) {
    auto bytes = platform::crypto::HexDecode(value);
    // The copy below has no bound of its own; this size check keeps it inside the 8-byte array.
    if (!bytes || bytes->size() != 8)
        throw std::runtime_error(setting + " must be 16 hexadecimal digits (8 bytes)");
    std::copy(bytes->begin(), bytes->end(), target.begin());
    platform::crypto::Wipe(bytes->data(), bytes->size());
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // A blank string would otherwise reach substr with npos as its start, which throws.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// Reads one file at most: a relative XDG_CONFIG_HOME falls through to HOME, and a default path
// that cannot be opened is skipped, while an explicitly named one is an error.
void ApplyFile(PrefsSecrets& s) {
    std::string path;
    bool named = false;
    if (auto p = Env("RUNEHOLD_PREFS_SECRETS_FILE")) {
        path = *p;
        named = true;
    } else if (auto xdg = Env("XDG_CONFIG_HOME"); xdg && (*xdg)[0] == '/') {
        path = *xdg + "/runehold/prefs-secrets";
    } else if (auto home = Env("HOME")) {
        path = *home + "/.config/runehold/prefs-secrets";
    } else {
        return;
    }
    std::ifstream in(path);
    if (!in) {
        if (named)
            throw std::runtime_error("cannot read the setting file named by RUNEHOLD_PREFS_SECRETS_FILE");
        return;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Cut before trimming, so a line holding only a comment becomes empty and is skipped, yet
        // still counts in lineNo.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        line = Trim(line);
        if (line.empty()) continue;
        size_t eq = line.find('=');
        const std::string where = "prefs-secrets line " + std::to_string(lineNo);
        if (eq == std::string::npos) throw std::runtime_error(where + ": expected name = value");
        std::string key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (key == "namePhrase")
            ApplyPhrase(s.namePhrase, value, where + " (namePhrase)");
        else if (key == "valuePhrase")
            ApplyPhrase(s.valuePhrase, value, where + " (valuePhrase)");
        else if (key == "salt")
            ApplySalt(s.salt, value, where + " (salt)");
        else
            throw std::runtime_error(where + ": unknown setting '" + key + "'");
        platform::crypto::Wipe(value.data(), value.size());
        platform::crypto::Wipe(line.data(), line.size());
    }
}
}  // namespace

PrefsSecrets PrefsSecrets::BuiltIn() {
    PrefsSecrets s;
    s.namePhrase = "644b603fbfe982a4e0e8";
    s.valuePhrase = "9494fb804d0a4efdba42";
    s.salt = {0x2c, 0x78, 0x57, 0xd0, 0xd6, 0xe1, 0xe3, 0x33};
    return s;
}

PrefsSecrets PrefsSecrets::FromSettings() {
    PrefsSecrets s = BuiltIn();
    ApplyFile(s);
    if (auto v = Env("RUNEHOLD_PREFS_NAME_PHRASE"))
        ApplyPhrase(s.namePhrase, *v, "RUNEHOLD_PREFS_NAME_PHRASE");
    if (auto v = Env("RUNEHOLD_PREFS_VALUE_PHRASE"))
        ApplyPhrase(s.valuePhrase, *v, "RUNEHOLD_PREFS_VALUE_PHRASE");
    if (auto v = Env("RUNEHOLD_PREFS_SALT")) ApplySalt(s.salt, *v, "RUNEHOLD_PREFS_SALT");
    return s;
}

// Copies own their own buffers, so wiping this one leaves the others intact; it must happen before
// the strings release their memory.
PrefsSecrets::~PrefsSecrets() {
    platform::crypto::Wipe(namePhrase.data(), namePhrase.size());
    platform::crypto::Wipe(valuePhrase.data(), valuePhrase.size());
    platform::crypto::Wipe(salt.data(), salt.size());
}

}  // namespace runehold

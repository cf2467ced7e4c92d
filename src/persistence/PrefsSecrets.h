#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace runehold {

// The two pass phrases and the salt the preference store derives its keys from. They are fixed for the
// app (built in below), and can be replaced for a build or a device:
//
//   environment  RUNEHOLD_PREFS_NAME_PHRASE   first pass phrase (stored names), 20 lowercase hex digits
//                RUNEHOLD_PREFS_VALUE_PHRASE  second pass phrase (cipher key and IV), 20 lowercase hex digits
//                RUNEHOLD_PREFS_SALT          the salt, 16 hex digits (8 bytes)
//   setting file RUNEHOLD_PREFS_SECRETS_FILE, else $XDG_CONFIG_HOME/runehold/prefs-secrets, else
//                ~/.config/runehold/prefs-secrets; lines "namePhrase = ...", "valuePhrase = ...",
//                "salt = ..."; '#' starts a comment
//
// The environment wins over the file, the file over the built-in values. A malformed value is refused
// with an error that names the setting; values are never logged or printed.
struct PrefsSecrets {
    std::string namePhrase;
    std::string valuePhrase;
    std::array<uint8_t, 8> salt{};

    static PrefsSecrets BuiltIn();
    // Built-in values with the setting file and the environment applied; throws std::runtime_error for a
    // malformed setting or an unreadable setting file that was named explicitly.
    static PrefsSecrets FromSettings();

    ~PrefsSecrets();
    PrefsSecrets() = default;
    PrefsSecrets(const PrefsSecrets&) = default;
    PrefsSecrets& operator=(const PrefsSecrets&) = default;
    bool operator==(const PrefsSecrets&) const = default;
};

}  // namespace runehold

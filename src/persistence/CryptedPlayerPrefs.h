#pragma once
// The game's only store of state between runs (besides the statistics file): every save key goes
// through here. Stored names are digests of the game's keys; stored values are encrypted together with a
// digest of themselves, so an edited value reads back as absent.
//
//   stored name   lowercase hex MD5 of (key + saltForKey)
//   stored value  base64 of AES-256-CBC/PKCS#7 (keyBytes, iv) of the plain record
//   plain record  lowercase hex MD5 of the value text, followed by the value text
//
// saltForKey is base64 of 16 bytes of PBKDF2-HMAC-SHA1 (1000 rounds) over the first pass phrase;
// keyBytes and iv are the first 32 and the next 16 bytes of PBKDF2 over the second one, both with the
// same 8-byte salt (see PrefsSecrets.h).
//
// A stored value that cannot be decoded at all (not base64, wrong padding) reads as absent, like a
// tampered one; it stays in the store untouched so that it can still be looked at or recovered.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/BigInt.h"
#include "persistence/PrefsSecrets.h"
#include "platform/Crypto.h"
#include "platform/KeyValueStore.h"

namespace runehold {

class CryptedPlayerPrefs {
  public:
    static constexpr int keySize = 256;
    static constexpr int blockSize = 128;
    static constexpr int hashLen = 32;
    // What GetBigInt gives for a stored infinity.
    static constexpr double kInfinityReadsAs = 3.4028234663852886E+38;

    static void SetInt(std::string_view key, int32_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetBigInt(std::string_view key, BigInt value);
    static void SetString(std::string_view key, std::string_view value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static int64_t GetLong(std::string_view key, int64_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static BigInt GetBigInt(std::string_view key, double defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);

    // True when an entry is stored under the key's stored name, whatever it holds.
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Clears the whole backing store, entries of other components included.
    static void DeleteAll();
    // Writes the backing store to the device now; false when that failed (the reason is in the log and
    // in store().lastError()).
    static bool Save();

    // --- the entry format
    static std::string GetHashString(std::string_view origin);
    static platform::crypto::Bytes Encrypt(platform::crypto::ByteView plain);
    static std::optional<platform::crypto::Bytes> Decrypt(platform::crypto::ByteView cipher);
    static std::string Encrypt(std::string_view input);
    // nullopt when `input` is not base64 or does not decrypt.
    static std::optional<std::string> Decrypt(std::string_view input);
    static void SetSecurityValue(std::string_view key, std::string_view value);
    // The value, or empty when the entry is absent, tampered with or cannot be decoded.
    static std::string GetSecurityValue(std::string_view key);

    enum class EntryState { Absent, Valid, Tampered, Undecodable };
    struct Entry {
        EntryState state = EntryState::Absent;
        std::string value;  // only for Valid
    };
    // Reads a key and tells why a read comes back empty.
    static Entry ReadEntry(std::string_view key);
    // The name an entry of `key` is stored under.
    static std::string StoredName(std::string_view key);
    static const std::string& saltForKey();

    // A one-way digest of the derived keys: files carrying it were written with the same pass phrases
    // and salt. Reveals nothing about them.
    static std::string KeyFingerprint();

    // --- set-up
    // Derives the keys now from these secrets (otherwise from PrefsSecrets::FromSettings at first use).
    static void Configure(const PrefsSecrets& secrets);
    // The backing store; null returns to the default, the file store of the data folder opened at first
    // use.
    static void SetStore(std::shared_ptr<platform::KeyValueStore> store);
    static platform::KeyValueStore& store();

    // Why the store in use must not be played on: it names another key set than the one in use, or it
    // holds entries of which none decodes with these keys. Such a store is refused for saving (a file
    // store then writes nothing), so a run with the wrong pass phrases cannot wipe the save. Empty
    // when the store is fine. Checked whenever the store or the keys change.
    static const std::string& storeProblem();
};

}  // namespace runehold

/*
 * Keeps typed values in a key-value store as encrypted text under hashed names. A setter turns its
 * value into text, puts a digest in front, encrypts the record and hands it to the store; a getter
 * takes the same path backwards and falls back to the caller's default when any step fails. The
 * derived keys and the store are process-wide, created on first use unless Configure or SetStore
 * supplies them earlier. Whenever either is supplied or the store is created, the two are checked
 * against each other, and the outcome is kept as the store problem.
 */
#include "persistence/CryptedPlayerPrefs.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "persistence/StoredNumber.h"
#include "platform/FileKeyValueStore.h"
#include "platform/Log.h"

namespace runehold {

namespace crypto = platform::crypto;

namespace {
constexpr unsigned kIterations = 1000;

struct Keys {
    std::string saltForKey;
    crypto::Bytes keyBytes;
    crypto::Bytes iv;
    std::unique_ptr<crypto::Aes256Cbc> aes;
    // The last entry written under each key: a save writes every value again, most of them unchanged,
    // and the cipher (fixed key and IV) would come out the same.
    struct Written {
        std::string storedName, value, cipher;
    };
    struct NameHash {
        using is_transparent = void;
        // The standard guarantees equal hashes for a string and a view of the same characters,
        // which lookup by view relies on.
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    // Looked up by the caller's view of the key: no string made per value saved.
    mutable std::unordered_map<std::string, Written, NameHash, std::equal_to<>> written;

    // Derives everything from the two phrases and one shared salt: the name phrase gives the
    // suffix hashed into entry names, the value phrase gives the cipher key and IV. Changing any
    // input, the iteration count or the split makes existing entries unreadable or impossible to
    // find.
    explicit Keys(const PrefsSecrets& s) {
        crypto::ByteView salt(s.salt.data(), s.salt.size());
        crypto::Bytes forName = crypto::Pbkdf2HmacSha1(crypto::AsBytes(s.namePhrase), salt, kIterations,
                                                       CryptedPlayerPrefs::blockSize / 8);
        saltForKey = crypto::Base64Encode(forName);
        crypto::Wipe(forName.data(), forName.size());
        // One generator asked for the key and then the IV: the same as one 48-byte run split in two.
        const size_t keyLen = CryptedPlayerPrefs::keySize / 8, ivLen = CryptedPlayerPrefs::blockSize / 8;
        crypto::Bytes stream =
            crypto::Pbkdf2HmacSha1(crypto::AsBytes(s.valuePhrase), salt, kIterations, keyLen + ivLen);
        keyBytes.assign(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(keyLen));
        iv.assign(stream.begin() + static_cast<ptrdiff_t>(keyLen), stream.end());
        crypto::Wipe(stream.data(), stream.size());
        aes = std::make_unique<crypto::Aes256Cbc>(keyBytes, iv);
    }
    // The body runs before the members are destroyed, so the buffers are still valid when they are
    // overwritten. Configure triggers this for the keys it replaces.
    ~Keys() {
        crypto::Wipe(saltForKey.data(), saltForKey.size());
        crypto::Wipe(keyBytes.data(), keyBytes.size());
        crypto::Wipe(iv.data(), iv.size());
    }
};

std::unique_ptr<Keys>& KeysSlot() {
    static std::unique_ptr<Keys> keys;
    return keys;
}

const Keys& GetKeys() {
    auto& slot = KeysSlot();
    // Without an earlier Configure the secrets come from the settings; this can throw, and the
    // slot then stays empty so the next call tries again.
    if (!slot) slot = std::make_unique<Keys>(PrefsSecrets::FromSettings());
    return *slot;
}

std::shared_ptr<platform::KeyValueStore>& StoreSlot() {
    static std::shared_ptr<platform::KeyValueStore> store;
    return store;
}

// The typed setters meet here once their value is text. The entry records no type, so a reader has
// to choose the getter that matches the setter.
void SetTyped(std::string_view key, const std::string& text) {
    CryptedPlayerPrefs::SetSecurityValue(key, text);
}

std::string& StoreProblemSlot() {
    static std::string problem;
    return problem;
}

// True when the stored value decrypts and passes its digest check.
bool Decodes(std::string_view stored) {
    auto plain = CryptedPlayerPrefs::Decrypt(stored);
    // The length test must come first: substr throws when its start lies past the end, as it would
    // for a plaintext shorter than the digest.
    if (!plain || plain->size() < static_cast<size_t>(CryptedPlayerPrefs::hashLen)) return false;
    std::string_view text(*plain);
    return CryptedPlayerPrefs::GetHashString(text.substr(CryptedPlayerPrefs::hashLen)) ==
           text.substr(0, CryptedPlayerPrefs::hashLen);
}

// Works on the slot directly and not through store(), which itself calls this after creating the
// default store. The old problem is cleared first, so a verdict never carries over to another
// store or other keys.
void CheckStore() {
    std::string& problem = StoreProblemSlot();
    problem.clear();
    auto& slot = StoreSlot();
    if (!slot) return;
    auto* file = dynamic_cast<platform::FileKeyValueStore*>(slot.get());
    const std::string where = file ? "the save in " + file->path() : std::string("the save");
    std::string fingerprint;
    try {
        fingerprint = CryptedPlayerPrefs::KeyFingerprint();
    } catch (const std::exception&) {
        return;  // settings that cannot be used stop the first read or write with their own message
    }
    if (file) {
        file->SetFingerprint(fingerprint);
        // A recorded fingerprint that differs settles the matter; a missing or equal one leaves it
        // to the trial decoding below.
        if (file->storedFingerprint() && *file->storedFingerprint() != fingerprint)
            problem = where +
                      " was written with other pass phrases or salt than this game uses (its key "
                      "fingerprint differs)";
    }
    const auto& entries = slot->entries();
    if (problem.empty() && !entries.empty()) {
        bool any = false;
        // One readable entry is enough to accept the keys, so a few damaged entries among good
        // ones do not condemn the whole save. An empty store passes as well.
        for (const auto& [name, value] : entries)
            if (Decodes(value)) {
                any = true;
                break;
            }
        if (!any)
            problem = where + " holds " + std::to_string(entries.size()) +
                      " entries and none of them decodes with this game's pass phrases and salt";
    }
    if (!problem.empty()) {
        problem +=
            "; the files are left as they are. Run with the pass phrases and salt it was written with, or "
            "set it aside and start anew with 'runehold-save set-aside'";
        platform::Log(platform::LogLevel::Error, "prefs", problem);
    }
    // Passed on even when empty, so the file store hears of a good outcome as well as a bad one.
    if (file) file->Refuse(problem);
}
}  // namespace

// --- set-up

void CryptedPlayerPrefs::Configure(const PrefsSecrets& secrets) {
    // The new keys are built before the old ones are released, so a throwing derivation leaves the
    // old set in place. Replacing them also drops the remembered ciphers, which belong to the old
    // key.
    KeysSlot() = std::make_unique<Keys>(secrets);
    CheckStore();
}

void CryptedPlayerPrefs::SetStore(std::shared_ptr<platform::KeyValueStore> store) {
    // After a null store, the next call to store() creates the default file store.
    StoreSlot() = std::move(store);
    CheckStore();
}

platform::KeyValueStore& CryptedPlayerPrefs::store() {
    auto& slot = StoreSlot();
    if (!slot) {
        slot = std::make_shared<platform::FileKeyValueStore>(platform::FileKeyValueStore::DefaultPath());
        CheckStore();
    }
    return *slot;
}

const std::string& CryptedPlayerPrefs::storeProblem() {
    return StoreProblemSlot();
}

const std::string& CryptedPlayerPrefs::saltForKey() {
    return GetKeys().saltForKey;
}

std::string CryptedPlayerPrefs::KeyFingerprint() {
    const Keys& k = GetKeys();
    // Covers the name suffix, key and IV together, so a change to either phrase or the salt shows
    // up in the fingerprint.
    std::string material = "runehold prefs keys\n" + k.saltForKey;
    material.append(reinterpret_cast<const char*>(k.keyBytes.data()), k.keyBytes.size());
    material.append(reinterpret_cast<const char*>(k.iv.data()), k.iv.size());
    auto digest = crypto::Sha256(crypto::AsBytes(material));
    crypto::Wipe(material.data(), material.size());
    // Half of the 32-byte digest is kept, giving 32 hex characters.
    return crypto::HexLower(crypto::ByteView(digest.data(), 16));
}

// --- the entry format

std::string CryptedPlayerPrefs::GetHashString(std::string_view origin) {
    // An MD5 digest is 16 bytes, so the text is 32 lower-case hex characters; hashLen has to agree
    // with that, as readers cut the record there.
    auto digest = crypto::Md5(crypto::AsBytes(origin));
    return crypto::HexLower(digest);
}

crypto::Bytes CryptedPlayerPrefs::Encrypt(crypto::ByteView plain) {
    return GetKeys().aes->Encrypt(plain);
}

std::optional<crypto::Bytes> CryptedPlayerPrefs::Decrypt(crypto::ByteView cipher) {
    return GetKeys().aes->Decrypt(cipher);
}

std::string CryptedPlayerPrefs::Encrypt(std::string_view input) {
    return crypto::Base64Encode(Encrypt(crypto::AsBytes(input)));
}

std::optional<std::string> CryptedPlayerPrefs::Decrypt(std::string_view input) {
    auto cipher = crypto::Base64Decode(input);
    if (!cipher) return std::nullopt;
    auto plain = Decrypt(crypto::ByteView(*cipher));
    if (!plain) return std::nullopt;
    return crypto::AsText(*plain);
}

std::string CryptedPlayerPrefs::StoredName(std::string_view key) {
    // The hash cannot be turned back into a key, so entries are found by computing the name again
    // from key and suffix.
    std::string salted(key);
    salted += saltForKey();
    return GetHashString(salted);
}

void CryptedPlayerPrefs::SetSecurityValue(std::string_view key, std::string_view value) {
    auto& written = GetKeys().written;
    auto it = written.find(key);
    if (it == written.end())
        it = written.emplace(std::string(key), Keys::Written{StoredName(key), {}, {}}).first;
    Keys::Written& w = it->second;
    // An empty cipher marks a new entry. Comparing values alone would not do: a first empty value
    // equals the blank one, and an empty cipher would be stored.
    if (w.cipher.empty() || w.value != value) {
        std::string record = GetHashString(value);
        record += value;
        w.cipher = Encrypt(record);
        w.value.assign(value);
    }
    // Written even when the cipher is reused, because the store may have been replaced or the
    // entry deleted since.
    store().SetString(w.storedName, w.cipher);
}

CryptedPlayerPrefs::Entry CryptedPlayerPrefs::ReadEntry(std::string_view key) {
    const std::string name = StoredName(key);
    std::string stored = store().GetString(name);
    if (stored.empty()) return {};
    auto plain = Decrypt(std::string_view(stored));
    // Undecodable means the Base64 or cipher step failed; Tampered, below, means decryption worked
    // but the record is too short or its digest does not match.
    if (!plain) {
        platform::Log(platform::LogLevel::Debug, "prefs",
                      "the value stored as " + name + " cannot be decoded");
        return {EntryState::Undecodable, {}};
    }
    if (plain->size() < static_cast<size_t>(hashLen)) return {EntryState::Tampered, {}};
    std::string_view digest = std::string_view(*plain).substr(0, hashLen);
    std::string value = plain->substr(hashLen);
    if (GetHashString(value) != digest) return {EntryState::Tampered, {}};
    return {EntryState::Valid, std::move(value)};
}

std::string CryptedPlayerPrefs::GetSecurityValue(std::string_view key) {
    Entry e = ReadEntry(key);
    // Absent, undecodable, tampered and truly empty entries all come back as an empty string,
    // which the typed getters answer with their default.
    return e.state == EntryState::Valid ? std::move(e.value) : std::string();
}

// --- typed values

void CryptedPlayerPrefs::SetInt(std::string_view key, int32_t value) {
    SetTyped(key, stored::FormatInt(value));
}

void CryptedPlayerPrefs::SetLong(std::string_view key, int64_t value) {
    SetTyped(key, stored::FormatInt(value));
}

void CryptedPlayerPrefs::SetFloat(std::string_view key, float value) {
    SetTyped(key, stored::FormatFloat(value));
}

void CryptedPlayerPrefs::SetBigInt(std::string_view key, BigInt value) {
    SetTyped(key, stored::FormatDouble(value.value));
}

void CryptedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    SetTyped(key, std::string(value));
}

int32_t CryptedPlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
    std::string text = GetSecurityValue(key);
    if (text.empty()) return defaultValue;
    // Text that does not parse as a number also gives the default.
    return stored::ParseInt(text).value_or(defaultValue);
}

int64_t CryptedPlayerPrefs::GetLong(std::string_view key, int64_t defaultValue) {
    std::string text = GetSecurityValue(key);
    if (text.empty()) return defaultValue;
    return stored::ParseLong(text).value_or(defaultValue);
}

float CryptedPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::string text = GetSecurityValue(key);
    if (text.empty()) return defaultValue;
    return stored::ParseFloat(text).value_or(defaultValue);
}

BigInt CryptedPlayerPrefs::GetBigInt(std::string_view key, double defaultValue) {
    std::string text = GetSecurityValue(key);
    if (text.empty()) return BigInt(defaultValue);
    auto parsed = stored::ParseDouble(text);
    if (!parsed) return BigInt(defaultValue);
    if (std::isinf(*parsed)) return BigInt(kInfinityReadsAs);
    return BigInt(*parsed);
}

std::string CryptedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string text = GetSecurityValue(key);
    // A saved empty string is indistinguishable from a missing one here: after saving "", reading
    // with default "x" returns "x".
    if (text.empty()) return std::string(defaultValue);
    return text;
}

// --- the store

bool CryptedPlayerPrefs::HasKey(std::string_view key) {
    // Looks for the name only, without decoding, so it can be true for an entry whose getter
    // returns the default.
    return store().HasKey(StoredName(key));
}

void CryptedPlayerPrefs::DeleteKey(std::string_view key) {
    // The remembered cipher may stay: it depends on value and keys alone, and the next set passes
    // it to the store again.
    store().DeleteKey(StoredName(key));
}

void CryptedPlayerPrefs::DeleteAll() {
    store().DeleteAll();
}

bool CryptedPlayerPrefs::Save() {
    if (store().Save()) return true;
    platform::Log(platform::LogLevel::Error, "prefs", "saving failed: " + store().lastError());
    return false;
}

}  // namespace runehold

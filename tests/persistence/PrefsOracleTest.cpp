// Our entries against OpenSSL's own MD5, PBKDF2, AES and base64: it must read what we write and we must
// read what it writes, byte for byte.
#ifdef RUNEHOLD_TEST_OPENSSL
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/PrefsFixture.h"
#include "persistence/TestFolder.h"

namespace runehold {
namespace {

using Bytes = std::vector<unsigned char>;

// The whole entry format, written again on OpenSSL.
struct Oracle {
    // Base64 text of 16 derived bytes, so 24 characters ending in two padding signs. StoredName
    // appends it to a key before taking the digest.
    std::string saltForKey;
    Bytes key, iv;

    // Runs PBKDF2 twice over the same salt with 1000 rounds: 16 bytes from the name phrase for the
    // salt text, 48 bytes from the value phrase for the cipher. Changing a round count or a length
    // here breaks agreement with every stored entry.
    explicit Oracle(const PrefsSecrets& s) {
        unsigned char forName[16];
        PKCS5_PBKDF2_HMAC_SHA1(s.namePhrase.data(), static_cast<int>(s.namePhrase.size()), s.salt.data(),
                               static_cast<int>(s.salt.size()), 1000, 16, forName);
        saltForKey = Base64(Bytes(forName, forName + 16));
        unsigned char stream[48];
        PKCS5_PBKDF2_HMAC_SHA1(s.valuePhrase.data(), static_cast<int>(s.valuePhrase.size()), s.salt.data(),
                               static_cast<int>(s.salt.size()), 1000, 48, stream);
        // The 48 bytes are one stream: the first 32 are the AES-256 key and the last 16 the CBC
        // start vector. Since the vector comes from the secrets and not from chance, equal values
        // give equal entries, which the byte for byte comparison relies on.
        key.assign(stream, stream + 32);
        iv.assign(stream + 32, stream + 48);
    }

    static std::string Base64(const Bytes& b) {
        // Four characters for each started group of three bytes, plus one for the zero byte
        // EVP_EncodeBlock writes at the end but does not count. For 16 bytes that is 4 * 6 + 1 =
        // 25, cut to 24 below.
        std::string out(4 * ((b.size() + 2) / 3) + 1, '\0');
        int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), b.data(),
                                static_cast<int>(b.size()));
        out.resize(static_cast<size_t>(n));
        return out;
    }
    static Bytes Unbase64(const std::string& s) {
        Bytes out(s.size() / 4 * 3 + 3);
        int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(s.data()),
                                static_cast<int>(s.size()));
        // Malformed base64 gives no bytes. Crypt then finds no final block to decrypt and throws,
        // so Read still reports it.
        if (n < 0) return {};
        // EVP_DecodeBlock counts the padding as bytes.
        size_t pad = s.size() >= 2 && s[s.size() - 1] == '=' ? (s[s.size() - 2] == '=' ? 2 : 1) : 0;
        // For "NQ==" the decoder reports 3 bytes and the padding is 2, which leaves the single
        // byte "5".
        out.resize(static_cast<size_t>(n) - pad);
        return out;
    }
    // Lower case hex, high half of each byte first, so the 16 digest bytes become 32 characters.
    // Read relies on that fixed width to split a record.
    static std::string Md5Hex(const std::string& text) {
        unsigned char d[16];
        unsigned int n = 0;
        EVP_Digest(text.data(), text.size(), d, &n, EVP_md5(), nullptr);
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (unsigned i = 0; i < n; ++i) {
            out += hex[d[i] >> 4];
            out += hex[d[i] & 15];
        }
        return out;
    }
    // One path for both directions. OpenSSL's block padding stays switched on, so encrypting adds
    // 1 to 16 bytes, and the 32 spare bytes in the output leave room for them.
    Bytes Crypt(const Bytes& in, bool encrypt) const {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0);
        Bytes out(in.size() + 32);
        int n1 = 0, n2 = 0;
        bool ok = EVP_CipherUpdate(ctx, out.data(), &n1, in.data(), static_cast<int>(in.size())) == 1 &&
                  EVP_CipherFinal_ex(ctx, out.data() + n1, &n2) == 1;
        // Freed before the throw, so a failed decryption does not leak the context.
        EVP_CIPHER_CTX_free(ctx);
        if (!ok) throw std::runtime_error("OpenSSL could not decrypt");
        out.resize(static_cast<size_t>(n1 + n2));
        return out;
    }

    std::string StoredName(const std::string& key) const { return Md5Hex(key + saltForKey); }
    // The record is the value's digest followed by the value itself. For "5" that is 32 + 1 = 33
    // bytes, padded to 48 and written as 64 base64 characters.
    std::string StoredValue(const std::string& value) const {
        std::string record = Md5Hex(value) + value;
        return Base64(Crypt(Bytes(record.begin(), record.end()), true));
    }
    // The value of a stored value, or throws when the record's digest does not match.
    std::string Read(const std::string& stored) const {
        Bytes plain = Crypt(Unbase64(stored), false);
        std::string record(plain.begin(), plain.end());
        // The length is tested first because substr(32) throws an out of range error on anything
        // shorter. An empty value leaves exactly 32 characters and passes.
        if (record.size() < 32 || Md5Hex(record.substr(32)) != record.substr(0, 32))
            throw std::runtime_error("digest mismatch");
        return record.substr(32);
    }
};

// Chosen for the edges: nothing at all, numbers in their text form, multibyte UTF-8, a value of
// several blocks, and one that looks like a digest. The last makes a 64 byte record, which fills
// its blocks exactly and so gains a whole block of padding.
const std::vector<std::string> kValues = {"",
                                          "5",
                                          "-2147483648",
                                          "1.23456789012346E+17",
                                          "Infinity",
                                          "Merlin der Zauberer",
                                          "ünïcödé 漢字 🙂",
                                          std::string(100, 'x'),
                                          "0123456789abcdef0123456789abcdef"};

class PrefsOracle : public testing::PrefsTest {};

TEST_F(PrefsOracle, DerivedValuesAgree) {
    Oracle oracle(PrefsSecrets::BuiltIn());
    EXPECT_EQ(CryptedPlayerPrefs::saltForKey(), oracle.saltForKey);
    // Other secrets too, so nothing depends on the built-in ones.
    PrefsSecrets other = {};
    other.namePhrase = "0123456789abcdef0123";
    other.valuePhrase = "fedcba9876543210fedc";
    other.salt = {1, 2, 3, 4, 5, 6, 7, 8};
    // Configure must come before SetString, so that the entry is written with the same secrets
    // otherOracle was built from.
    CryptedPlayerPrefs::Configure(other);
    Oracle otherOracle(other);
    EXPECT_EQ(CryptedPlayerPrefs::saltForKey(), otherOracle.saltForKey);
    CryptedPlayerPrefs::SetString("K", "v");
    EXPECT_EQ(otherOracle.Read(Raw("K")), "v");
}

TEST_F(PrefsOracle, OpenSslReadsWhatWeWrite) {
    Oracle oracle(PrefsSecrets::BuiltIn());
    for (size_t i = 0; i < kValues.size(); ++i) {
        const std::string key = "Key" + std::to_string(i);
        CryptedPlayerPrefs::SetString(key, kValues[i]);
        const std::string name = oracle.StoredName(key);
        // Stops the test when the name digest differs; reading a missing entry would only add a
        // confusing second failure.
        ASSERT_TRUE(store->HasKey(name)) << key;
        EXPECT_EQ(oracle.Read(store->GetString(name)), kValues[i]);
        // Byte for byte the same entry.
        EXPECT_EQ(store->GetString(name), oracle.StoredValue(kValues[i]));
    }
}

TEST_F(PrefsOracle, WeReadWhatOpenSslWrites) {
    Oracle oracle(PrefsSecrets::BuiltIn());
    for (size_t i = 0; i < kValues.size(); ++i) {
        const std::string key = "Key" + std::to_string(i);
        // Goes straight to the store under the digested name, so none of our encrypting code takes
        // part in the entry being read.
        store->SetString(oracle.StoredName(key), oracle.StoredValue(kValues[i]));
        // A stored empty text reads as the caller's default, hence the separate expectation for
        // the first value.
        EXPECT_EQ(CryptedPlayerPrefs::GetString(key, "<default>"),
                  kValues[i].empty() ? "<default>" : kValues[i]);
    }
    store->SetString(oracle.StoredName("StageNo"), oracle.StoredValue("17"));
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 17);
    store->SetString(oracle.StoredName("Gold"), oracle.StoredValue("1.5E+20"));
    EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, 1.5e20);
}

#ifdef RUNEHOLD_OPENSSL_COMMAND
// Returns what the command printed, without trailing line ends. A command that cannot be started
// gives an empty string, so callers have to check the output.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// The command line program, a second path through OpenSSL with nothing of ours in it.
TEST_F(PrefsOracle, OpenSslCommandDecryptsOurEntry) {
    const PrefsSecrets s = PrefsSecrets::BuiltIn();
    const std::string openssl = RUNEHOLD_OPENSSL_COMMAND;
    const std::string saltHex = platform::crypto::HexLower(platform::crypto::ByteView(s.salt.data(), 8));
    // The kdf command prints upper case hex pairs with colons between them; the two tr calls turn
    // that into plain lower case digits.
    const std::string stream =
        RunCommand(openssl + " kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:" + s.valuePhrase +
                   " -kdfopt hexsalt:" + saltHex + " -kdfopt iter:1000 PBKDF2 | tr -d ':' | tr A-F a-f");
    // 48 bytes are 96 hex digits. Stopping here matters because the substr calls below split at
    // digit 64: key before it, start vector after it.
    ASSERT_EQ(stream.size(), 96u);

    CryptedPlayerPrefs::SetString("WizardName", "Merlin");
    testing::TestFolder folder;
    testing::TestFolder::Write(folder.File("entry.b64"), Raw("WizardName") + "\n");
    const std::string record =
        RunCommand(openssl + " enc -d -aes-256-cbc -base64 -A -K " + stream.substr(0, 64) + " -iv " +
                   stream.substr(64) + " -in " + folder.File("entry.b64"));
    EXPECT_EQ(record, CryptedPlayerPrefs::GetHashString("Merlin") + "Merlin");
    testing::TestFolder::Write(folder.File("value.txt"), "Merlin");
    // With -r the digest comes before the file name, so the first 32 characters are the digest
    // alone.
    EXPECT_EQ(RunCommand(openssl + " dgst -md5 -r " + folder.File("value.txt") + " | cut -c1-32"),
              record.substr(0, 32));
}
#endif

}  // namespace
}  // namespace runehold
#endif

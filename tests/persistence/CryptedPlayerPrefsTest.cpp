/*
 * Checks the encrypted preference store from both ends: typed setters and getters on one side, the
 * raw stored text on the other. A key becomes a salted digest that serves as the stored name, and
 * a value becomes text, gets its own digest in front, is encrypted and then written as base64.
 * Reading undoes these steps, and a failure at any of them makes the getter return the caller's
 * default. Raw and SetRaw of the fixture bypass the cipher to inspect or damage an entry. Secrets
 * and store are static state, so a Configure call affects every later call in the same test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>

#include "persistence/CryptedPlayerPrefs.h"
#include "persistence/PrefsFixture.h"
#include "platform/Crypto.h"

namespace runehold {
namespace {

using testing::PrefsTest;
using State = CryptedPlayerPrefs::EntryState;
namespace crypto = platform::crypto;

// Empty text passes, so a caller has to check the length as well. The casts to unsigned char are
// needed because the ctype functions are undefined for negative char values, which bytes above 127
// can be.
bool IsLowerHex(const std::string& s) {
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

TEST_F(PrefsTest, IntRoundTripAndDefaultWhenAbsent) {
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 1);
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 5);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so its
    // negation would not be an int literal.
    CryptedPlayerPrefs::SetInt("StageNo", -2147483647 - 1);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), -2147483647 - 1);
}

TEST_F(PrefsTest, StoredNameIsADigestOfKeyAndSaltForKey) {
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    ASSERT_EQ(store->entries().size(), 1u);
    const std::string& name = store->entries().begin()->first;
    EXPECT_EQ(name.size(), 32u);
    EXPECT_TRUE(IsLowerHex(name));
    EXPECT_NE(name, "StageNo");
    EXPECT_EQ(name, CryptedPlayerPrefs::GetHashString("StageNo" + CryptedPlayerPrefs::saltForKey()));
    // saltForKey: base64 of 16 bytes, so 24 characters ending in "==".
    EXPECT_EQ(CryptedPlayerPrefs::saltForKey().size(), 24u);
    EXPECT_EQ(CryptedPlayerPrefs::saltForKey().substr(22), "==");
}

TEST_F(PrefsTest, StoredValueIsBase64OfWholeBlocksHoldingDigestThenValue) {
    // Sizes count bytes, not characters. The empty text gives a 32-byte record and 48 bytes of
    // cipher, "5" gives 33 and also 48, and the 16-byte text gives 48 and then 64, since a full
    // last block gets a whole block of padding.
    for (std::string value : {"", "5", "0123456789abcdef", "a longer text with ünïcödé and 漢字"}) {
        CryptedPlayerPrefs::SetString("Text", value);
        auto cipher = crypto::Base64Decode(Raw("Text"));
        ASSERT_TRUE(cipher) << value;
        EXPECT_EQ(cipher->size() % 16, 0u) << value;
        // PKCS#7 always adds at least one byte.
        EXPECT_EQ(cipher->size(), (32 + value.size()) / 16 * 16 + 16) << value;
        // The record has no separator: the digest is always 32 characters long, so the value
        // starts at offset 32.
        auto plain = CryptedPlayerPrefs::Decrypt(std::string_view(Raw("Text")));
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, CryptedPlayerPrefs::GetHashString(value) + value);
    }
}

TEST_F(PrefsTest, SameValueGivesSameStoredValue) {
    // One IV for every entry: the stored value depends on the value only.
    CryptedPlayerPrefs::SetInt("A", 7);
    CryptedPlayerPrefs::SetInt("B", 7);
    EXPECT_EQ(Raw("A"), Raw("B"));
}

TEST_F(PrefsTest, ValueCopiedToAnotherNameReadsBackThere) {
    CryptedPlayerPrefs::SetInt("Gold", 1234);
    // The stored text moves over unchanged. Neither the cipher nor the digest inside depends on
    // the key, so it is a valid entry under the new name.
    SetRaw("RedGem", Raw("Gold"));
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("RedGem", 0), 1234);
}

// The record for "5" has 33 bytes, so 48 after padding and 64 characters in base64. With 65 other
// characters to try at each position, the loops make 4160 edits.
TEST_F(PrefsTest, EveryOneCharacterEditReadsAsDefaultAndNeverThrows) {
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    const std::string original = Raw("StageNo");
    // The 64 base64 characters, plus '=' for padding in the wrong place and '!' for a character
    // that is not base64 at all.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=!";
    int undecodable = 0, tampered = 0, same = 0;
    for (size_t pos = 0; pos < original.size(); ++pos) {
        for (char c : alphabet) {
            if (c == original[pos]) continue;
            // Each edit starts from the original again, so exactly one character differs at a
            // time.
            std::string edited = original;
            edited[pos] = c;
            SetRaw("StageNo", edited);
            auto entry = CryptedPlayerPrefs::ReadEntry("StageNo");
            // Zero is neither the default 1 nor the stored 5, so a read that left the variable
            // alone would fail both checks below.
            int read = 0;
            ASSERT_NO_THROW(read = CryptedPlayerPrefs::GetInt("StageNo", 1));
            if (entry.state == State::Valid) {
                // A change in the padding bits of the last base64 character decodes to the same bytes.
                ++same;
                EXPECT_EQ(read, 5);
                continue;
            }
            EXPECT_EQ(read, 1) << "edit at " << pos << " to " << c;
            // A damaged entry still counts as present; it is only its value that reads as missing.
            EXPECT_TRUE(CryptedPlayerPrefs::HasKey("StageNo"));
            (entry.state == State::Undecodable ? undecodable : tampered)++;
        }
    }
    // Both failures have to occur. An edit in the first cipher block leaves the padding in the
    // last block intact, so the text decodes but its digest is wrong; an illegal character or
    // broken padding stops the decoding earlier.
    EXPECT_GT(undecodable, 0);
    EXPECT_GT(tampered, 0);
    EXPECT_LT(same, 4 * static_cast<int>(alphabet.size()));
}

TEST_F(PrefsTest, UndecodableValueStaysInTheStoreUntouched) {
    SetRaw("Gold", "not base64 at all!");
    EXPECT_EQ(CryptedPlayerPrefs::ReadEntry("Gold").state, State::Undecodable);
    EXPECT_DOUBLE_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, 600);
    EXPECT_EQ(CryptedPlayerPrefs::GetString("Gold", "d"), "d");
    // Reading neither repairs nor deletes a damaged entry, and it does not store the default
    // either.
    EXPECT_EQ(Raw("Gold"), "not base64 at all!");
    EXPECT_EQ(store->entries().size(), 1u);
}

TEST_F(PrefsTest, ReadStatesTable) {
    struct Case {
        const char* what;
        std::string stored;
        State state;
    };
    // Encrypt adds correct padding, so this one decodes and fails only afterwards, for having 10
    // characters where the digest alone needs 32.
    const std::string shortRecord = CryptedPlayerPrefs::Encrypt(std::string_view("0123456789"));
    const std::string wrongDigest =
        CryptedPlayerPrefs::Encrypt(std::string_view(CryptedPlayerPrefs::GetHashString("6") + "5"));
    // The digest comparison is case-sensitive. The value "5" itself is unchanged here, so the
    // capitals are the only thing wrong with the record.
    const std::string upperDigest = [] {
        std::string d = CryptedPlayerPrefs::GetHashString("5");
        for (char& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return CryptedPlayerPrefs::Encrypt(std::string_view(d + "5"));
    }();
    // The rows follow the order in which a read can fail: base64, block length, padding, record
    // length, digest. The first three are Undecodable, the others Tampered.
    const Case cases[] = {
        {"not base64", "@@@@", State::Undecodable},
        {"base64 of a partial block", crypto::Base64Encode(crypto::AsBytes("12345")), State::Undecodable},
        {"a whole block with wrong padding", crypto::Base64Encode(crypto::AsBytes("0123456789abcdef")),
         State::Undecodable},
        {"record shorter than the digest", shortRecord, State::Tampered},
        {"digest of another value", wrongDigest, State::Tampered},
        {"digest in capitals", upperDigest, State::Tampered},
    };
    for (const Case& c : cases) {
        SetRaw("K", c.stored);
        EXPECT_EQ(CryptedPlayerPrefs::ReadEntry("K").state, c.state) << c.what;
        EXPECT_EQ(CryptedPlayerPrefs::GetInt("K", 42), 42) << c.what;
        EXPECT_TRUE(CryptedPlayerPrefs::HasKey("K")) << c.what;
    }
}

TEST_F(PrefsTest, EmptyTextCannotBeToldFromAbsent) {
    CryptedPlayerPrefs::SetString("WizardName", "");
    EXPECT_TRUE(CryptedPlayerPrefs::HasKey("WizardName"));
    // GetString gives the default for a stored empty text too, so code that has to tell the two
    // apart must ask HasKey.
    EXPECT_EQ(CryptedPlayerPrefs::GetString("WizardName", "Merlin"), "Merlin");
}

TEST_F(PrefsTest, TypedTextsAreInvariant) {
    struct Case {
        std::function<void()> write;
        std::string text;
    };
    // Floats keep 7 significant digits and BigInt 15, without trailing zeros, and an exponent has
    // a sign and at least two digits. 1234567.9f therefore becomes "1234568". The long is 2^53 +
    // 1, which a double cannot hold, so it shows that longs do not pass through one.
    const Case cases[] = {
        {[] { CryptedPlayerPrefs::SetInt("K", -42); }, "-42"},
        {[] { CryptedPlayerPrefs::SetLong("K", 9007199254740993LL); }, "9007199254740993"},
        {[] { CryptedPlayerPrefs::SetFloat("K", 120.0f); }, "120"},
        {[] { CryptedPlayerPrefs::SetFloat("K", 0.1f); }, "0.1"},
        {[] { CryptedPlayerPrefs::SetFloat("K", 1234567.9f); }, "1234568"},
        {[] { CryptedPlayerPrefs::SetFloat("K", 3.0e9f); }, "3E+09"},
        {[] { CryptedPlayerPrefs::SetFloat("K", 1.0e-5f); }, "1E-05"},
        {[] { CryptedPlayerPrefs::SetBigInt("K", BigInt(600)); }, "600"},
        {[] { CryptedPlayerPrefs::SetBigInt("K", BigInt(1.2345678901234568E+17)); }, "1.23456789012346E+17"},
        {[] { CryptedPlayerPrefs::SetBigInt("K", BigInt(2.5e-7)); }, "2.5E-07"},
        {[] { CryptedPlayerPrefs::SetBigInt("K", BigInt(BigInt::kMax)); }, "1.79769313486232E+308"},
    };
    for (const Case& c : cases) {
        c.write();
        // GetSecurityValue gives the decrypted text before it is parsed as a number, so the format
        // itself is compared.
        EXPECT_EQ(CryptedPlayerPrefs::GetSecurityValue("K"), c.text);
    }
}

TEST_F(PrefsTest, BigIntKeepsFifteenDigits) {
    CryptedPlayerPrefs::SetBigInt("Gold", BigInt(1.2345678901234568E+17));
    // The input has 17 digits, so what comes back is the rounded number and not the one that was
    // set.
    EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, 1.23456789012346E+17);
}

TEST_F(PrefsTest, BigIntReadsTable) {
    struct Case {
        std::string text;
        double expected;
    };
    // Both infinities read as the largest float, the negative one without its sign. Text after a
    // number spoils the whole of it, so "12abc" gives the default 600, not 12. A value too small
    // for a double reads as 0 instead of the default.
    const Case cases[] = {
        {"Infinity", 3.4028234663852886E+38},
        {"-Infinity", 3.4028234663852886E+38},
        {"1.5E+20", 1.5e20},
        {"-7", -7},
        {"garbage", 600},
        {"12abc", 600},
        // The largest value, written with 15 digits, lies just above the largest double: it must read
        // back as the largest value, not be lost.
        {"1.79769313486232E+308", BigInt::kMax},
        {"-1.79769313486232E+308", -BigInt::kMax},
        {"1E-400", 0},
    };
    for (const Case& c : cases) {
        CryptedPlayerPrefs::SetString("Gold", c.text);
        EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, c.expected) << c.text;
    }
    CryptedPlayerPrefs::SetBigInt("Gold", BigInt(BigInt::kMax));
    EXPECT_EQ(CryptedPlayerPrefs::GetBigInt("Gold", 600).value, BigInt::kMax);
}

TEST_F(PrefsTest, NumbersThatDoNotParseReadAsDefault) {
    struct Case {
        std::string text;
        int32_t asInt;
        int64_t asLong;
        float asFloat;
    };
    // Spaces around the number and a single plus sign are accepted. 2147483648 and
    // 9223372036854775808 are one above the int and long limits and give the default instead of
    // wrapping or being cut. "1.5" is not truncated for the integer types, and "1e39" is beyond a
    // float and does not become infinity.
    const Case cases[] = {
        {"12", 12, 12, 12.0f},
        {" +12 ", 12, 12, 12.0f},
        {"2147483648", -1, 2147483648LL, 2147483648.0f},
        {"9223372036854775808", -1, -1, 9223372036854775808.0f},
        {"1.5", -1, -1, 1.5f},
        {"1,5", -1, -1, -1.0f},  // a decimal comma is not the stored format
        {"1e39", -1, -1, -1.0f},
        {"0x10", -1, -1, -1.0f},
        {"+-1", -1, -1, -1.0f},
        {"seven", -1, -1, -1.0f},
    };
    for (const Case& c : cases) {
        CryptedPlayerPrefs::SetString("K", c.text);
        EXPECT_EQ(CryptedPlayerPrefs::GetInt("K", -1), c.asInt) << c.text;
        EXPECT_EQ(CryptedPlayerPrefs::GetLong("K", -1), c.asLong) << c.text;
        EXPECT_EQ(CryptedPlayerPrefs::GetFloat("K", -1.0f), c.asFloat) << c.text;
    }
}

TEST_F(PrefsTest, FloatsRoundTripAtSevenDigits) {
    // The largest float is written as 3.402823E+38, rounded down, so it does not overflow on the
    // way back. The smallest normal one becomes 1.175494E-38, slightly below the normal range, and
    // must still be read as a number. For 0 the tolerance is 0, so it has to come back exactly.
    for (float f : {0.0f, -0.5f, 120.0f, 0.125f, 1.0f / 3.0f, 3.4028235e38f, 1.17549435e-38f, -99.99f}) {
        CryptedPlayerPrefs::SetFloat("WormTimer", f);
        float back = CryptedPlayerPrefs::GetFloat("WormTimer", -1);
        EXPECT_NEAR(back, f, std::fabs(f) * 1e-6f) << f;
    }
}

TEST_F(PrefsTest, FlagsReadSetOnlyForOne) {
    // A flag is on only when the stored number is exactly 1; being nonzero is not enough.
    for (auto [stored, set] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        CryptedPlayerPrefs::SetInt("TripleGold", stored);
        EXPECT_EQ(CryptedPlayerPrefs::GetInt("TripleGold", 0) == 1, set) << stored;
    }
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAll) {
    CryptedPlayerPrefs::SetInt("A", 1);
    CryptedPlayerPrefs::SetInt("B", 2);
    // This goes straight into the store under a plain name, to show that DeleteAll empties the
    // store completely and not only of the entries made through the preferences.
    store->SetString("written-by-someone-else", "x");
    CryptedPlayerPrefs::DeleteKey("A");
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("A"));
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("B", 0), 2);
    CryptedPlayerPrefs::DeleteAll();
    EXPECT_TRUE(store->entries().empty());
}

TEST_F(PrefsTest, SaveReportsFailureOfTheBackingStore) {
    EXPECT_TRUE(CryptedPlayerPrefs::Save());
    store->FailSaves("disk full");
    EXPECT_FALSE(CryptedPlayerPrefs::Save());
    // The count includes the attempt that failed.
    EXPECT_EQ(store->saveCount(), 2);
}

TEST_F(PrefsTest, OtherSecretsCannotReadTheEntries) {
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    PrefsSecrets other = PrefsSecrets::BuiltIn();
    other.valuePhrase = "00000000000000000000";
    CryptedPlayerPrefs::Configure(other);
    // Same name phrase, so the same stored name; another cipher key, so it does not decode.
    EXPECT_TRUE(CryptedPlayerPrefs::HasKey("StageNo"));
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 1);
    other = PrefsSecrets::BuiltIn();
    // One changed bit in the salt gives every key another stored name, so the entry is not even
    // found. It stays in the store and is readable again once the built-in secrets return.
    other.salt[0] ^= 1;
    CryptedPlayerPrefs::Configure(other);
    EXPECT_FALSE(CryptedPlayerPrefs::HasKey("StageNo"));
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 5);
}

// A value set again as it was is written again: after a delete, over a damaged entry, and under new
// secrets (with the new cipher, not the one the old secrets gave).
TEST_F(PrefsTest, SettingTheSameValueAgainWritesItAgain) {
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    const std::string first = Raw("StageNo");
    CryptedPlayerPrefs::DeleteKey("StageNo");
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    EXPECT_EQ(Raw("StageNo"), first);
    SetRaw("StageNo", "not a cipher");
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 5);

    PrefsSecrets other = PrefsSecrets::BuiltIn();
    other.valuePhrase = "00000000000000000000";
    CryptedPlayerPrefs::Configure(other);
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    EXPECT_NE(Raw("StageNo"), first);
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 5);
    CryptedPlayerPrefs::Configure(PrefsSecrets::BuiltIn());
    EXPECT_EQ(CryptedPlayerPrefs::GetInt("StageNo", 1), 1);  // written with the other secrets
    // Going to 6 and back to 5 has to end at the very first stored text, since the same value
    // under the same secrets always encrypts alike.
    CryptedPlayerPrefs::SetInt("StageNo", 6);
    CryptedPlayerPrefs::SetInt("StageNo", 5);
    EXPECT_EQ(Raw("StageNo"), first);
}

TEST_F(PrefsTest, KeyFingerprintFollowsTheSecrets) {
    const std::string builtIn = CryptedPlayerPrefs::KeyFingerprint();
    EXPECT_EQ(builtIn.size(), 32u);
    PrefsSecrets other = PrefsSecrets::BuiltIn();
    // Picks a character that surely differs from the present one and keeps the length of the
    // phrase.
    other.namePhrase[0] = other.namePhrase[0] == '0' ? '1' : '0';
    CryptedPlayerPrefs::Configure(other);
    EXPECT_NE(CryptedPlayerPrefs::KeyFingerprint(), builtIn);
}

}  // namespace
}  // namespace runehold

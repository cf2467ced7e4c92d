// Published test vectors for the algorithms under the preference store.
#include <gtest/gtest.h>

#include "platform/Crypto.h"

namespace platform::crypto {
namespace {

std::string Hex(const Bytes& b) {
    return HexLower(b);
}

// The empty message consists of padding only, and the 80-byte one runs over the 64-byte block of
// MD5 into a second block.
TEST(CryptoVectors, Md5OfRfc1321) {
    EXPECT_EQ(HexLower(Md5(AsBytes(""))), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(HexLower(Md5(AsBytes("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(HexLower(Md5(AsBytes(
                  "12345678901234567890123456789012345678901234567890123456789012345678901234567890"))),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(CryptoVectors, Sha256OfFips180) {
    EXPECT_EQ(HexLower(Sha256(AsBytes("abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

// SHA-1 yields 20 bytes per block, so the 25-byte case needs a second block and cuts it short.
TEST(CryptoVectors, Pbkdf2HmacSha1OfRfc6070) {
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 1, 20)),
              "0c60c80f961f0e71f3a9b524af6012062fe037a6");
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes("password"), AsBytes("salt"), 4096, 20)),
              "4b007901b765489abead49d926f721d065a429c1");
    EXPECT_EQ(Hex(Pbkdf2HmacSha1(AsBytes("passwordPASSWORDpassword"),
                                 AsBytes("saltSALTsaltSALTsaltSALTsaltSALTsalt"), 4096, 25)),
              "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038");
    // A longer output continues the same stream: the first bytes do not change.
    Bytes shortRun = Pbkdf2HmacSha1(AsBytes("pass"), AsBytes("saltsalt"), 1000, 32);
    // Neither length is a multiple of 20: 32 bytes take one block and 12 bytes of the next, 48
    // take two blocks and 8 bytes.
    Bytes longRun = Pbkdf2HmacSha1(AsBytes("pass"), AsBytes("saltsalt"), 1000, 48);
    EXPECT_TRUE(std::equal(shortRun.begin(), shortRun.end(), longRun.begin()));
}

TEST(CryptoVectors, Base64OfRfc4648) {
    // Lengths 0 to 6 go through each remainder by 3 and so through two, one and no padding
    // characters.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (auto [plain, encoded] : cases) {
        EXPECT_EQ(Base64Encode(AsBytes(plain)), encoded);
        auto back = Base64Decode(encoded);
        ASSERT_TRUE(back) << encoded;
        EXPECT_EQ(AsText(*back), plain);
    }
    // In turn: an illegal character, a lone character with only 6 bits, a length that is not a
    // multiple of 4, too much padding, and padding in front.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zg===", "=Zg="}) EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(CryptoVectors, Aes256CbcOfSp800_38a) {
    auto key = *HexDecode("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    auto iv = *HexDecode("000102030405060708090a0b0c0d0e0f");
    auto plain = *HexDecode("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    Aes256Cbc aes(key, iv);
    Bytes cipher = aes.Encrypt(plain);
    // Two blocks of the published vector, then one block of PKCS#7 padding.
    ASSERT_EQ(cipher.size(), 48u);
    // The published vector has no padding, so only the first 32 bytes can be compared with it.
    EXPECT_EQ(Hex(Bytes(cipher.begin(), cipher.begin() + 32)),
              "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
    auto back = aes.Decrypt(cipher);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, plain);
}

TEST(CryptoVectors, AesRefusesBadLengthsAndPadding) {
    Aes256Cbc aes(Bytes(32, 7), Bytes(16, 9));
    // A cipher text is at least one block long and made of whole 16-byte blocks, because even an
    // empty plain text gets padding.
    EXPECT_FALSE(aes.Decrypt(Bytes{}));
    EXPECT_FALSE(aes.Decrypt(Bytes(15, 0)));
    Bytes cipher = aes.Encrypt(AsBytes("hello"));
    cipher.back() ^= 0x55;  // the last block decrypts to garbage padding (almost always)
    int refused = 0;
    // "hello" fits one block, so each change of the last byte garbles the whole plain text. One of
    // the 256 values is the original byte and decrypts well, and a garbled block ends in valid
    // padding about once in 256 times. The limit of 200 leaves room for such hits.
    for (int i = 0; i < 256; ++i) {
        cipher.back() = static_cast<uint8_t>(i);
        if (!aes.Decrypt(cipher)) ++refused;
    }
    EXPECT_GT(refused, 200);
}

}  // namespace
}  // namespace platform::crypto

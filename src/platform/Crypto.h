#pragma once
// The standard algorithms the preference store and the save files need: MD5, SHA-256, PBKDF2 with
// HMAC-SHA1, AES-256-CBC with PKCS#7 padding and base64. Game code uses these and never the library
// behind them (only Crypto.cpp includes it). SHA-1 and SHA-256 run on our own kernels (ShaBlocks.h),
// since saving and starting spend most of their time in them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::crypto {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

inline ByteView AsBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}
inline std::string AsText(ByteView bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::array<uint8_t, 16> Md5(ByteView data);
std::array<uint8_t, 32> Sha256(ByteView data);
// The SHA-256 digest of bytes, as 32 raw bytes in a string (the checksum of our file formats).
inline constexpr size_t kSha256Size = 32;
std::string Sha256Bytes(std::string_view bytes);

// Two lowercase hexadecimal characters per byte, in byte order.
std::string HexLower(ByteView data);
// Even-length hexadecimal text (either case) to bytes; nullopt for anything else.
std::optional<Bytes> HexDecode(std::string_view hex);

// PBKDF2 (RFC 2898) with HMAC-SHA1 as the pseudo-random function.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned iterations, size_t length);

// Standard base64 with '=' padding.
std::string Base64Encode(ByteView data);
// nullopt when the text is not valid base64.
std::optional<Bytes> Base64Decode(std::string_view text);

// AES-256 in CBC mode with PKCS#7 padding, one fixed key and IV. The key schedule is kept.
class Aes256Cbc {
  public:
    Aes256Cbc(ByteView key32, ByteView iv16);
    ~Aes256Cbc();
    Aes256Cbc(const Aes256Cbc&) = delete;
    Aes256Cbc& operator=(const Aes256Cbc&) = delete;

    Bytes Encrypt(ByteView plain) const;
    // nullopt when the length is not a whole number of blocks or the padding is wrong.
    std::optional<Bytes> Decrypt(ByteView cipher) const;

  private:
    struct Impl;
    Impl* impl_;
};

// Overwrites memory that held secrets, in a way the optimiser keeps.
void Wipe(void* data, size_t size);

}  // namespace platform::crypto

#include "platform/Crypto.h"

#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>
#include <mbedtls/md.h>
#include <mbedtls/md5.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/platform_util.h>
#include <mbedtls/sha256.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform::crypto {

namespace {
[[noreturn]] void Fail(const char* what, int code) {
    throw std::runtime_error(std::string("crypto: ") + what + " failed (mbedTLS error " +
                             std::to_string(code) + ")");
}

struct MdContext {
    mbedtls_md_context_t ctx;
    MdContext() { mbedtls_md_init(&ctx); }
    ~MdContext() { mbedtls_md_free(&ctx); }
};
}  // namespace

std::array<uint8_t, 16> Md5(ByteView data) {
    std::array<uint8_t, 16> out{};
    if (int rc = mbedtls_md5_ret(data.data(), data.size(), out.data())) Fail("MD5", rc);
    return out;
}

std::array<uint8_t, 32> Sha256(ByteView data) {
    std::array<uint8_t, 32> out{};
    if (int rc = mbedtls_sha256_ret(data.data(), data.size(), out.data(), 0)) Fail("SHA-256", rc);
    return out;
}

std::string Sha256Bytes(std::string_view bytes) {
    auto sum = Sha256(AsBytes(bytes));
    return std::string(reinterpret_cast<const char*>(sum.data()), sum.size());
}

std::string HexLower(ByteView data) {
    static const char digits[] = "0123456789abcdef";
    std::string out(data.size() * 2, '0');
    for (size_t i = 0; i < data.size(); ++i) {
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

std::optional<Bytes> HexDecode(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Bytes out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return out;
}

Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned iterations, size_t length) {
    MdContext md;
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA1);
    if (int rc = mbedtls_md_setup(&md.ctx, info, 1)) Fail("HMAC-SHA1 set-up", rc);
    Bytes out(length);
    if (int rc =
            mbedtls_pkcs5_pbkdf2_hmac(&md.ctx, password.data(), password.size(), salt.data(), salt.size(),
                                      iterations, static_cast<uint32_t>(length), out.data()))
        Fail("PBKDF2", rc);
    return out;
}

std::string Base64Encode(ByteView data) {
    size_t needed = 0;
    mbedtls_base64_encode(nullptr, 0, &needed, data.data(), data.size());
    std::string out(needed, '\0');
    size_t written = 0;
    if (int rc = mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                                       data.data(), data.size()))
        Fail("base64 encoding", rc);
    out.resize(written);
    return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    // Whole groups of four from the standard alphabet, '=' only as the last one or two characters: the
    // library alone would also take a partial last group or white space.
    if (text.size() % 4) return std::nullopt;
    size_t padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < text.size() || ++padding > 2) return std::nullopt;
        } else if (!alphabet || padding > 0) {
            return std::nullopt;
        }
    }
    size_t needed = 0;
    int rc = mbedtls_base64_decode(nullptr, 0, &needed, AsBytes(text).data(), text.size());
    if (rc == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) return std::nullopt;
    Bytes out(needed);
    size_t written = 0;
    rc = mbedtls_base64_decode(out.data(), out.size(), &written, AsBytes(text).data(), text.size());
    if (rc != 0) return std::nullopt;
    out.resize(written);
    return out;
}

struct Aes256Cbc::Impl {
    mbedtls_cipher_context_t enc;
    mbedtls_cipher_context_t dec;
    std::array<uint8_t, 16> iv{};
};

Aes256Cbc::Aes256Cbc(ByteView key32, ByteView iv16) : impl_(new Impl) {
    mbedtls_cipher_init(&impl_->enc);
    mbedtls_cipher_init(&impl_->dec);
    try {
        if (key32.size() != 32 || iv16.size() != 16)
            throw std::invalid_argument(
                "AES-256-CBC needs a 32-byte key "
                "and a 16-byte IV");
        const mbedtls_cipher_info_t* info = mbedtls_cipher_info_from_type(MBEDTLS_CIPHER_AES_256_CBC);
        for (auto [ctx, op] :
             {std::pair{&impl_->enc, MBEDTLS_ENCRYPT}, std::pair{&impl_->dec, MBEDTLS_DECRYPT}}) {
            if (int rc = mbedtls_cipher_setup(ctx, info)) Fail("AES set-up", rc);
            if (int rc = mbedtls_cipher_setkey(ctx, key32.data(), 256, op)) Fail("AES key", rc);
            if (int rc = mbedtls_cipher_set_padding_mode(ctx, MBEDTLS_PADDING_PKCS7)) Fail("AES padding", rc);
        }
        std::copy(iv16.begin(), iv16.end(), impl_->iv.begin());
    } catch (...) {
        mbedtls_cipher_free(&impl_->enc);
        mbedtls_cipher_free(&impl_->dec);
        delete impl_;
        throw;
    }
}

Aes256Cbc::~Aes256Cbc() {
    mbedtls_cipher_free(&impl_->enc);
    mbedtls_cipher_free(&impl_->dec);
    Wipe(impl_->iv.data(), impl_->iv.size());
    delete impl_;
}

Bytes Aes256Cbc::Encrypt(ByteView plain) const {
    Bytes out(plain.size() + 16);
    size_t written = 0;
    if (int rc = mbedtls_cipher_crypt(&impl_->enc, impl_->iv.data(), impl_->iv.size(), plain.data(),
                                      plain.size(), out.data(), &written))
        Fail("AES encryption", rc);
    out.resize(written);
    return out;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView cipher) const {
    if (cipher.empty() || cipher.size() % 16) return std::nullopt;
    Bytes out(cipher.size() + 16);
    size_t written = 0;
    int rc = mbedtls_cipher_crypt(&impl_->dec, impl_->iv.data(), impl_->iv.size(), cipher.data(),
                                  cipher.size(), out.data(), &written);
    if (rc == MBEDTLS_ERR_CIPHER_INVALID_PADDING || rc == MBEDTLS_ERR_CIPHER_FULL_BLOCK_EXPECTED)
        return std::nullopt;
    if (rc) Fail("AES decryption", rc);
    out.resize(written);
    return out;
}

void Wipe(void* data, size_t size) {
    mbedtls_platform_zeroize(data, size);
}

}  // namespace platform::crypto

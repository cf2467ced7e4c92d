/*
 * Provides hashes, password-based key derivation, hex and base64 text, and AES-256-CBC over byte
 * views. MD5, base64 and AES are handed to mbedTLS, while SHA-1 and SHA-256 are padded here around
 * block functions from ShaBlocks, so that key derivation can resume from saved states. Malformed
 * text or ciphertext comes back as an empty optional; other library errors are thrown through
 * Fail. Buffers that held key material are wiped before they are released.
 */
#include "platform/Crypto.h"

#include <mbedtls/base64.h>
#include <mbedtls/cipher.h>
#include <mbedtls/md5.h>
#include <mbedtls/platform_util.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/ShaBlocks.h"

namespace platform::crypto {

namespace {
[[noreturn]] void Fail(const char* what, int code) {
    throw std::runtime_error(std::string("crypto: ") + what + " failed (mbedTLS error " +
                             std::to_string(code) + ")");
}

// SHA words and lengths are stored highest byte first, whatever the machine's own order.
void StoreBe(uint32_t v, uint8_t* out) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

// Finishes a SHA-1 or SHA-256 run: the last `size` bytes of a message of `total` bytes, then the
// padding and the length in bits.
template <size_t N>
void HashTail(uint32_t (&state)[N], void (*blocks)(uint32_t*, const uint8_t*, size_t), const uint8_t* data,
              size_t size, uint64_t total) {
    // `total` may exceed `size`: it also counts bytes already compressed into `state`, which must
    // be whole 64-byte blocks. Only the remainder is padded here.
    const size_t whole = size / 64;
    if (whole) blocks(state, data, whole);
    uint8_t tail[128] = {};
    const size_t rest = size - whole * 64;
    // Skipped when nothing remains, since an empty view may have a null pointer, which memcpy must
    // not get.
    if (rest) std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    // The 0x80 marker and the 8-byte length need 9 bytes. A rest of 55 still fits one block; 56
    // needs a second.
    const size_t tailSize = rest + 1 + 8 <= 64 ? 64 : 128;
    const uint64_t bits = total * 8;
    StoreBe(static_cast<uint32_t>(bits >> 32), tail + tailSize - 8);
    StoreBe(static_cast<uint32_t>(bits), tail + tailSize - 4);
    blocks(state, tail, tailSize / 64);
    // The tail may hold the end of a password.
    Wipe(tail, sizeof tail);
}
}  // namespace

std::array<uint8_t, 16> Md5(ByteView data) {
    std::array<uint8_t, 16> out{};
    if (int rc = mbedtls_md5_ret(data.data(), data.size(), out.data())) Fail("MD5", rc);
    return out;
}

std::array<uint8_t, 32> Sha256(ByteView data) {
    uint32_t state[8];
    std::copy(std::begin(detail::kSha256Init), std::end(detail::kSha256Init), state);
    HashTail(state, detail::Sha256Blocks, data.data(), data.size(), data.size());
    std::array<uint8_t, 32> out{};
    for (int i = 0; i < 8; ++i) StoreBe(state[i], out.data() + 4 * i);
    return out;
}

// Returns the 32 raw bytes, not hex. They may include zeros, so the length is passed explicitly.
std::string Sha256Bytes(std::string_view bytes) {
    auto sum = Sha256(AsBytes(bytes));
    return std::string(reinterpret_cast<const char*>(sum.data()), sum.size());
}

std::string HexLower(ByteView data) {
    static const char digits[] = "0123456789abcdef";
    std::string out(data.size() * 2, '0');
    for (size_t i = 0; i < data.size(); ++i) {
        // High half first: 0x3c becomes "3c".
        out[2 * i] = digits[data[i] >> 4];
        out[2 * i + 1] = digits[data[i] & 15];
    }
    return out;
}

// Takes either letter case and refuses an odd length or any other character. An empty text gives
// an empty value, not a failure.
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

// The output is built in 20-byte pieces, each the XOR of `iterations` chained HMACs. A length of
// 32 takes two pieces, the second cut to 12 bytes. The first HMAC is always computed, so 0
// iterations gives the same result as 1.
Bytes Pbkdf2HmacSha1(ByteView password, ByteView salt, unsigned iterations, size_t length) {
    // HMAC with the key's inner and outer pad blocks hashed once: every round then costs two
    // compressions instead of four.
    constexpr size_t kBlock = 64, kDigest = 20;
    uint8_t key[kBlock] = {};
    // HMAC replaces a key longer than a block by its hash; a shorter one is filled up with zeros.
    if (password.size() > kBlock) {
        uint32_t state[5];
        std::copy(std::begin(detail::kSha1Init), std::end(detail::kSha1Init), state);
        HashTail(state, detail::Sha1Blocks, password.data(), password.size(), password.size());
        for (int i = 0; i < 5; ++i) StoreBe(state[i], key + 4 * i);
        Wipe(state, sizeof state);
    } else if (!password.empty()) {
        std::memcpy(key, password.data(), password.size());
    }
    uint32_t inner[5], outer[5];
    uint8_t pad[kBlock];
    std::copy(std::begin(detail::kSha1Init), std::end(detail::kSha1Init), inner);
    std::copy(std::begin(detail::kSha1Init), std::end(detail::kSha1Init), outer);
    // The key is mixed with the two pad bytes fixed by HMAC. The resulting states are copied for
    // each HMAC and never changed after this.
    for (size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x36;
    detail::Sha1Blocks(inner, pad, 1);
    for (size_t i = 0; i < kBlock; ++i) pad[i] = key[i] ^ 0x5c;
    detail::Sha1Blocks(outer, pad, 1);

    // One block holding a 20-byte message after a pad block: the form of every round after the first.
    uint8_t block[kBlock] = {};
    // The padding is the same each round: marker after 20 bytes, then the length of pad block plus
    // message, (64 + 20) * 8 = 672 bits, stored as 02 A0. The rounds rewrite only the first 20
    // bytes, so it is set just once.
    block[kDigest] = 0x80;
    block[kBlock - 2] = static_cast<uint8_t>(((kBlock + kDigest) * 8) >> 8);
    block[kBlock - 1] = static_cast<uint8_t>((kBlock + kDigest) * 8);
    uint32_t state[5];
    // Replaces the 20-byte message at the start of `block` with its HMAC, so calling it again
    // continues the chain.
    auto hmacOfBlock = [&] {
        std::copy(inner, inner + 5, state);
        detail::Sha1Blocks(state, block, 1);
        for (int i = 0; i < 5; ++i) StoreBe(state[i], block + 4 * i);
        std::copy(outer, outer + 5, state);
        detail::Sha1Blocks(state, block, 1);
        for (int i = 0; i < 5; ++i) StoreBe(state[i], block + 4 * i);
    };

    Bytes out(length);
    std::vector<uint8_t> first(salt.begin(), salt.end());
    first.resize(salt.size() + 4);
    uint8_t sum[kDigest];
    for (size_t done = 0, index = 1; done < length; done += kDigest, ++index) {
        // Each piece hashes the salt followed by its number, counted from 1, as four big-endian
        // bytes.
        StoreBe(static_cast<uint32_t>(index), first.data() + salt.size());
        std::copy(inner, inner + 5, state);
        // The first message has the salt's length, so it needs general padding. The inner pad
        // block is already in the state and is added to the total.
        HashTail(state, detail::Sha1Blocks, first.data(), first.size(), kBlock + first.size());
        for (int i = 0; i < 5; ++i) StoreBe(state[i], block + 4 * i);
        std::copy(outer, outer + 5, state);
        detail::Sha1Blocks(state, block, 1);
        for (int i = 0; i < 5; ++i) StoreBe(state[i], block + 4 * i);
        // The first HMAC starts the sum, and `block` keeps it as the message for the next round.
        std::memcpy(sum, block, kDigest);
        for (unsigned round = 1; round < iterations; ++round) {
            hmacOfBlock();
            for (size_t i = 0; i < kDigest; ++i) sum[i] ^= block[i];
        }
        std::memcpy(out.data() + done, sum, std::min(kDigest, length - done));
    }
    Wipe(key, sizeof key);
    Wipe(pad, sizeof pad);
    // The two pad states are enough to compute HMACs under this password, so they are cleared like
    // the key itself.
    Wipe(inner, sizeof inner);
    Wipe(outer, sizeof outer);
    Wipe(state, sizeof state);
    Wipe(block, sizeof block);
    Wipe(sum, sizeof sum);
    return out;
}

std::string Base64Encode(ByteView data) {
    size_t needed = 0;
    // With no buffer the call only reports the size needed, including a terminating zero. Its
    // error code is expected and ignored.
    mbedtls_base64_encode(nullptr, 0, &needed, data.data(), data.size());
    std::string out(needed, '\0');
    size_t written = 0;
    if (int rc = mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &written,
                                       data.data(), data.size()))
        Fail("base64 encoding", rc);
    // `written` leaves out the terminating zero, so this trims it.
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
            // "QQ==" passes; "Q===" fails because its first '=' is too early, and "QQ=A" because a
            // letter follows padding.
            if (i + 2 < text.size() || ++padding > 2) return std::nullopt;
        } else if (!alphabet || padding > 0) {
            return std::nullopt;
        }
    }
    size_t needed = 0;
    int rc = mbedtls_base64_decode(nullptr, 0, &needed, AsBytes(text).data(), text.size());
    // The sizing call normally reports a buffer that is too small, so only an invalid character
    // counts as failure here.
    if (rc == MBEDTLS_ERR_BASE64_INVALID_CHARACTER) return std::nullopt;
    Bytes out(needed);
    size_t written = 0;
    rc = mbedtls_base64_decode(out.data(), out.size(), &written, AsBytes(text).data(), text.size());
    if (rc != 0) return std::nullopt;
    out.resize(written);
    return out;
}

// An mbedTLS cipher context is set up for one direction at a time, so each direction keeps its
// own.
struct Aes256Cbc::Impl {
    mbedtls_cipher_context_t enc;
    mbedtls_cipher_context_t dec;
    std::array<uint8_t, 16> iv{};
};

Aes256Cbc::Aes256Cbc(ByteView key32, ByteView iv16) : impl_(new Impl) {
    // Both contexts are initialised before anything can throw, so the handler can free them
    // however far the set-up got.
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
            // The key length is given in bits.
            if (int rc = mbedtls_cipher_setkey(ctx, key32.data(), 256, op)) Fail("AES key", rc);
            if (int rc = mbedtls_cipher_set_padding_mode(ctx, MBEDTLS_PADDING_PKCS7)) Fail("AES padding", rc);
        }
        std::copy(iv16.begin(), iv16.end(), impl_->iv.begin());
    } catch (...) {
        // The destructor does not run when a constructor throws, so everything is released here
        // before the exception goes on.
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

// Starts from the stored IV on each call, so results do not depend on earlier calls. The call
// changes the shared context even though the method is const, so one object must not encrypt on
// two threads at once.
Bytes Aes256Cbc::Encrypt(ByteView plain) const {
    // PKCS#7 padding adds 1 to 16 bytes: 5 bytes become 16, and 16 become 32.
    Bytes out(plain.size() + 16);
    size_t written = 0;
    if (int rc = mbedtls_cipher_crypt(&impl_->enc, impl_->iv.data(), impl_->iv.size(), plain.data(),
                                      plain.size(), out.data(), &written))
        Fail("AES encryption", rc);
    out.resize(written);
    return out;
}

std::optional<Bytes> Aes256Cbc::Decrypt(ByteView cipher) const {
    // Padding makes every ciphertext at least one whole block, so other sizes are refused before
    // the library sees them.
    if (cipher.empty() || cipher.size() % 16) return std::nullopt;
    Bytes out(cipher.size() + 16);
    size_t written = 0;
    int rc = mbedtls_cipher_crypt(&impl_->dec, impl_->iv.data(), impl_->iv.size(), cipher.data(),
                                  cipher.size(), out.data(), &written);
    // Bad padding is the usual sign of a different key or damaged data, so it is an ordinary
    // result for the caller, while other errors throw.
    if (rc == MBEDTLS_ERR_CIPHER_INVALID_PADDING || rc == MBEDTLS_ERR_CIPHER_FULL_BLOCK_EXPECTED)
        return std::nullopt;
    if (rc) Fail("AES decryption", rc);
    out.resize(written);
    return out;
}

// A plain memset on a buffer about to go out of use may be optimised away; the library's function
// is made to prevent that.
void Wipe(void* data, size_t size) {
    mbedtls_platform_zeroize(data, size);
}

}  // namespace platform::crypto

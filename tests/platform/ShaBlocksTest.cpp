// Our SHA-1 and SHA-256 (portable and with the x86 SHA instructions) against mbedTLS.
#include <gtest/gtest.h>
#include <mbedtls/md.h>
#include <mbedtls/pkcs5.h>
#include <mbedtls/sha1.h>
#include <mbedtls/sha256.h>

#include <random>
#include <string>

#include "platform/Crypto.h"
#include "platform/ShaBlocks.h"

namespace platform::crypto {
namespace {

// The generator comes in by reference, so successive buffers differ, while the fixed seeds in the
// tests make a failure repeatable.
Bytes RandomBytes(std::mt19937& rng, size_t n) {
    Bytes b(n);
    for (auto& x : b) x = static_cast<uint8_t>(rng());
    return b;
}

// The lengths around the padding edges and block ends, then a spread up to a few store files.
std::vector<size_t> Lengths() {
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 200; ++n) lengths.push_back(n);
    // 65536 + 55 is 1024 whole blocks and 55 bytes: the longest rest that still fits one final
    // block, since 55 + 1 marker byte + 8 length bytes = 64.
    for (size_t n : {255, 256, 257, 1000, 4095, 4096, 4097, 17192, 65536 + 55, 200000}) lengths.push_back(n);
    // The seed is fixed here, so the SHA-1 and the SHA-256 test go through the same lengths.
    std::mt19937 rng(7);
    for (int i = 0; i < 100; ++i) lengths.push_back(rng() % 40000);
    return lengths;
}

std::string MbedSha256(const Bytes& b) {
    std::array<uint8_t, 32> out{};
    // The last argument selects the variant: 0 is SHA-256, 1 would be SHA-224.
    EXPECT_EQ(mbedtls_sha256_ret(b.data(), b.size(), out.data(), 0), 0);
    return HexLower(out);
}

using Kernel = bool (*)(uint32_t*, const uint8_t*, size_t);

// A whole hash with one kernel: the same padding as any SHA-1/SHA-256, so block handling is checked
// on every length.
template <size_t N>
bool HashWith(Kernel kernel, const uint32_t (&init)[N], const Bytes& b, std::string& hex) {
    // Kernels update the state in place, so they work on a copy of the shared start values. N
    // follows from init: 5 words for SHA-1, 8 for SHA-256.
    uint32_t state[N];
    std::copy(init, init + N, state);
    size_t whole = b.size() / 64;
    // False means that the kernel did not run, and callers then skip the comparison. It is called
    // even for 0 whole blocks, so short messages learn this as well.
    if (!kernel(state, b.data(), whole)) return false;
    Bytes tail(b.begin() + static_cast<ptrdiff_t>(whole * 64), b.end());
    // A rest of 3 bytes gets the marker and 52 zeros to reach 56, then 8 length bytes: one block.
    // A rest of 60 no longer has room for the length, so the zeros run on to 120 and the tail
    // becomes two blocks.
    tail.push_back(0x80);
    while (tail.size() % 64 != 56) tail.push_back(0);
    // The padding holds the length in bits, not bytes, with the highest byte first.
    uint64_t bits = uint64_t(b.size()) * 8;
    for (int i = 7; i >= 0; --i) tail.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    // Continues from the state the whole blocks left behind. The result can be ignored, as the
    // first call has already shown that this kernel runs.
    kernel(state, tail.data(), tail.size() / 64);
    Bytes out;
    // Each word is written highest byte first by shifting, so the byte order of the machine does
    // not matter.
    for (uint32_t w : state)
        for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(w >> s));
    hex = HexLower(out);
    return true;
}

// The portable code returns nothing; this wrapper gives it the Kernel signature. It answers true,
// so this kernel is compared on each machine.
bool Portable256(uint32_t* s, const uint8_t* d, size_t n) {
    detail::Sha256BlocksPortable(s, d, n);
    return true;
}
bool Portable1(uint32_t* s, const uint8_t* d, size_t n) {
    detail::Sha1BlocksPortable(s, d, n);
    return true;
}

TEST(ShaBlocks, Sha256MatchesMbedtlsOnEveryKernelAndLength) {
    std::mt19937 rng(1);
    const std::pair<const char*, Kernel> kernels[] = {{"portable", Portable256},
                                                      {"bmi2", detail::Sha256BlocksBmi2},
                                                      {"hardware", detail::Sha256BlocksHardware}};
    // Only a note, not a failure: the comparisons go on with the kernels that do run.
    if (!detail::HasShaInstructions()) std::printf("no SHA instructions here: hardware kernel not run\n");
    for (size_t n : Lengths()) {
        Bytes b = RandomBytes(rng, n);
        const std::string want = MbedSha256(b);
        // The public function is checked apart from the kernels, since it does its own padding and
        // HashWith does not go through it.
        EXPECT_EQ(HexLower(Sha256(b)), want) << n;
        for (auto [name, kernel] : kernels) {
            std::string got;
            if (HashWith(kernel, detail::kSha256Init, b, got)) {
                EXPECT_EQ(got, want) << name << " " << n;
            }
        }
    }
}

TEST(ShaBlocks, Sha1MatchesMbedtlsOnEveryKernelAndLength) {
    std::mt19937 rng(2);
    const std::pair<const char*, Kernel> kernels[] = {
        {"portable", Portable1}, {"bmi2", detail::Sha1BlocksBmi2}, {"hardware", detail::Sha1BlocksHardware}};
    for (size_t n : Lengths()) {
        Bytes b = RandomBytes(rng, n);
        std::array<uint8_t, 20> ref{};
        ASSERT_EQ(mbedtls_sha1_ret(b.data(), b.size(), ref.data()), 0);
        for (auto [name, kernel] : kernels) {
            std::string got;
            if (HashWith(kernel, detail::kSha1Init, b, got)) {
                EXPECT_EQ(got, HexLower(ref)) << name << " " << n;
            }
        }
    }
}

TEST(ShaBlocks, Pbkdf2MatchesMbedtlsOnKeyAndSaltSizes) {
    std::mt19937 rng(3);
    const mbedtls_md_info_t* info = mbedtls_md_info_from_type(MBEDTLS_MD_SHA1);
    // Passwords shorter than, as long as and longer than a block (then hashed first); outputs cut
    // inside a digest and spanning several.
    const std::tuple<size_t, size_t, unsigned, size_t> cases[] = {
        {0, 0, 1, 20},   {0, 8, 2, 1},    {5, 8, 1000, 16},   {13, 8, 1000, 48}, {63, 55, 3, 41},
        {64, 56, 3, 40}, {65, 64, 3, 20}, {200, 120, 7, 100}, {1, 1, 0, 20},
    };
    // A SHA-1 digest has 20 bytes, so an output of 48 takes three of them, the last cut to 8
    // bytes. Both sides get the same random password and salt.
    for (auto [passSize, saltSize, rounds, length] : cases) {
        Bytes pass = RandomBytes(rng, passSize), salt = RandomBytes(rng, saltSize);
        Bytes want(length);
        mbedtls_md_context_t ctx;
        mbedtls_md_init(&ctx);
        // The final 1 makes mbedTLS set up the context for HMAC, which PBKDF2 is built on.
        ASSERT_EQ(mbedtls_md_setup(&ctx, info, 1), 0);
        ASSERT_EQ(mbedtls_pkcs5_pbkdf2_hmac(&ctx, pass.data(), pass.size(), salt.data(), salt.size(), rounds,
                                            static_cast<uint32_t>(length), want.data()),
                  0);
        mbedtls_md_free(&ctx);
        EXPECT_EQ(HexLower(Pbkdf2HmacSha1(pass, salt, rounds, length)), HexLower(want))
            << passSize << " " << saltSize << " " << rounds << " " << length;
    }
}

}  // namespace
}  // namespace platform::crypto

/*
 * Folds whole 64-byte message blocks into a SHA-1 or SHA-256 state. Sha256Blocks and Sha1Blocks
 * try three kernels in turn: the x86 SHA instructions, the round macros compiled for BMI2, and the
 * same macros compiled plainly. The first two answer false before touching the state when they
 * cannot run, so exactly one kernel consumes the data. The kernels take and leave the state as
 * ordinary host-order words, so a message may pass from one to another between calls. Padding is
 * not added here: callers pass complete blocks, and zero blocks leave the state as it was.
 */
#include "platform/ShaBlocks.h"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(__EMSCRIPTEN__)
// GCC or Clang is required because the x86 kernels use cpuid.h and per-function target attributes.
// Without this macro the BMI2 and hardware entry points just return false.
#define RUNEHOLD_SHA_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace platform::crypto::detail {

namespace shablocks {

// n must be 1 to 31: with 0 the other shift would be by 32, which is undefined for a 32-bit value.
inline uint32_t Rotr(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}
inline uint32_t Rotl(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}
// Assembling the word from bytes needs no alignment and works on either byte order: 61 62 63 80
// becomes 0x61626380. The casts come before the shifts so that a high first byte is not shifted
// into the sign bit of an int.
inline uint32_t LoadBe(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// One constant per round, in round order. The SHA-instruction kernel loads them four at a time,
// starting at index 4 * g for step g.
constexpr uint32_t kSha256K[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The message word of round i: read for the first sixteen, then from the last sixteen in place. The
// rotations nest (ror(ror(x, a - b) ^ x, b) is ror(x, a) ^ ror(x, b)) to save register copies.
#define RH_SHA256_W(i)                                                                              \
    ((i) < 16 ? (w[(i)&15] = LoadBe(p + 4 * (i)))                                                   \
              : (w[(i)&15] +=                                                                       \
                 (Rotr(Rotr(w[((i)-2) & 15], 2) ^ w[((i)-2) & 15], 17) ^ (w[((i)-2) & 15] >> 10)) + \
                 w[((i)-7) & 15] +                                                                  \
                 (Rotr(Rotr(w[((i)-15) & 15], 11) ^ w[((i)-15) & 15], 7) ^ (w[((i)-15) & 15] >> 3))))
// The names rotate instead of the values: d becomes the new e and h the new a. On entry bc must
// hold b ^ c. The nested rotations by 14, 5 and 6 amount to rotations by 25, 11 and 6. RH_SHA256_W
// writes w, so it has to be expanded exactly once per round and in round order.
#define RH_SHA256_R(a, b, c, d, e, f, g, h, i)                                                              \
    {                                                                                                       \
        uint32_t t1 =                                                                                       \
            h + Rotr(Rotr(Rotr(e, 14) ^ e, 5) ^ e, 6) + (g ^ (e & (f ^ g))) + kSha256K[i] + RH_SHA256_W(i); \
        /* majority of a, b, c: this round's a ^ b is the next round's b ^ c */                            \
        uint32_t ab = a ^ b;                                                                                \
        uint32_t t2 = Rotr(Rotr(Rotr(a, 9) ^ a, 11) ^ a, 2) + (b ^ (ab & bc));                              \
        bc = ab;                                                                                            \
        d += t1;                                                                                            \
        h = t1 + t2;                                                                                        \
    }
// Each line passes the names shifted by one place, and after eight rounds they are back where they
// began, so the macro can be repeated with i raised by 8.
#define RH_SHA256_R8(i)                          \
    RH_SHA256_R(a, b, c, d, e, f, g, h, (i) + 0) \
    RH_SHA256_R(h, a, b, c, d, e, f, g, (i) + 1) \
    RH_SHA256_R(g, h, a, b, c, d, e, f, (i) + 2) \
    RH_SHA256_R(f, g, h, a, b, c, d, e, (i) + 3) \
    RH_SHA256_R(e, f, g, h, a, b, c, d, (i) + 4) \
    RH_SHA256_R(d, e, f, g, h, a, b, c, (i) + 5) \
    RH_SHA256_R(c, d, e, f, g, h, a, b, (i) + 6) \
    RH_SHA256_R(b, c, d, e, f, g, h, a, (i) + 7)

// SHA-1: the word of round i, and one round with its mixing function f and constant k.
#define RH_SHA1_W(i)                              \
    ((i) < 16 ? (w[(i)&15] = LoadBe(p + 4 * (i))) \
              : (w[(i)&15] = Rotl(w[((i)-3) & 15] ^ w[((i)-8) & 15] ^ w[((i)-14) & 15] ^ w[(i)&15], 1)))
// e turns into the new a, and b is rotated in place to serve as the next round's c. No other value
// moves; the next round passes the names shifted instead.
#define RH_SHA1_R(f, k, a, b, c, d, e, i)                \
    {                                                    \
        e += Rotl(a, 5) + f(b, c, d) + k + RH_SHA1_W(i); \
        b = Rotl(b, 30);                                 \
    }
// Five rounds bring the five names back to their places, so four of these make one twenty-round
// phase.
#define RH_SHA1_R5(f, k, i)                 \
    RH_SHA1_R(f, k, a, b, c, d, e, (i) + 0) \
    RH_SHA1_R(f, k, e, a, b, c, d, (i) + 1) \
    RH_SHA1_R(f, k, d, e, a, b, c, (i) + 2) \
    RH_SHA1_R(f, k, c, d, e, a, b, (i) + 3) \
    RH_SHA1_R(f, k, b, c, d, e, a, (i) + 4)

// Takes the bits of c where b has a 1 and those of d where it has a 0: b = 0xF0, c = 0xAA, d =
// 0x55 gives 0xA5.
inline uint32_t Sha1Choose(uint32_t b, uint32_t c, uint32_t d) {
    return d ^ (b & (c ^ d));
}
inline uint32_t Sha1Parity(uint32_t b, uint32_t c, uint32_t d) {
    return b ^ c ^ d;
}
// A bit is set when at least two inputs have it: 1100, 1010 and 0110 give 1110.
inline uint32_t Sha1Majority(uint32_t b, uint32_t c, uint32_t d) {
    return (b & c) | (d & (b | c));
}

#ifdef RUNEHOLD_SHA_X86
// SSSE3 and SSE4.1 are required besides SHA itself, because the kernels also use the byte
// shuffles, blends and extracts of those sets.
bool DetectShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    // __cpuid_count does not check that the leaf exists, so the highest supported leaf is asked
    // for first.
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return ssse3 && sse41 && (b & (1u << 29));
}

// Allows these instructions in the marked functions alone. The rest still builds for the baseline
// processor, and the run-time check decides whether the marked ones are entered.
#define RH_SHA_TARGET __attribute__((target("sha,sse4.1,ssse3")))

// Four rounds per step; the message schedule four words at a time with SHA256MSG1/MSG2.
#define RH_SHA256_NI_STEP(g)                                                                                \
    {                                                                                                       \
        if ((g) >= 4)                                                                                       \
            m[(g)&3] =                                                                                      \
                _mm_sha256msg2_epu32(_mm_add_epi32(_mm_sha256msg1_epu32(m[(g)&3], m[((g) + 1) & 3]),        \
                                                   _mm_alignr_epi8(m[((g) + 3) & 3], m[((g) + 2) & 3], 4)), \
                                     m[((g) + 3) & 3]);                                                     \
        __m128i k =                                                                                         \
            _mm_add_epi32(m[(g)&3], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&kSha256K[4 * (g)]))); \
        cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);                                                        \
        abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));                               \
    }

// The round instruction wants the state split into ABEF and CDGH, so it is regrouped once on
// entry, kept that way across blocks and put back at the end. Call it only after
// HasShaInstructions() has said yes; another processor would stop on an illegal instruction.
RH_SHA_TARGET void Sha256Ni(uint32_t state[8], const uint8_t* data, size_t blocks) {
    // Reverses the bytes inside each 32-bit lane but keeps the lanes in order, so the first
    // message word stays in the lowest lane.
    const __m128i swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // From the lowest lane up this holds b, a, d, c, and the next register h, g, f, e. Joining
    // their halves gives f, e, b, a in abef and h, g, d, c in cdgh.
    __m128i dcba = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
    // Each step does two rounds into cdgh and two into abef. Two rounds turn the old abef into the
    // new cdgh, so the registers trade roles twice and end each step in their own places.
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefSaved = abef, cdghSaved = cdgh;
        // A window of the last sixteen words, four per register. From step 4 on, each step first
        // overwrites the oldest group: step 4 puts words 16 to 19 into m[0].
        __m128i m[4];
        for (int i = 0; i < 4; ++i)
            m[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), swap);
        // clang-format off
        RH_SHA256_NI_STEP(0) RH_SHA256_NI_STEP(1) RH_SHA256_NI_STEP(2) RH_SHA256_NI_STEP(3)
        RH_SHA256_NI_STEP(4) RH_SHA256_NI_STEP(5) RH_SHA256_NI_STEP(6) RH_SHA256_NI_STEP(7)
        RH_SHA256_NI_STEP(8) RH_SHA256_NI_STEP(9) RH_SHA256_NI_STEP(10) RH_SHA256_NI_STEP(11)
        RH_SHA256_NI_STEP(12) RH_SHA256_NI_STEP(13) RH_SHA256_NI_STEP(14) RH_SHA256_NI_STEP(15)
        // clang-format on
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }
    // Undoes the regrouping. From the lowest lane up feba is a, b, e, f and dchg is g, h, c, d, so
    // the blend yields a to d and the byte align e to h.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Four rounds per step; word group g + 4 is made once group g + 3 is known.
#define RH_SHA1_NI_STEP(g)                                                                               \
    {                                                                                                    \
        __m128i in = (g) == 0 ? _mm_add_epi32(e0, m[0]) : _mm_sha1nexte_epu32(before, m[(g)&3]);         \
        before = abcd;                                                                                   \
        abcd = _mm_sha1rnds4_epu32(abcd, in, (g) / 5);                                                   \
        if ((g) >= 3 && (g) <= 18)                                                                       \
            m[((g) + 1) & 3] = _mm_sha1msg2_epu32(                                                       \
                _mm_xor_si128(_mm_sha1msg1_epu32(m[((g) + 1) & 3], m[((g) + 2) & 3]), m[((g) + 3) & 3]), \
                m[(g)&3]);                                                                               \
    }

// Does the 80 rounds in twenty steps. After four rounds e is the rotated a from before them, so
// each step after the first derives e from the previous abcd, kept in before. The step number
// divided by 5 selects the mixing function and constant: steps 0 to 4 cover rounds 0 to 19.
RH_SHA_TARGET void Sha1Ni(uint32_t state[5], const uint8_t* data, size_t blocks) {
    // Reverses all sixteen bytes, which also puts the first word in the highest lane, as the SHA-1
    // instructions expect. The SHA-256 mask keeps the word order, so the two are not
    // interchangeable.
    const __m128i reverse = _mm_set_epi64x(0x0001020304050607ULL, 0x08090a0b0c0d0e0fULL);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    // e belongs in the top lane, beside the first word of the group. The other lanes must be zero,
    // since step 0 adds the whole register to m[0].
    __m128i e0 = _mm_set_epi32(static_cast<int>(state[4]), 0, 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        // At the end of the block sha1nexte adds eSaved to the final e in one instruction and
        // passes its zero lower lanes on to the next block.
        const __m128i abcdSaved = abcd, eSaved = e0;
        // Steps 3 to 18 each prepare the group for the step after them: step 3 replaces words 0 to
        // 3 in m[0] with words 16 to 19.
        __m128i m[4];
        for (int i = 0; i < 4; ++i)
            m[i] =
                _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), reverse);
        __m128i before = abcd;
        // clang-format off
        RH_SHA1_NI_STEP(0) RH_SHA1_NI_STEP(1) RH_SHA1_NI_STEP(2) RH_SHA1_NI_STEP(3) RH_SHA1_NI_STEP(4)
        RH_SHA1_NI_STEP(5) RH_SHA1_NI_STEP(6) RH_SHA1_NI_STEP(7) RH_SHA1_NI_STEP(8) RH_SHA1_NI_STEP(9)
        RH_SHA1_NI_STEP(10) RH_SHA1_NI_STEP(11) RH_SHA1_NI_STEP(12) RH_SHA1_NI_STEP(13) RH_SHA1_NI_STEP(14)
        RH_SHA1_NI_STEP(15) RH_SHA1_NI_STEP(16) RH_SHA1_NI_STEP(17) RH_SHA1_NI_STEP(18) RH_SHA1_NI_STEP(19)
        // clang-format on
        e0 = _mm_sha1nexte_epu32(before, eSaved);
        abcd = _mm_add_epi32(abcd, abcdSaved);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e0, 3));
}
#undef RH_SHA_TARGET
#endif

}  // namespace shablocks

using namespace shablocks;

namespace shablocks {
// Inlined into the plain kernel and into one built for BMI2 (its three-operand rotate saves copies).
#if defined(__GNUC__) || defined(__clang__)
__attribute__((always_inline))
#endif
inline void Sha256Rounds(uint32_t state[8], const uint8_t* p, size_t blocks) {
    // Sixteen slots serve all 64 rounds: round i overwrites slot i & 15, which holds word i - 16.
    // Round 16 thus adds onto word 0.
    uint32_t w[16];
    for (; blocks > 0; --blocks, p += 64) {
        // bc must start from this block's own b ^ c; after that each round hands on its a ^ b.
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4], f = state[5],
                 g = state[6], h = state[7], bc = b ^ c;
        // clang-format off
        RH_SHA256_R8(0) RH_SHA256_R8(8) RH_SHA256_R8(16) RH_SHA256_R8(24)
        RH_SHA256_R8(32) RH_SHA256_R8(40) RH_SHA256_R8(48) RH_SHA256_R8(56)
        // clang-format on
        state[0] += a, state[1] += b, state[2] += c, state[3] += d;
        state[4] += e, state[5] += f, state[6] += g, state[7] += h;
    }
}

#ifdef RUNEHOLD_SHA_X86
bool DetectBmi2() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid_max(0, nullptr) < 7) return false;
    __cpuid_count(7, 0, a, b, c, d);
    return b & (1u << 8);
}

// The rounds are forced inline here so that their body is compiled for this function's target.
__attribute__((target("bmi2"))) void Sha256Bmi2(uint32_t state[8], const uint8_t* p, size_t blocks) {
    Sha256Rounds(state, p, blocks);
}
#endif
}  // namespace shablocks

void Sha256BlocksPortable(uint32_t state[8], const uint8_t* p, size_t blocks) {
    Sha256Rounds(state, p, blocks);
}

bool Sha256BlocksBmi2(uint32_t state[8], const uint8_t* p, size_t blocks) {
#ifdef RUNEHOLD_SHA_X86
    // C++ runs a local static's initialiser once, even when several threads arrive together, so
    // cpuid is not asked for each call.
    static const bool has = DetectBmi2();
    if (!has) return false;
    Sha256Bmi2(state, p, blocks);
    return true;
#else
    (void)state, (void)p, (void)blocks;
    return false;
#endif
}

namespace shablocks {
#if defined(__GNUC__) || defined(__clang__)
// Forced inline for the same reason as Sha256Rounds: Sha1Bmi2 needs its own copy built for BMI2.
__attribute__((always_inline))
#endif
inline void Sha1Rounds(uint32_t state[5], const uint8_t* p, size_t blocks) {
    // The same window as for SHA-256, but the new word replaces the slot: the old word is one of
    // the four XORed inputs, and the result is rotated left by 1.
    uint32_t w[16];
    for (; blocks > 0; --blocks, p += 64) {
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
        // clang-format off
        RH_SHA1_R5(Sha1Choose, 0x5a827999u, 0) RH_SHA1_R5(Sha1Choose, 0x5a827999u, 5)
        RH_SHA1_R5(Sha1Choose, 0x5a827999u, 10) RH_SHA1_R5(Sha1Choose, 0x5a827999u, 15)
        RH_SHA1_R5(Sha1Parity, 0x6ed9eba1u, 20) RH_SHA1_R5(Sha1Parity, 0x6ed9eba1u, 25)
        RH_SHA1_R5(Sha1Parity, 0x6ed9eba1u, 30) RH_SHA1_R5(Sha1Parity, 0x6ed9eba1u, 35)
        RH_SHA1_R5(Sha1Majority, 0x8f1bbcdcu, 40) RH_SHA1_R5(Sha1Majority, 0x8f1bbcdcu, 45)
        RH_SHA1_R5(Sha1Majority, 0x8f1bbcdcu, 50) RH_SHA1_R5(Sha1Majority, 0x8f1bbcdcu, 55)
        RH_SHA1_R5(Sha1Parity, 0xca62c1d6u, 60) RH_SHA1_R5(Sha1Parity, 0xca62c1d6u, 65)
        RH_SHA1_R5(Sha1Parity, 0xca62c1d6u, 70) RH_SHA1_R5(Sha1Parity, 0xca62c1d6u, 75)
        // clang-format on
        state[0] += a, state[1] += b, state[2] += c, state[3] += d, state[4] += e;
    }
}

#ifdef RUNEHOLD_SHA_X86
__attribute__((target("bmi2"))) void Sha1Bmi2(uint32_t state[5], const uint8_t* p, size_t blocks) {
    Sha1Rounds(state, p, blocks);
}
#endif
}  // namespace shablocks

void Sha1BlocksPortable(uint32_t state[5], const uint8_t* p, size_t blocks) {
    Sha1Rounds(state, p, blocks);
}

// False means the state and data were not touched, so the caller can hand the same arguments to
// another kernel.
bool Sha1BlocksBmi2(uint32_t state[5], const uint8_t* p, size_t blocks) {
#ifdef RUNEHOLD_SHA_X86
    static const bool has = DetectBmi2();
    if (!has) return false;
    Sha1Bmi2(state, p, blocks);
    return true;
#else
    (void)state, (void)p, (void)blocks;
    return false;
#endif
}

#undef RH_SHA256_W
#undef RH_SHA256_R
#undef RH_SHA256_R8
#undef RH_SHA1_W
#undef RH_SHA1_R
#undef RH_SHA1_R5

bool HasShaInstructions() {
#ifdef RUNEHOLD_SHA_X86
    static const bool has = DetectShaInstructions();
    return has;
#else
    return false;
#endif
}

bool Sha256BlocksHardware(uint32_t state[8], const uint8_t* data, size_t blocks) {
#ifdef RUNEHOLD_SHA_X86
    if (!HasShaInstructions()) return false;
    Sha256Ni(state, data, blocks);
    return true;
#else
    (void)state, (void)data, (void)blocks;
    return false;
#endif
}

bool Sha1BlocksHardware(uint32_t state[5], const uint8_t* data, size_t blocks) {
#ifdef RUNEHOLD_SHA_X86
    if (!HasShaInstructions()) return false;
    Sha1Ni(state, data, blocks);
    return true;
#else
    (void)state, (void)data, (void)blocks;
    return false;
#endif
}

// The && stops at the first kernel that returns true. Folding the same blocks in twice would give
// a wrong digest.
void Sha256Blocks(uint32_t state[8], const uint8_t* data, size_t blocks) {
    if (!Sha256BlocksHardware(state, data, blocks) && !Sha256BlocksBmi2(state, data, blocks))
        Sha256BlocksPortable(state, data, blocks);
}

void Sha1Blocks(uint32_t state[5], const uint8_t* data, size_t blocks) {
    if (!Sha1BlocksHardware(state, data, blocks) && !Sha1BlocksBmi2(state, data, blocks))
        Sha1BlocksPortable(state, data, blocks);
}

}  // namespace platform::crypto::detail

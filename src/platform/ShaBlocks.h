#pragma once
// The SHA-1 and SHA-256 compression functions behind Crypto.h, on whole 64-byte blocks. Every save
// hashes the whole store file and every start derives the keys with thousands of HMAC-SHA1 rounds, so
// these are our own: a plain portable version everywhere, and the x86 SHA instructions where the
// processor reports them (chosen at run time). Only Crypto.cpp and the tests use this header.
#include <cstddef>
#include <cstdint>

namespace platform::crypto::detail {

inline constexpr uint32_t kSha256Init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
inline constexpr uint32_t kSha1Init[5] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0};

// Fold `blocks` 64-byte blocks into the state, with the fastest kernel this processor has.
void Sha256Blocks(uint32_t state[8], const uint8_t* data, size_t blocks);
void Sha1Blocks(uint32_t state[5], const uint8_t* data, size_t blocks);

// The kernels one by one, for the tests. The hardware ones return false (and leave the state alone)
// when this build or this processor has no SHA instructions.
void Sha256BlocksPortable(uint32_t state[8], const uint8_t* data, size_t blocks);
void Sha1BlocksPortable(uint32_t state[5], const uint8_t* data, size_t blocks);
// The portable rounds built for BMI2, where the processor has it.
bool Sha256BlocksBmi2(uint32_t state[8], const uint8_t* data, size_t blocks);
bool Sha1BlocksBmi2(uint32_t state[5], const uint8_t* data, size_t blocks);
bool Sha256BlocksHardware(uint32_t state[8], const uint8_t* data, size_t blocks);
bool Sha1BlocksHardware(uint32_t state[5], const uint8_t* data, size_t blocks);
bool HasShaInstructions();

}  // namespace platform::crypto::detail

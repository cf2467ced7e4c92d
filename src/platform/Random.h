#pragma once
#include <cstdint>

namespace platform {

// The game's one random source (PCG32), seeded, identical on every platform.
class Random {
  public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t NextU32();
    // Uniform real in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, max): the upper end is excluded; returns min when max <= min.
    int Range(int min, int max);
    // Uniform in [0, 1], both ends included.
    float Value();

  private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace platform

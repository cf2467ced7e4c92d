// Big-number texts and level values: the hot paths of every menu refresh and cost preview.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "core/Commons.h"

using runehold::BigInt;
using runehold::Commons;

namespace {

// Values spread over the magnitudes a run goes through, 1 to 1e300, log-uniform.
std::vector<BigInt> Spread(double maxExponent) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> exponent(0, maxExponent);
    std::vector<BigInt> values;
    for (int i = 0; i < 1024; ++i) values.emplace_back(std::pow(10.0, exponent(rng)));
    return values;
}

void ShortForm(benchmark::State& state, double maxExponent) {
    const std::vector<BigInt> values = Spread(maxExponent);
    size_t i = 0;
    for (auto _ : state) {
        std::string s = values[i++ & 1023].ToString();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK_CAPTURE(ShortForm, upTo1e9, 9.0);
BENCHMARK_CAPTURE(ShortForm, upTo1e30, 30.0);
BENCHMARK_CAPTURE(ShortForm, upTo1e300, 300.0);

// Round values (exact powers of ten and small integers) take the exact path of the short form.
void ShortFormRoundValues(benchmark::State& state) {
    std::vector<BigInt> values;
    for (int e = 0; e < 1024; ++e) values.emplace_back(std::pow(10.0, e % 300));
    size_t i = 0;
    for (auto _ : state) {
        std::string s = values[i++ & 1023].ToString();
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(ShortFormRoundValues);

// Only exact powers of ten, 1e3 to 1e308.
void ShortFormPowersOfTen(benchmark::State& state) {
    std::vector<BigInt> values;
    for (int e = 3; e <= 308; ++e) values.emplace_back(std::strtod(("1e" + std::to_string(e)).c_str(), nullptr));
    size_t i = 0;
    for (auto _ : state) {
        std::string s = values[i].ToString();
        benchmark::DoNotOptimize(s);
        if (++i == values.size()) i = 0;
    }
}
BENCHMARK(ShortFormPowersOfTen);

// The 10,000 values bench/shortform-js/compare.js times a JavaScript big-number library on: read from
// the file $RUNEHOLD_SHORTFORM_VALUES (one number a line) when set, else made the way that script
// makes them: splitmix64 from seed 1, u = top 53 bits / 2^53, value 10^(308 u).
std::vector<BigInt> SharedValues() {
    std::vector<BigInt> values;
    if (const char* path = std::getenv("RUNEHOLD_SHORTFORM_VALUES")) {
        std::ifstream in(path);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) values.emplace_back(std::strtod(line.c_str(), nullptr));
        if (values.empty()) std::fprintf(stderr, "no values in %s\n", path);
        return values;
    }
    uint64_t x = 1;
    for (int n = 0; n < 10000; ++n) {
        x += 0x9e3779b97f4a7c15ULL;
        uint64_t z = x;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        values.emplace_back(std::pow(10.0, 308.0 * static_cast<double>(z >> 11) * 0x1p-53));
    }
    return values;
}

// One pass over the shared values a round; the time per value is the round's time / 10,000.
void ShortFormSharedValues(benchmark::State& state) {
    const std::vector<BigInt> values = SharedValues();
    if (values.empty()) {
        state.SkipWithError("no values");
        return;
    }
    for (auto _ : state)
        for (const BigInt& v : values) {
            std::string s = v.ToString();
            benchmark::DoNotOptimize(s);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(state.iterations() * static_cast<int64_t>(values.size())),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["values"] = static_cast<double>(values.size());  // compare.js checks it read them all
}
BENCHMARK(ShortFormSharedValues)->Unit(benchmark::kMicrosecond);

void FullForm(benchmark::State& state) {
    const std::vector<BigInt> values = Spread(15.0);
    size_t i = 0;
    for (auto _ : state) {
        std::string s = values[i++ & 1023].ToString("N");
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(FullForm);

void LevelValue(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double rate = 0.0001;  // no saturation before level 100000 (a saturated value stops the loop)
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        BigInt v = Commons::ComputeLevelValue(level, 12.3, rate, 1);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(LevelValue)->Arg(10)->Arg(1000)->Arg(100000);

// Cost of the next 100 levels at level 100000: one ComputeLevelValue per level ...
void CostSumNaive(benchmark::State& state) {
    double rate = 0.0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        BigInt sum(0);
        for (int l = 100000; l < 100100; ++l) sum += Commons::ComputeLevelValue(l, 12.3, rate, 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CostSumNaive)->Unit(benchmark::kMicrosecond);

// ... against the walker, which reaches level 100000 once and then steps.
void CostSumWalker(benchmark::State& state) {
    double rate = 0.0001;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rate);
        BigInt sum = Commons::SumLevelValues(100000, 100100, 12.3, rate, 1);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CostSumWalker)->Unit(benchmark::kMicrosecond);

// ... and against a walker that is already at level 100000 (kept from the last level-up).
void CostSumWalkerKept(benchmark::State& state) {
    const Commons::LevelValueWalker kept(100000, 12.3, 0.0001, 1);
    for (auto _ : state) {
        Commons::LevelValueWalker w = kept;
        BigInt sum(0);
        for (int l = 0; l < 100; ++l, w.Next()) sum += w.value();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(CostSumWalkerKept);

}  // namespace

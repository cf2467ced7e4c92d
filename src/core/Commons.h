#pragma once
// The level-value formulas every levelled quantity is computed with, the version comparison of the
// start-up, the random hit position on a body, and the level cap. Saved levels, shown values and the
// balance all depend on the exact outputs, so the exponential forms are the repeated multiplication,
// bit for bit (never a power function).
#include <cstdint>
#include <string_view>

#include "core/BigInt.h"
#include "platform/Math.h"

namespace platform {
class Random;
struct Culture;
}  // namespace platform

namespace runehold {

class Commons {
  public:
    // The highest level any levelled object reaches.
    static constexpr int maxLevel = 9999999;

    // initValue grown by (1 + incRate) per level, rounded up below one billion (in single precision),
    // plus addValue. Every product is clamped like BigInt, so an overflow saturates.
    static BigInt ComputeLevelValue(int level, double initValue, double incRate, double addValue);
    // initValue * (1 + level * incRate), rounded up below one billion, plus addValue.
    static BigInt ComputeLowLevelValue(int level, double initValue, double incRate, double addValue);
    // initValue grown by (1 + incRate) per level in plain doubles (no clamp, no rounding), plus addValue.
    static double ComputeDoubleLevelValue(int level, double initValue, double incRate, double addValue);
    // addValue * floor(level / div) + level * initValue + 1 (the quotient in single precision, the rest
    // in wrapping 32-bit integers). A div of 0 gives no step bonus.
    static int ComputeIntLevelValue(int level, int initValue, int div, int addValue);
    // percent % of value, rounded down, at least 1.
    static int ComputeValue(int value, int percent);

    // (version1 - version2) in thousandths; negative when version1 is older. Version texts are stored
    // data, so they are read in the invariant format ("1.5"); a text that is no number compares equal.
    static int CompareVersion(std::string_view version1, std::string_view version2);
    // The same, reading the texts in `culture` (thousands separators allowed, as number input does).
    static int CompareVersion(std::string_view version1, std::string_view version2,
                              const platform::Culture& culture);

    // A random point on the front face of a box of `size` centred across pos.x: x within half the width
    // either side, z from pos up to the full height, depth unchanged. Uses the current engine's random
    // source.
    static platform::Vec3 ConvertRandomPosition(platform::Vec3 pos, platform::Vec3 size);
    static platform::Vec3 ConvertRandomPosition(platform::Vec3 pos, platform::Vec3 size,
                                                platform::Random& random);

    // The rounding step of the big-number forms: below one billion the value goes to single precision
    // (to nearest), takes the ceiling there and comes back; one billion and more stays as it is.
    static BigInt RoundUpBelowBillion(double v);

    // The unrounded exponential value: initValue (clamped) multiplied max(level, 0) times by
    // (1 + incRate), each product clamped. Stops early once the value cannot change any more.
    static double GrowLevelValue(int level, double initValue, double incRate);

    // Walks ComputeLevelValue over consecutive levels at one multiplication per level, with results
    // identical to calling it for each level:
    //
    //   Commons::LevelValueWalker w(from, init, rate, add);
    //   for (int l = from; l < to; ++l, w.Next()) sum += w.value();
    class LevelValueWalker {
      public:
        LevelValueWalker(int level, double initValue, double incRate, double addValue);

        int level() const { return level_; }
        // ComputeLevelValue(level(), initValue, incRate, addValue).
        BigInt value() const;
        // The unrounded value at level() (before the rounding step and the addend).
        double raw() const { return raw_; }

        // One level up.
        void Next();
        // To `level`: forward at one multiplication per level, backward by starting over.
        void Seek(int level);

      private:
        int level_;
        double init_;
        double factor_;
        double add_;
        double raw_;
    };

    // Sum of ComputeLevelValue over the levels [fromLevel, toLevel), in ascending order (0 when empty).
    static BigInt SumLevelValues(int fromLevel, int toLevel, double initValue, double incRate,
                                 double addValue);
};

}  // namespace runehold

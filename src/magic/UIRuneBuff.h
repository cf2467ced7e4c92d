#pragma once
#include <string>
#include <vector>

#include "magic/UIBuff.h"

namespace runehold {

// The buff of a rune: a base value rolled per rank (in tenths of a percent), growing per level,
// with transcendence bonuses past the maximum level, scaled by the rune colour's EnchantRuneBuff.
class UIRuneBuff : public UIBuff {
  public:
    // ---- template data
    int32_t initDecimalValue = 0;           // rolled base value, tenths of a percent
    std::vector<int32_t> minDecimalValues;  // roll range per rank (index rank - 1)
    std::vector<int32_t> maxDecimalValues;
    std::vector<int32_t> rankDecimalLevelUpValues;  // tenths added per level, per rank
    int32_t transBonus = 0;                         // percent per level above maxLevel
    int32_t fullTransBonus = 0;                     // percent once the level reaches 2 x maxLevel
    bool enableTranscendent = true;
    RuneColor runeColor = RuneColor::White;

    int runeMaxLevel() const { return maxLevel; }

    // Rolls the base value for rank `r` (uniform, both ends included) and takes colour `c`.
    void InitRandomValue(int r, RuneColor c);
    // Same with a given base value (loading a saved rune, the expected-rune preview).
    void SetInitialValue(int r, RuneColor c, int32_t initValue);
    int32_t GetInitialValue() const { return initDecimalValue; }

    double GetFinalBuffValue(int lvl, bool forcedUpdate) override;
    double GetFinalBuffValue() override;
    // The final value at the current level with `iValue` as base value; the cache is left alone.
    double ComputeBuffValue(int32_t iValue);

    // Where the base value lies in its rank's range, 0..1.
    double GetValueRate() const;
    // "C" below 0.3, "B" below 0.7, "A" below 0.95, else "S".
    std::string GetRuneGrade() const;
    int32_t GetMinDecimalValue() const;
    int32_t GetMaxDecimalValue() const;

  private:
    double BaseValue(int32_t iValue, int lvl) const;
    double Finish(double base) const;
    static int32_t At(const std::vector<int32_t>& v, int rank);
};

}  // namespace runehold

/*
 * Computes a rune's buff value in two stages. BaseValue turns the rolled tenths, the rank and the
 * level into percent, and this is what buffValue caches; Finish adds the enchant bonus and the cap
 * on each read, so a change of enchant buffs shows without clearing the cache.
 */
#include "magic/UIRuneBuff.h"

#include <algorithm>

#include "core/Managers.h"
#include "magic/BuffManager.h"
#include "platform/Engine.h"

namespace runehold {

// Ranks count from 1; a rank outside the list gives 0.
int32_t UIRuneBuff::At(const std::vector<int32_t>& v, int rank) {
    const int i = rank - 1;
    return (i >= 0 && i < static_cast<int>(v.size())) ? v[i] : 0;
}

void UIRuneBuff::InitRandomValue(int r, RuneColor c) {
    const int32_t lo = At(minDecimalValues, r), hi = At(maxDecimalValues, r);
    // The upper bound of Range is exclusive, hence hi + 1. An empty or reversed range gives lo
    // without a roll.
    SetInitialValue(r, c, hi > lo ? engine().random().Range(lo, hi + 1) : lo);
}

void UIRuneBuff::SetInitialValue(int r, RuneColor c, int32_t initValue) {
    runeColor = c;
    rank = r;
    initDecimalValue = initValue;
    // Drops the value cached for the former roll.
    buffValue = -1;
}

// With iValue 50, 5 tenths per level, maxLevel 10, transBonus 2 and fullTransBonus 10, level 12
// gives (50 + 50) / 10 + 4 = 14 and level 20 gives 10 + 20 + 10 = 40.
double UIRuneBuff::BaseValue(int32_t iValue, int lvl) const {
    // Without a maximum level there is no transcendence.
    if (maxLevel <= 0) return (iValue + static_cast<double>(lvl) * At(rankDecimalLevelUpValues, rank)) / 10.0;
    const int L = std::min(lvl, static_cast<int>(maxLevel));
    double trans = 0;
    if (lvl > maxLevel) {
        trans = static_cast<double>(transBonus) * (lvl - maxLevel);
        if (lvl >= 2 * maxLevel) trans += fullTransBonus;
    }
    return (iValue + static_cast<double>(L) * At(rankDecimalLevelUpValues, rank)) / 10.0 + trans;
}

double UIRuneBuff::Finish(double base) const {
    BuffManager* m = &Buffs();
    const double enchant = m->GetBuffValue(runeColor, BuffType::EnchantRuneBuff, 0);
    // A base of 14 with an enchant of 50 becomes 21.
    const double v = base * (1 + enchant / 100);
    const double cap = GetMaxValue(type);
    return (cap > 0 && v > cap) ? cap : v;
}

double UIRuneBuff::GetFinalBuffValue(int lvl, bool forcedUpdate) {
    if (buffValue < 0 || forcedUpdate) buffValue = BaseValue(initDecimalValue, lvl);
    return Finish(buffValue);
}

double UIRuneBuff::GetFinalBuffValue() {
    if (buffValue < 0) buffValue = BaseValue(initDecimalValue, level_);
    return Finish(buffValue);
}

double UIRuneBuff::ComputeBuffValue(int32_t iValue) {
    return Finish(BaseValue(iValue, level_));
}

double UIRuneBuff::GetValueRate() const {
    const int32_t lo = GetMinDecimalValue(), hi = GetMaxDecimalValue();
    if (hi == lo) return 1.0;  // a single possible value is the best one
    // In a range of 20 to 40 a roll of 35 gives 0.75, which is grade "A".
    return static_cast<double>(initDecimalValue - lo) / static_cast<double>(hi - lo);
}

std::string UIRuneBuff::GetRuneGrade() const {
    if (GetMaxDecimalValue() == GetMinDecimalValue()) return "S";
    const double rate = GetValueRate();
    if (rate < 0.3) return "C";
    if (rate < 0.7) return "B";
    if (rate < 0.95) return "A";
    return "S";
}

int32_t UIRuneBuff::GetMinDecimalValue() const {
    return At(minDecimalValues, rank);
}
int32_t UIRuneBuff::GetMaxDecimalValue() const {
    return At(maxDecimalValues, rank);
}

}  // namespace runehold

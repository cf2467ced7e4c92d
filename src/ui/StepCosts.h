#pragma once
// The gold a row's level-up steps (+1, +10, +100) cost, kept between refreshes: a menu opening
// shows every row again, and walking a hundred levels of the cost curve for a row whose unit did
// not change is most of what the opening costs.
#include <algorithm>
#include <array>
#include <span>

#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "core/Managers.h"
#include "magic/BuffManager.h"

namespace runehold::menu {

template <size_t N>
class StepCosts {
  public:
    // What `unit.GetTotalFinalCosts(level, steps, out)` gives; the rest of `out` is zero. Worked
    // out again whenever one of its inputs differs: the level, the cost curve, the cost discount.
    void Get(UIUnit& unit, int level, std::span<const int> steps, std::array<BigInt, N>& out) {
        const size_t count = std::min(steps.size(), N);
        const double discount = Buffs().GetBuffValue(&unit, BuffType::UpgradeCostDown, 0);
        const bool same = valid_ && level_ == level && count_ == count && initCost_ == unit.initCost &&
                          rate_ == unit.costIncreaseRate && addCost_ == unit.addCost && discount_ == discount &&
                          std::equal(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(count), steps_.begin());
        if (!same) {
            costs_.fill(BigInt(0));
            unit.GetTotalFinalCosts(level, steps.first(count), std::span<BigInt>(costs_.data(), count));
            valid_ = true;
            level_ = level;
            count_ = count;
            std::copy_n(steps.begin(), count, steps_.begin());
            initCost_ = unit.initCost;
            rate_ = unit.costIncreaseRate;
            addCost_ = unit.addCost;
            discount_ = discount;
        }
        out = costs_;
    }

  private:
    bool valid_ = false;
    int level_ = 0;
    size_t count_ = 0;
    std::array<int, N> steps_{};
    double initCost_ = 0, rate_ = 0, addCost_ = 0, discount_ = 0;
    std::array<BigInt, N> costs_{};
};

}  // namespace runehold::menu

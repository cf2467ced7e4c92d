#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "economy/UIItem.h"
#include "magic/BuffType.h"
#include "magic/UIRuneBuff.h"
#include "platform/Ref.h"
#include "runes/RuneRank.h"

namespace runehold {

class UIRuneSlot;

// The rank's name ("Triangle" .. "Brilliant"), empty for a number outside the ranks.
std::string_view RuneRankName(RuneRank rank);
bool IsRuneRank(int32_t value);
bool IsRuneColor(int32_t value);

// An inventory item carrying exactly one rune buff. In the inventory it does nothing; equipped in a
// unit's slot its buff counts in the buff sums. Its level is its buff's level.
class UIRune : public UIItem {
  public:
    UIRune() {
        itemCount = 1;
        showCount = true;
    }

    // ---- template data
    int32_t levelIncreaseCost = 10;  // per progression step
    int32_t rankIncreaseCost = 200;  // added per completed rank
    static constexpr double rewardRate = 0.5;  // share of the spent cost extraction returns

    // ---- state
    int32_t runeId = -1;  // -1 while not in the inventory
    RuneRank rank = RuneRank::Triangle;
    RuneColor color = RuneColor::White;
    platform::Ref<UIRuneBuff> buff;   // a child of the rune
    platform::Ref<UIRuneSlot> slot;   // the unit slot holding it; none in the inventory
    bool isNew = false;

    // A new rune of rank `r` and colour `c` (White: a random colour) with a freshly rolled buff of
    // that colour, level 1, not yet in the inventory. Null without a rune template.
    static UIRune* Create(RuneRank r, RuneColor c);
    // The same with the buff of the colour's list of type and target (the colour's first one when
    // none matches), base value `decimalBuffValue` and level `lvl`: a stored rune.
    static UIRune* Create(RuneRank r, RuneColor c, BuffType bType, BuffTarget bTarget, int32_t decimalBuffValue,
                          int lvl);

    int rankNumber() const { return static_cast<int>(rank); }
    int level() const;
    int maxLevel() const;
    // Level + maxLevel x (rank - 1): where the rune stands on its whole way up.
    int rankLevel() const { return level() + maxLevel() * (rankNumber() - 1); }
    bool isEquipped() const;

    // ---- costs, in green gems
    // The step at progression index k for a buff of `maxLevel`.
    static int64_t UpgradeCostAt(int k, int maxLevel, int32_t levelCost, int32_t rankCost);
    int64_t GetUpgradeCost(int k) const { return UpgradeCostAt(k, maxLevel(), levelIncreaseCost, rankIncreaseCost); }
    // The next level-up (or promotion, transcendence) after the colour's UpgradeCostDown.
    int64_t GetFinalUpgradeCost(int lvl) const;
    int64_t GetFinalUpgradeCost() const { return GetFinalUpgradeCost(level()); }
    // Everything a rune of this rank and level has cost, without cost buffs.
    int64_t GetTotalCost() const;
    // What extraction pays: half the total cost, raised by GreenGem RewardUp.
    int64_t GetFinalExtractReward() const;

    bool enableLevelUp() const { return level() < maxLevel(); }
    bool enablePromote() const { return !enableLevelUp() && rank != RuneRank::Brilliant; }
    bool enableTranscendent() const;

    // One level up; past the maximum of a Brilliant rune it counts as a transcendence.
    void LevelUp();
    // A new rune of the next rank in the inventory (this colour when the material shares it, else a
    // random one); this rune is removed. Removing the material is the caller's part.
    UIRune* Promote(const UIRune* materialRune);

    // ---- item
    std::string ItemName() const override;
    // Into the inventory, new; a full inventory destroys the rune and answers false.
    bool Get() override;
    bool Use() override;
    // Out of the inventory and any slot, then destroyed.
    void Remove() override;
    void Hide() override;
};

}  // namespace runehold

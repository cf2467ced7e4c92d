#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "magic/BuffType.h"
#include "platform/Ref.h"
#include "runes/RuneManagerBase.h"

namespace runehold {

class UIRune;
class UIRuneBuff;

// The rune inventory in its fixed order, the buffs new runes are made with, and the day's unequips.
class RuneManager : public RuneManagerBase {
  public:
    static constexpr int maxRuneCount = 500;
    static constexpr int defaultUnequipCost = 5;  // blue gems per unequip already made today
    // The named date of the unequip counter.
    static constexpr const char* kUnequipTime = "RuneUnequipTime";

    // The game manager's rune manager when it is one of these.
    static RuneManager* instance();

    // ---- template data: names of UIRuneBuff templates a rune of each colour can carry
    std::vector<std::string> redRuneBuffs, blueRuneBuffs, purpleRuneBuffs, greenRuneBuffs, yellowRuneBuffs;
    std::string equipBuff;  // the buff that previews a slot's equip bonus
    std::string prefExpectedRune;  // the template of reward previews (UIExpectedRune)
    // Pictures: the slot border by RuneColor, and the rune icons of each rank by icon index.
    std::vector<std::string> runeSlotImages;
    std::vector<std::string> triangleRuneSprites, squareRuneSprites, intactRuneSprites, shinyRuneSprites,
        brilliantRuneSprites, transcendentRuneSprites;

    // ---- state
    std::vector<platform::Ref<UIRune>> runeList;  // the inventory, sorted
    int unequipCount = 0;
    int dataFullCount = 0;  // the largest inventory size reached; saves clear positions up to it

    // Loads the stored inventory once (the save's guard keeps it from loading twice).
    void OnStart() override;

    int runeCount() const { return static_cast<int>(runeList.size()); }
    UIRune* GetRune(int idx) const;
    bool Contains(const UIRune* rune) const;
    // False when the inventory is full; true also when the rune is in it already.
    bool AddRune(UIRune* rune);
    void RemoveRune(UIRune* rune);
    // Forgets every rune (the objects stay).
    void RemoveAll();
    // Sorts again after levels or values changed.
    void ReorderRunes();
    // Where `rune` goes: before the first rune that should come after it.
    int GetInsertIndex(const UIRune* rune) const;

    // Uniform among Red .. Yellow.
    RuneColor GetRandomRuneColor();
    const std::vector<std::string>& BuffList(RuneColor color) const;
    // A rolled buff from the colour's list (always the third for Yellow); none for White.
    void SetRandomRuneBuff(UIRune* rune);
    // The colour's buff of that type and target (else its first), with the given base value.
    void SetRuneBuff(UIRune* rune, BuffType bType, BuffTarget bTarget, int32_t decimalBuffValue);

    // The equip-bonus preview for `rune`: freshly rolled for its rank and colour at its level (a new
    // roll each call). Null without the template.
    UIRuneBuff* GetEquipBuff(const UIRune* rune);

    // The rune's icon: the rank's pictures (a Brilliant past its maximum level the transcended ones)
    // at the index of its buff.
    std::string GetRuneImage(const UIRune* rune) const;
    // Which icon of a rank's pictures a buff of that type and target shows.
    static int RuneIconIndex(BuffType type, BuffTarget target);
    std::string GetRuneSlotImage(RuneColor color) const;

    // ---- the day's unequips
    void AddUnequipCount();
    void InitUnequipCount(int cnt);
    int GetUnequipCount();
    int GetUnequipCost() { return GetUnequipCount() * defaultUnequipCost; }

    // ---- what the rest of the game asks of runes
    void GetFirstRune() override;
    UIItem* CreateRune(RuneRank rank) override;
    double GetRuneTotalCost(RuneRank rank) override;
    UIItem* CreateExpectedRune(RuneRank rank, int count) override;

  private:
    platform::Ref<UIRuneBuff> equipPreview_;
    UIRuneBuff* MakeBuff(UIRune* rune, const std::string& templateName);
};

}  // namespace runehold

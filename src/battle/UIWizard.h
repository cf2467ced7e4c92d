#pragma once
#include <array>
#include <string>
#include <vector>

#include "battle/UIUnit.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UISkill;
class UIAbility;
class UIBuff;

// The player's hero on the tower. Its attack is the player's tap: each tap attack fires the magics in
// its slots, each after its own number of taps. Also keeps the ability points (one per ten levels,
// kept over rebirths), the skins with their buffs and automatic taps, and when rebirth is open.
class UIWizard : public UIUnit {
  public:
    static constexpr int skinCost = 500;      // blue gems
    static constexpr double dotRate = 10;     // percent chance that a magic hit leaves damage over time
    static constexpr int magicSlotCount = 4;  // slot 3 is the temporary bonus slot

    UIWizard();
    ~UIWizard() override;

    // The battle map's wizard; null when there is none.
    static UIWizard* instance();

    // The player's level-up: `count` levels for gold ("WizardLevelUp"), counted as "UpgradeWizard".
    ActionResult BuyLevels(int count) { return BuyUnitLevels(count, "WizardLevelUp", "UpgradeWizard"); }

    // ---- template data
    std::vector<std::string> skillSounds;   // two attack sounds per skin (2k, 2k+1 for skin k)
    std::vector<std::string> effectSounds;  // four hit sounds of the magics
    std::vector<platform::Ref<UIAbility>> abilityBuffs;
    std::vector<platform::Ref<UIBuff>> skinBuffs;  // 0..6 one per skin; 7..9 the second of skins 4..6
    std::vector<int32_t> slotTabCounts;            // a magic's type number is the index of its tap count
    int32_t skinCount = 7;

    // ---- run time (saved: skinNo, savedAbilityPoint, ability levels, enableSkin, the slots)
    int32_t savedAbilityPoint = 0;  // carried over from earlier rebirths
    int32_t usedAbilityPoint = 0;   // sum of the ability levels
    std::vector<bool> enableSkin = {true, false, false, false, false, false, false};
    std::array<platform::Ref<UISkill>, magicSlotCount> attackSkills;
    int32_t skillAddCount = 0;   // every how many tap ticks one extra tap comes (0 = never)
    int32_t currTouchCount = 0;  // taps of the current attack

    // ---- skins
    int skinNo() const { return skinNo_; }
    void SetSkinNo(int value);
    bool ChangeSkin(int sNo);
    bool IsEnableSkin(int sNo) const;
    void SetEnableSkin(int sNo, bool enable);
    bool HasEnablePurchaseSkin();

    // ---- taps and magic
    // Taps for the attack of tick `tIdx` (0..7); an owned auto-tap skin adds one on its ticks.
    int SetTouchCount(int tIdx, int tCnt);
    platform::Sequence PlaySkill(platform::Ref<UISkill> skill, bool isBonus);
    int GetMagicCount() const { return magicSlotCount; }
    UISkill* GetMagic(int idx) const;
    // Resets the magic's tap counter and puts it into the slot (null empties it).
    void SetMagic(UISkill* skill, int idx);
    bool GetMagicIsEnable(int idx) const;
    std::string GetMagicOpenDesc(int idx) const;
    bool hasEmptyMagicSlot() const;
    // The player's choice of `magic` for slot `idx` (0..2): a learned magic of that slot's type into an
    // open slot, replacing what is there; Refused otherwise.
    ActionResult EquipMagic(UISkill* magic, int idx);

    // ---- ability points
    int totalAbilityPoint() const { return savedAbilityPoint + level() / 10; }
    int remainAbilityPoint() const { return totalAbilityPoint() - usedAbilityPoint; }
    bool AddAbilityPoint(int idx, int point);
    void ResetAbilityPoint(int savedPoint);

    bool enableRebirth() const;
    std::string effectSound() const;
    std::string unitAttackSound() const override;

    // ---- unit overrides
    UnitKind unitKind() const override { return UnitKind::Wizard; }
    double skillDoTRate() const override { return dotRate; }
    void PlaySkillHitSound() override;
    void SetLevel(int value) override;
    void Init(bool isFirst, bool setVisible) override;
    // The battle map's own wizard waits for the battle set-up instead of starting itself.
    void OnStart() override;
    void ChangeAnimation(UnitState uState) override;

    platform::Sequence Attack() override;
    platform::Sequence Die() override;

  private:
    void RecountUsedAbilityPoint();
    void RefreshBuffedUnits();
    int skinNo_ = -1;
};

}  // namespace runehold

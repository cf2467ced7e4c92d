#pragma once
#include <string>
#include <vector>

#include "battle/ApprenticeType.h"
#include "battle/UIUnit.h"
#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {
class SkeletonLook;
}

namespace runehold {

class UIBuff;

// One of the wizard's assistants beside the tower: hired with gold once the tower is high enough,
// then levelled. It fights with the common unit behaviour, unlocks permanent buffs at level
// thresholds, has a second skin bought with blue gems, and falls and stands up with the tower.
// A permanent map object: while not hired it is only hidden, so the roster keeps it.
class UIApprentice : public UIUnit {
  public:
    static constexpr int skinCost = 500;  // blue gems for the second skin
    static constexpr int maxLevel = 9999999;

    UIApprentice();
    ~UIApprentice() override;

    // Entry `idx` of the battle map's roster, or null.
    static UIApprentice* Get(int idx);

    // ---- template data
    int32_t apprIndex = 0;  // position in the roster; key of its saved data
    ApprenticeType apprType = ApprenticeType::None;
    int32_t unlockLevel = 0;                          // tower level before any level can be had
    std::vector<int32_t> buffLevels;                  // ascending; levelUpBuffs[i] unlocks at buffLevels[i]
    std::vector<platform::Ref<UIBuff>> levelUpBuffs;  // as long as buffLevels
    std::vector<std::string> skinImage;               // portrait per skin
    int32_t skinCount = 2;
    platform::Ref<UIBuff> skinBuff;              // in force once the second skin is owned
    platform::Ref<platform::SkeletonLook> look;  // the skeletal look; else the first one among the children

    // ---- hiring and levels
    bool isPurchased() const { return level() > 0; }
    // Refused while the tower is below unlockLevel for a positive level; hiring and dismissing show
    // or hide the apprentice.
    void SetLevel(int value) override;
    void SetLevelUpBuffs(int lvl);
    int nextBuffLevel() const;        // first threshold above the level, else 0
    UIBuff* nextLevelUpBuff() const;  // the buff of that threshold, else null
    bool isUpgradable();              // initialised, tower high enough, and the next level affordable
    int towerLevel() const;           // the battle map's tower, 0 without one

    // What buying `count` levels did (hiring at level 0): Done, NotEnoughGold, NeedTowerLevel or Refused.
    using BuyResult = ActionResult;
    // Pays GetTotalFinalCost(level, level + count) through the wallet ("ApprLevelUp") and adds the
    // levels; gold is checked before the tower gate. Counts "UpgradeApprentice".
    BuyResult BuyLevels(int count);

    // ---- values and descriptions
    // Damage per second at `lvl` as the menus show it.
    BigInt GetDPS(int lvl);
    std::string descValue1() override;  // DPS at the level, short form
    std::string descValue2() override;  // the attack skill's target priority, localised
    std::string descValue3() override;  // the kind, localised

    // ---- skins
    int skinNo() const { return skinNo_; }
    // Stored only when different and the look could change to it.
    void SetSkinNo(int value);
    bool enableSkin() const { return enableSkin_; }
    // Only the first true counts: it activates the skin buff. False changes nothing.
    void SetEnableSkin(bool value);
    // Dresses the look in "normal" (0) or "lev" (any other number) and resets it to the setup pose;
    // false for a number of skinCount or more, or when the look has no such skin.
    bool ChangeSkin(int sNo);
    std::string GetUnitImage() const override;
    platform::SkeletonLook* skeletonLook();

    // ---- unit overrides
    UnitKind unitKind() const override { return UnitKind::Apprentice; }
    void Init(bool isFirst, bool setVisible) override;
    // The map's own roster waits for the battle set-up, which loads it after the buff reset.
    void OnStart() override;
    // Falls only with the tower; stands up a second later.
    platform::Sequence Die() override;

  private:
    int skinNo_ = -1;
    bool enableSkin_ = false;
};

}  // namespace runehold

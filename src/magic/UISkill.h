#pragma once
#include <string>
#include <vector>

#include "battle/UIMapObject.h"
#include "battle/UnitEnums.h"
#include "core/ActionResult.h"
#include "core/BigInt.h"
#include "magic/SkillRank.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UIUnit;
class UIBuff;

// Carries one attack or magic from its owner to its target. Each magic and each unit's attack exists
// once as a template object (holds level and data, never acts); every use is a copy placed on the
// map (ObjectManager::DuplicateSkill) that runs SkillPlayer, deals its hits and removes itself.
// The skill kinds subclass this and replace PlaceSkill / SkillPlayer (heal also GetFinalValue).
class UISkill : public UIMapObject {
  public:
    UISkill();
    ~UISkill() override;

    // ---- template data
    int32_t index = 0;  // magic number: name key "MagicName<index>", save keys
    std::string skillIcon;
    SkillRank rank = SkillRank::Undefined;
    TargetPriority priority = TargetPriority::Near;
    int32_t attackCount = 1;  // hits per use; one hit deals 1/attackCount
    float attackInterval = 0.1f;
    Team team = Team::Ally;
    Team targetTeam = Team::Enemy;
    int32_t maxSkillCount = 1;  // wizard attacks per cast
    std::string playSound, effectSound;
    double initValue = 0, valueIncreaseRate = 0, addValue = 0;  // addValue: also the extra slot's bonus
    double initCost = 0, costIncreaseRate = 0, addCost = 0;
    int32_t initScroll = 0, scrollIncreaseRate = 0, addScrollCost = 0;  // step 0: no step bonus
    std::vector<int32_t> buffLevels;                  // level from which each levelUpBuffs entry applies
    std::vector<platform::Ref<UIBuff>> levelUpBuffs;  // passive buffs unlocked by level
    std::vector<platform::Ref<UIBuff>> skillBuffs;    // in force while this object exists

    // ---- run time
    platform::Vec3 targetMapPosition;
    int32_t currSkillCount = 0;
    BigInt skillValue = BigInt(-1.0);  // cache: percent of the owner's damage
    BigInt levelUpCost = BigInt(-1.0);
    int32_t scrollCost = -1;
    BigInt ownerDamage;
    bool isEnchant = false;
    bool isNew = true;
    platform::SequenceHandle skillPlayer;
    std::string lastSound;  // last sound the skill asked for
    int32_t animState = 0;  // the animator's "State" integer (1 = the end phase's look)

    // ---- owner and target
    UIUnit* owner() const;
    // Also takes the owner's damage (at its level, no target) and critical rate.
    void SetOwner(UIUnit* unit);
    UIUnit* target() const;
    // Also picks a random aim point inside the target's box.
    void SetTargetUnit(UIUnit* unit);

    // ---- levels and values
    void SetLevel(int value) override;
    virtual BigInt GetFinalValue(int lvl, bool forcedUpdate = false);
    BigInt GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate = false) override;
    BigInt GetFinalCost(int lvl, bool forcedUpdate = false) override;  // red gems
    int32_t GetScrollCost(int lvl, bool forcedUpdate = false);
    BigInt GetFinalHealthPoint(int lvl, bool forcedUpdate = false) override;  // always 0
    double GetFinalCriticalRate() override;
    double GetFinalCriticalAttackRate() override;
    void SetLevelUpBuffs(int lvl);

    int32_t hasScroll() const { return hasScroll_; }
    // A first scroll teaches an unlearned magic (level 1, shown as new).
    void SetHasScroll(int32_t value);
    bool isUpgradable();
    // The player's level-up of a learned magic: the next level for GetScrollCost scrolls and
    // GetFinalCost red gems ("MagicLevelUp").
    ActionResult BuyLevel();
    bool isEquipped();
    int32_t magicTypeNo();
    std::string skillName() const;

    std::string descValue1() override;
    std::string descValue2() override;
    std::string descValue3() override;

    // ---- life
    void Init(bool isFirst, bool setVisible) override;
    // A copy beginning on the map: map-object start, Init(false, true), then SkillPlayer.
    void OnStart() override;
    bool SetTarget() override;
    // The common rule (IsTargetFor) with this skill's targetTeam; final, as the searches rely on it.
    bool IsTargettable(UIMapObject* other) final;
    void RemoveObject() override;

    bool AddSkillCount(int count);
    void ResetSkillCount() { currSkillCount = 0; }
    void Enchant();
    // Sets the animator's "State" integer.
    void SetAnimState(int value) { animState = value; }

    // The skill's timed sequence; kinds replace it.
    virtual platform::Sequence SkillPlayer();

    // Every field, of this class and of its kind, as `fresh` (a copy that never joined the map) has
    // it: a finished cast copy used again. False, changing nothing, for a kind this does not know or
    // when the two are of different kinds.
    bool ResetLike(const UISkill& fresh);

  protected:
    // Runs at the start of a copy, before Init and SkillPlayer: kinds place themselves here.
    virtual void PlaceSkill() {}
    // Loads the saved level, scroll count and new flag (the save schema fills this in).
    virtual void LoadSavedState() {}
    // Plays a named sound through the sound manager (the last one is kept in lastSound).
    virtual void PlaySkillSound(const std::string& soundName);

    platform::Ref<UIUnit> owner_;
    platform::Ref<UIUnit> target_;
    int32_t hasScroll_ = 0;
};

}  // namespace runehold

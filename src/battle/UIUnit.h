#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "battle/UIMapObject.h"
#include "battle/UnitEnums.h"
#include "core/ActionResult.h"
#include "core/BigInt.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

class UISkill;
class UIBigGaugeBar;
class UIDoTBuff;
class UIRune;
class UIRuneSlot;

// Base of everything that fights: monsters, bosses, the portal, creatures, the tower, the wizard and
// the apprentices. Adds health and mana, level values, teams, the eight-state machine (one timed
// sequence per state, restarted on each change), target search, the attack cycle and damage intake.
class UIUnit : public UIMapObject {
  public:
    UIUnit();
    ~UIUnit() override;

    // ---- template data
    std::string unitImage;                   // portrait sprite for menus
    platform::Ref<platform::Node> unitView;  // rotated / re-skinned part; "UnitView" child when unset
    platform::Ref<UIBigGaugeBar> healthBar;
    platform::Ref<UIBigGaugeBar> manaBar;
    float minAttackMotionSpeed = 1;  // lowest attack motion playback rate (motions per second)
    float attackSpeed = 1;           // base attacks per second
    float attackRate = 1;            // last buff factor of the attack speed
    float attackAnimLen = 1;         // attacks per second -> animation playback speed
    float attackDelay = 0.1f;        // first hit, as a fraction of one motion
    int32_t attackCount = 1;         // hits per attack
    float attackFinalDelay = 1;      // last hit, as a fraction of one motion
    float attackRange = 1000;
    bool isSelfDestruct = false;
    float moveRate = 1;                  // lowered by slowing buffs
    platform::Ref<UISkill> attackSkill;  // skill template fired on each hit; none = direct hit
    platform::Vec3 skillPosition;        // launch offset from the map position
    float moveSpeed = 50;                // map units per second
    float moveMotionRate = 0.02f;
    Team team = Team::Ally;
    Team targetTeam = Team::Enemy;
    double initDamage = 0, damageIncreaseRate = 0, addDamage = 0;
    double initHealth = 0, healthIncreaseRate = 0, addHealth = 0;
    double initCost = 0, costIncreaseRate = 0, addCost = 0;
    std::string modifiedName;  // given by the player
    std::string defaultName;   // name key; also the stem of the unit's sound names
    std::vector<platform::Ref<UIRuneSlot>> runeSlots;

    // ---- run time
    platform::Ref<UIUnit> target;
    std::vector<platform::Ref<UIMapObject>> targetterList;
    platform::SequenceHandle currMotion;
    BigInt attackDamage = BigInt(-1.0);  // cache: damage of one attack at the level
    BigInt healthPoint = BigInt(-1.0);   // cache: health at the level, before buffs
    BigInt levelUpCost = BigInt(-1.0);   // cache: cost of the next level, before buffs
    // What the animation controller was last told ("UnitState" parameter, playback speed, the state
    // restarted on layer 0 and from which normalised time); kept only while the unit has `anim`.
    int animUnitState = -1;
    float animSpeed = 1;
    std::string animPlayedState;
    float animPlayedTime = 0;
    std::string lastSound;  // last sound the unit asked for

    // ---- state
    UnitState state() const { return state_; }
    // Stores the state and switches the animation without starting a sequence (revives a dead unit).
    void SetState(UnitState s);
    // Stops the running state sequence and starts the one of `uState`; refused once Dead or Destroy.
    void ChangeState(UnitState uState);
    virtual void ChangeAnimation(UnitState uState);

    // ---- map object overrides
    void SetLevel(int value) override;
    // Binds the template's rune slots to this unit.
    void OnCreated() override;
    void Init(bool isFirst, bool setVisible) override;
    void SetRotation(platform::Vec3 direction) override;
    bool SetTarget() override;
    // The common rule (IsTargetFor) with this unit's targetTeam; final, as the searches rely on it.
    bool IsTargettable(UIMapObject* other) final;
    BigInt GetFinalHealthPoint(int lvl, bool forcedUpdate = false) override;
    BigInt GetFinalAttackDamage(UIUnit* target, int lvl, bool forcedUpdate = false) override;
    BigInt GetFinalCost(int lvl, bool forcedUpdate = false) override;
    BigInt GetTotalFinalCost(int startLvl, int finalLvl) override;
    // The costs of the next counts[i] levels above `startLvl` (counts ascending) in one walk of the
    // levels: out[i] is what GetTotalFinalCost(startLvl, startLvl + counts[i]) gives, bit for bit.
    void GetTotalFinalCosts(int startLvl, std::span<const int> counts, std::span<BigInt> out);
    double GetFinalCriticalRate() override;
    double GetFinalCriticalAttackRate() override;

    // ---- targeting
    void Targetted(UIMapObject* targetter);
    void Untargetted(UIMapObject* targetter);
    bool IsAttackable(UIUnit* other, float addRange);
    // Attacks per second with attack-speed buffs; stores the factor in attackRate.
    float GetCurrentAttackSpeed();

    // ---- damage
    // `attacker` may be null, a unit or a skill. Returns the remaining health.
    virtual BigInt SetDamage(BigInt damage, UIMapObject* attacker);
    BigInt SetDoTDamage(BigInt damage, UIDoTBuff* dot);

    // ---- health and mana
    virtual BigInt maxHealthPoint() const { return maxHealthPoint_; }
    virtual void SetMaxHealthPoint(BigInt v);
    virtual BigInt currHealthPoint() const { return currHealthPoint_; }
    // Clamps to the maximum, updates the bar, and a value <= 0 changes to Dead.
    virtual void SetCurrHealthPoint(BigInt v);
    BigInt maxManaPoint() const { return maxManaPoint_; }
    void SetMaxManaPoint(BigInt v);
    BigInt currManaPoint() const { return currManaPoint_; }
    void SetCurrManaPoint(BigInt v);  // not clamped
    virtual BigInt GetFinalManaPoint(int lvl, bool forcedUpdate = false);

    // ---- names and sounds
    virtual std::string unitName() const;
    virtual void SetUnitName(std::string name) { modifiedName = std::move(name); }
    int renameCost() const { return modifiedName.empty() ? 0 : 50; }  // blue gems
    virtual std::string unitAttackSound() const { return defaultName + "Attack"; }
    virtual std::string GetUnitImage() const { return unitImage; }
    virtual void SetUnitImage(std::string image) { unitImage = std::move(image); }
    void SetUILayer(int layer, int order);

    // ---- rune slots
    virtual bool EquipRune(UIRune* rune, int idx);
    virtual void RemoveRune(int idx);
    virtual UIRuneSlot* GetRuneSlot(int idx);
    bool IsEnableRuneSlot(int idx);
    void SetEnableRuneSlot(int idx, bool enable);
    int runeSlotCount() const { return static_cast<int>(runeSlots.size()); }
    bool hasEmptySlot();

    // ---- kinds and hooks the unit classes fill in
    virtual UnitKind unitKind() const { return UnitKind::Unit; }
    // Chance in percent that a hit of this unit's skills leaves damage over time (the wizard's dotRate).
    virtual double skillDoTRate() const { return 0; }
    // One of the unit's effect sounds after its skill hit something (the wizard's).
    virtual void PlaySkillHitSound() {}

    // ---- state sequences (subclasses replace a state's behaviour by overriding its sequence)
    virtual platform::Sequence Idle();
    virtual platform::Sequence Enter();
    virtual platform::Sequence Move();
    virtual platform::Sequence Attack();
    virtual platform::Sequence Cast();
    virtual platform::Sequence Stunned();
    virtual platform::Sequence Die();
    virtual platform::Sequence Destroyed();

  protected:
    // Buys `count` levels above the current one (at least 1) for GetTotalFinalCost through the wallet
    // under `part`, and counts them under `statistic`: the level-up of the wizard and of the tower.
    ActionResult BuyUnitLevels(int count, std::string_view part, std::string_view statistic);
    // One hit on the current target: a copy of the attack skill, or a direct hit without one.
    virtual void DeliverHit();
    // Plays a named sound through the sound manager (the last one is kept in lastSound).
    virtual void PlayUnitSound(const std::string& soundName);
    // Hands parameter, speed and an optional restarted state to the animation controller.
    virtual void ApplyAnimation(int unitStateParam, float speed, const char* playState, float normalizedTime);
    // Restarts the "Attack" state at the given playback speed.
    void PlayAttackMotion(float speed);
    // Health loss shared by hits and damage over time; never below 0.
    BigInt LoseHealth(BigInt v);

    UnitState state_ = UnitState::Enter;
    uint32_t stateChanges_ = 0;
    BigInt maxHealthPoint_;
    BigInt currHealthPoint_;
    BigInt maxManaPoint_;
    BigInt currManaPoint_;
};

// Whether a unit or skill whose targets are the teams of `targetTeam` may aim at `u`: a unit of such a
// team that is there to be hit (neither destroyed, entering, dead nor removed) and targettable. The team
// test first: it turns most candidates away. Inline, as the target searches ask it of every candidate.
inline bool IsTargetFor(Team targetTeam, const UIUnit& u) {
    if (!TeamsMatch(targetTeam, u.team) || u.isDestroyed()) return false;
    const UnitState s = u.state();
    if (s == UnitState::Enter || s == UnitState::Dead || s == UnitState::Destroy) return false;
    return u.isTargettable;
}

}  // namespace runehold

#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/BigInt.h"
#include "magic/BuffHooks.h"
#include "magic/BuffType.h"
#include "magic/ElementType.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

namespace runehold {

class UIBuff;
class UITempBuff;
class UIDoTBuff;
class UIUnit;
class UISkill;
class UIItem;

// The registry of every buff in force, and the rules that sum them for a unit, a skill, a rune, a
// rune colour or a reward. Consumers ask for the summed percentage of one type and apply it to their
// own base value. Also makes the temporary buffs and damage over time that hits leave, and runs the
// timer of the wizard's extra magic slot.
//
// Results are those of a scan of the registry in registration order (first match wins, sums are
// taken in that order); the registry is indexed by type and target so a query only visits the
// buffs that can match.
class BuffManager : public platform::Node {
  public:
    BuffManager();
    ~BuffManager() override;

    // The current manager: the earliest in the live tree that is not destroyed (null when there is
    // none). The game manager keeps it as a child; tests make their own.
    static BuffManager* instance();
    // Hooks every new manager starts with; the systems that own the hooked objects fill them in.
    static BuffHooks& DefaultHooks();

    // ---- template data
    std::vector<std::string> tempBuffList;  // names of UITempBuff templates, one per temporary type

    // ---- state
    bool wizardAddSlot = false;  // the wizard's fourth magic slot is open
    double bonusPercent = 0;     // bonus of the last opening of that slot
    BuffHooks hooks;

    // ---- registry
    // Appends a buff not yet registered and calls its SetActive; null or registered: nothing.
    void SetActiveBuff(UIBuff* buff);
    // Removes a registered buff and calls its SetDeactive; others: nothing.
    void SetDeactiveBuff(UIBuff* buff);
    // Destroys every registered buff's node and empties the registry.
    void InitBuffs();
    bool IsActiveBuff(const UIBuff* buff) const;
    // The registry in registration order (a copy).
    std::vector<UIBuff*> activatedBuffs() const;
    size_t activatedBuffCount() const { return count_; }

    // ---- queries (none changes the registry)
    UIBuff* GetBuff(const UISkill* targetSkill, BuffType type) const;
    UIBuff* GetBuff(const UIUnit* target, BuffType type) const;
    std::vector<UIBuff*> GetBuffs(const UISkill* skill, BuffType type) const;
    std::vector<UIBuff*> GetBuffs(BuffTarget target, BuffType type, BuffPart part,
                                  const UIUnit* oneTarget) const;
    // The skill rule: element factor and element targets for types 0-4, element cost buffs for 10,
    // the skill's own and its owner's buffs otherwise.
    double GetBuffValue(const UISkill* skill, BuffType type, double originValue) const;
    // Every buff of the type that targets the unit.
    double GetBuffValue(const UIUnit* unit, BuffType type, double originValue) const;
    // Rune colour cost buffs for a rune item (UpgradeCostDown only).
    double GetBuffValue(const UIItem* item, BuffType type, double originValue) const;
    // EnchantRuneBuff of a rune colour.
    double GetBuffValue(RuneColor rColor, BuffType type, double originValue) const;
    // The reward-target rule (gold, gems, runes, the worm, dungeon gold through Wizard).
    double GetBuffValue(BuffTarget target, BuffType type, const UIUnit* oneTarget, double originValue) const;

    static double SumPartBuffValues(BuffType type, double normalValue, double runeValue, double bonusValue,
                                    double originValue);
    bool IsBuffTarget(const UIBuff* buff, const UIUnit* unit) const;
    static bool IsSameElement(BuffTarget targetElem, ElementType elemType);
    static bool IsSameColor(BuffTarget targetColor, RuneColor color);
    static bool IsSameApprentice(BuffTarget targetAppr, int apprType);
    // E(level): 1 at level 0, else 2 x level.
    static double ElementValue(int level) { return level <= 0 ? 1.0 : 2.0 * level; }

    // ---- effects of hits
    // Temporary buffs a hit of `attackerSkill` leaves on `target` (its hit buffs and its owner's).
    void ApplyHitBuffs(UISkill* attackerSkill, UIUnit* target);
    // A copy of the tempBuffList template of `buffType` on `target`, registered; null without template.
    UITempBuff* CreateTempBuff(UIUnit* target, BuffType buffType, double v, int rank);
    // Damage over time dealing `v` in total on `target`, scaled by `owner`'s DoTAttackUp; null without
    // a DamageOverTime template.
    UIDoTBuff* CreateDamageOverTime(UIUnit* target, UIUnit* owner, ElementType elemType, BigInt v);

    // ---- the wizard's extra magic slot
    // Opens slot 3 with `newSkill` for `duration` game seconds and records `bonus` in bonusPercent.
    void SetWizardAddSlot(UISkill* newSkill, double bonus, float duration);

    // ---- display
    std::string GetBuffName(BuffTarget target, BuffType type, BuffPart part, const UIUnit* oneTarget) const;
    std::string GetBuffValueString(BuffTarget target, BuffType type, BuffPart part, double buffValue,
                                   const UIUnit* oneTarget) const;

    // ---- text rules behind GetBuffName / GetBuffValueString (usable without a manager)
    static std::string FormatBuffName(BuffTarget target, BuffType type,
                                      const std::function<std::string(const std::string&)>& localize);
    static std::string FormatBuffValue(BuffType type, double buffValue);

    void OnCreated() override;

    // The wizard the buffs reach: the hook's, else the battle map's.
    UIUnit* Wizard() const;

  private:
    friend class UIBuff;
    static constexpr int kMaxLists = 6;
    struct Entry {
        uint64_t seq;
        UIBuff* buff;
    };
    using List = std::vector<Entry>;  // sorted by seq
    struct TypeBucket {
        List all;
        std::array<List, 28> byTarget;                // targets other than OneTarget/OneSkill
        std::unordered_map<const void*, List> byOne;  // OneTarget units and OneSkill skills
        List oddTargets;                              // target values outside the catalogue
    };
    // Totals by part.
    struct Totals {
        double n = 0, r = 0, b = 0;
        void Add(UIBuff* buff);
    };

    static void InsertSorted(List& list, Entry e);
    static void EraseSorted(List& list, uint64_t seq);
    TypeBucket& BucketFor(BuffType type);
    const TypeBucket* FindBucket(BuffType type) const;
    List* ListFor(TypeBucket& bucket, BuffTarget target, const void* one);
    static const List* TargetList(const TypeBucket& bucket, BuffTarget target);
    static const List* OneList(const TypeBucket& bucket, const void* one);
    // Files a buff under its current type, target and unit or skill (keeping its sequence number).
    void Put(UIBuff* buff);
    // Takes it out of the lists it was filed in.
    void Drop(UIBuff* buff);
    // Files a registered buff again after its keys changed.
    void Refile(UIBuff* buff);
    // Forgets a buff without calling SetDeactive.
    void Unfile(UIBuff* buff);
    // Calls fn(buff) for each live buff of the lists in registration order; fn returns false to stop.
    template <class Fn>
    static void Walk(const List* const* lists, int count, Fn&& fn);
    // The lists that can hold buffs matching the unit.
    int UnitLists(const TypeBucket& bucket, const UIUnit* unit, const List** out) const;
    static bool MatchesFiled(const UIBuff* buff, const UIUnit* unit, const UISkill* skill);
    template <class Fn>
    void ForUnit(const TypeBucket& bucket, const UIUnit* unit, Fn&& fn) const;
    template <class Fn>
    void ForSkillOrOwner(const TypeBucket& bucket, const UISkill* skill, Fn&& fn) const;
    double ColorValue(RuneColor color, BuffType type, double originValue) const;
    platform::Sequence WizardAddSlotTimer(platform::Ref<UISkill> newSkill, float duration);
    const std::string* TempTemplateFor(BuffType type);
    UIBuff* InstantiateTemp(UIUnit* target, BuffType type);

    std::array<TypeBucket, 46> buckets_;
    std::map<int32_t, TypeBucket> oddBuckets_;  // type values outside the catalogue
    uint64_t nextSeq_ = 1;
    size_t count_ = 0;
    std::vector<std::string> tempCacheKey_;
    bool tempCacheIncomplete_ = true;
    std::unordered_map<int32_t, std::string> tempCache_;
};

}  // namespace runehold

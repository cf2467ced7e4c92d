#pragma once
#include <cstdint>
#include <string>

#include "magic/BuffType.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace platform {
class TypeRegistry;
}

namespace runehold {

class UIUnit;
class UISkill;
class BuffManager;
class UIEffect;

// A percentage modifier of one kind of value (type) for someone (target), summed in a group (part).
// A buff is a node on the object that brings it (a skill, a unit, a rune, a rune slot, an item); it is
// in force while the BuffManager holds it. Its value comes from its level:
//   initBuffValue * (1 + valueIncreaseRate)^L + addBuffValue, capped per type.
class UIBuff : public platform::Node {
  public:
    UIBuff();
    ~UIBuff() override;

    // ---- template data (type, part and target are what the manager indexes: set them before the
    // buff is registered; SetOneTarget re-files a registered buff)
    platform::Ref<UIUnit> oneTarget;  // the unit of a OneTarget buff
    platform::Ref<UISkill> oneSkill;  // the skill of a OneSkill buff
    BuffType type = BuffType::AttackUp;
    BuffPart part = BuffPart::Normal;
    BuffTarget target = BuffTarget::All;
    int32_t rank = 1;
    std::string targetEffectName;        // effect shown on the target while active; empty = none
    platform::Ref<UIEffect> buffEffect;  // the effect made for a OneTarget or Wizard buff
    double initBuffValue = 0;
    double valueIncreaseRate = 0;
    double addBuffValue = 0;
    int32_t maxLevel = 0;   // level cap of the formula; <= 0 = none
    double buffValue = -1;  // cached final value; negative = not computed

    // ---- level (writing a different level recomputes the value)
    virtual void SetLevel(int value);
    virtual int level() const { return level_; }

    // ---- called by the manager when the buff enters / leaves the registry
    using platform::Node::SetActive;  // the node's activity switch stays reachable
    virtual void SetActive();
    virtual void SetDeactive();

    // The cached value unless negative or forced; else computed at `lvl`, capped and cached.
    virtual double GetFinalBuffValue(int lvl, bool forcedUpdate);
    // The cached value, computed at the current level when negative.
    virtual double GetFinalBuffValue();

    static double GetMaxValue(BuffType t) { return BuffTypeCap(t); }

    void SetOneTarget(UIUnit* t);

    // Display texts (through the manager's name and value rules).
    std::string buffName() const;
    std::string buffValueStr();

    bool isRegistered() const { return reg_.manager != nullptr; }

  protected:
    // Level the formulas use: maxLevel when it is set and `lvl` exceeds it.
    int EffectiveLevel(int lvl) const { return (maxLevel > 0 && lvl > maxLevel) ? maxLevel : lvl; }
    // Stores `raw` in buffValue and returns it, or the type's cap when it exceeds the cap.
    double StoreCapped(double raw);
    void OnDestroyed() override;
    // The manager holding this buff, or null while it is not registered.
    BuffManager* registeredManager() const { return reg_.manager; }

    int32_t level_ = -1;

  private:
    friend class BuffManager;
    friend void RegisterBuffTypes(platform::TypeRegistry& registry);
    // Where the manager filed this buff (the keys are those at registration time).
    struct RegistryKey {
        BuffManager* manager = nullptr;
        uint64_t seq = 0;  // registration order
        BuffType type = BuffType::AttackUp;
        BuffTarget target = BuffTarget::All;
        const void* one = nullptr;  // OneTarget unit or OneSkill skill at registration
    };
    RegistryKey reg_;
};

}  // namespace runehold

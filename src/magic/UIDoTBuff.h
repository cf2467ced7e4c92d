#pragma once
#include "magic/ElementType.h"
#include "magic/UITempBuff.h"

namespace runehold {

// Damage over time: the damage of the hit that caused it, dealt again in equal ticks.
class UIDoTBuff : public UITempBuff {
  public:
    platform::Ref<UIUnit> owner;               // whose DoTAttackUp scales the ticks
    ElementType elemType = ElementType::None;  // element of the hit; picks the tick's hit effect
    float interval = 0.5f;                     // seconds between ticks

    UIDoTBuff() { type = BuffType::DamageOverTime; }
    void PlayBuff() override;

  private:
    static platform::Sequence Ticks(platform::Ref<UIDoTBuff> self);
};

}  // namespace runehold

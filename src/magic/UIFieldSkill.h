#pragma once
#include <vector>

#include "magic/FieldType.h"
#include "magic/UISkill.h"

namespace runehold {

// A spell over the map: every unit at once, or a sweep from the aim towards +x, or a growing circle
// (fieldType). A unit inside a moving or growing field is hit on every frame it stays inside.
class UIFieldSkill : public UISkill {
  public:
    float effectDelay = 0;
    FieldType fieldType = FieldType::Normal;
    float speed = 0;  // of the sweep, map units per second
    float removeDelay = 0;
    float mapShakeOnStart = 0;  // shake strengths; 0 = none
    float mapShakeOnAttack = 0;

    platform::Sequence SkillPlayer() override;
    // One hit, computed against itself, for every unit of the list that still exists.
    void SetAttack(const std::vector<UIUnit*>& targets);

  protected:
    // Shakes the battle map (the real one only).
    virtual void ShakeMap(float strength);

  private:
    // The units within `range` of `point`: hit once, or attackCount times attackInterval apart.
    platform::Sequence AttackAround(platform::Vec3 point, float range);
};

}  // namespace runehold

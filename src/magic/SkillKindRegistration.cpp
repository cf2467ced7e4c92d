/*
 * Enters the skill kinds in the type registry, each as a node type based directly on UISkill with
 * the fields that can be reached by name. The FieldType names go in first, ahead of the field
 * skill that has a fieldType. Once the kinds are in, control passes on to the registration of the
 * active skills, so one call covers both groups.
 */
#include "magic/FieldType.h"
#include "magic/MagicRegistration.h"
#include "magic/UIActiveSkill.h"
#include "magic/UIAddMagicSkill.h"
#include "magic/UIAreaSkill.h"
#include "magic/UIFieldBuffSkill.h"
#include "magic/UIFieldSkill.h"
#include "magic/UIGoldSkill.h"
#include "magic/UIHealSkill.h"
#include "magic/UILocalAreaSkill.h"
#include "magic/UIParabolaSkill.h"
#include "magic/UIProjectileSkill.h"
#include "magic/UIRollingSkill.h"
#include "magic/UISummonSkill.h"

namespace runehold {

// Field names are plain strings beside member pointers: a renamed member stops the build here, but
// a mistyped string compiles, so the two have to be compared by eye.
void RegisterSkillKindTypes(platform::TypeRegistry& registry) {
    // Repeats the enumerators of FieldType by hand; a new way of covering the map needs an entry
    // here too, with the same number.
    registry.Enum<FieldType>({{"Normal", 0}, {"LeftToRight", 1}, {"RightToLeft", 2}, {"Spread", 3}});

    registry.Register<UIProjectileSkill>("UIProjectileSkill", "UISkill")
        .Field("velocity", &UIProjectileSkill::velocity)
        .Field("range", &UIProjectileSkill::range)
        .Field("removeDelay", &UIProjectileSkill::removeDelay)
        .Field("randomStartPos", &UIProjectileSkill::randomStartPos)
        .Field("onGround", &UIProjectileSkill::onGround)
        .Field("remainDirection", &UIProjectileSkill::remainDirection);
    // Shares velocity, range, removeDelay and remainDirection with the projectile, yet does not
    // derive from it, so a field added to one kind does not appear in the other.
    registry.Register<UIParabolaSkill>("UIParabolaSkill", "UISkill")
        .Field("velocity", &UIParabolaSkill::velocity)
        .Field("gravity", &UIParabolaSkill::gravity)
        .Field("range", &UIParabolaSkill::range)
        .Field("removeDelay", &UIParabolaSkill::removeDelay)
        .Field("finishOnGround", &UIParabolaSkill::finishOnGround)
        .Field("remainDirection", &UIParabolaSkill::remainDirection);
    // The one kind here that registers no removeDelay.
    registry.Register<UIRollingSkill>("UIRollingSkill", "UISkill")
        .Field("velocity", &UIRollingSkill::velocity)
        .Field("gravity", &UIRollingSkill::gravity)
        .Field("range", &UIRollingSkill::range)
        .Field("dropPosition", &UIRollingSkill::dropPosition);
    registry.Register<UIAreaSkill>("UIAreaSkill", "UISkill")
        .Field("effectDelay", &UIAreaSkill::effectDelay)
        .Field("removeDelay", &UIAreaSkill::removeDelay)
        .Field("range", &UIAreaSkill::range);
    // Has the same three field names as UIAreaSkill but is a separate type with its own members,
    // so both lists need the change when a shared field is renamed.
    registry.Register<UILocalAreaSkill>("UILocalAreaSkill", "UISkill")
        .Field("effectDelay", &UILocalAreaSkill::effectDelay)
        .Field("removeDelay", &UILocalAreaSkill::removeDelay)
        .Field("range", &UILocalAreaSkill::range);
    registry.Register<UIFieldSkill>("UIFieldSkill", "UISkill")
        .Field("effectDelay", &UIFieldSkill::effectDelay)
        .Field("fieldType", &UIFieldSkill::fieldType)
        .Field("speed", &UIFieldSkill::speed)
        .Field("removeDelay", &UIFieldSkill::removeDelay)
        .Field("mapShakeOnStart", &UIFieldSkill::mapShakeOnStart)
        .Field("mapShakeOnAttack", &UIFieldSkill::mapShakeOnAttack);
    registry.Register<UIFieldBuffSkill>("UIFieldBuffSkill", "UISkill")
        .Field("buffs", &UIFieldBuffSkill::buffs)
        .Field("effectDelay", &UIFieldBuffSkill::effectDelay)
        .Field("removeDelay", &UIFieldBuffSkill::removeDelay);
    registry.Register<UIHealSkill>("UIHealSkill", "UISkill")
        .Field("effectDelay", &UIHealSkill::effectDelay)
        .Field("removeDelay", &UIHealSkill::removeDelay);
    // Registers no effectDelay, unlike the heal skill above it.
    registry.Register<UIGoldSkill>("UIGoldSkill", "UISkill").Field("removeDelay", &UIGoldSkill::removeDelay);
    registry.Register<UISummonSkill>("UISummonSkill", "UISkill")
        .Field("prefCreature", &UISummonSkill::prefCreature)
        .Field("effectDelay", &UISummonSkill::effectDelay)
        .Field("removeDelay", &UISummonSkill::removeDelay)
        .Field("range", &UISummonSkill::range)
        .Field("creatureCount", &UISummonSkill::creatureCount)
        .Field("creatureDuration", &UISummonSkill::creatureDuration);
    registry.Register<UIAddMagicSkill>("UIAddMagicSkill", "UISkill")
        .Field("effectDelay", &UIAddMagicSkill::effectDelay)
        .Field("removeDelay", &UIAddMagicSkill::removeDelay);

    // Runs last, so the kinds above are already registered when the active skills are added. Code
    // that calls RegisterSkillKindTypes should not call this one as well, or the active skills
    // would be registered twice.
    RegisterActiveSkillTypes(registry);
}

}  // namespace runehold

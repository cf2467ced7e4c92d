/*
 * Describes the skill base type to the type registry, so that its enums and tunable fields can be
 * reached by name. The map object base is registered first if it is absent, then the enums, then
 * UISkill with its field table.
 */
#include "battle/BattleRegistration.h"
#include "battle/UnitEnums.h"
#include "magic/MagicRegistration.h"
#include "magic/SkillRank.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"

namespace runehold {

void RegisterSkillTypes(platform::TypeRegistry& registry) {
    // Skills are map objects; magic registers before battle, so make sure the base is there.
    if (!registry.Has("UIMapObject")) RegisterMapObjectTypes(registry);

    // These pairs are written out by hand, so a change to the SkillRank enumerators has to be
    // repeated here.
    registry.Enum<SkillRank>({{"Undefined", 0}, {"Low", 1}, {"Middle", 2}, {"High", 3}, {"Highest", 4}});
    // Ally and Enemy are separate bits and AllTeam covers both: 255 & 16 is still 16.
    registry.Enum<Team>({{"Ally", 1}, {"Enemy", 16}, {"AllTeam", 255}});
    registry.Enum<TargetPriority>({{"Near", 0}, {"Random", 1}, {"Power", 2}, {"None", 3}});

    // Each string is the name the registry knows, tied to a member pointer; renaming a member
    // leaves its string as it was.
    registry.Register<UISkill>("UISkill", "UIMapObject")
        .Field("index", &UISkill::index)
        .Field("skillIcon", &UISkill::skillIcon)
        .Field("rank", &UISkill::rank)
        .Field("priority", &UISkill::priority)
        .Field("attackCount", &UISkill::attackCount)
        .Field("attackInterval", &UISkill::attackInterval)
        .Field("team", &UISkill::team)
        .Field("targetTeam", &UISkill::targetTeam)
        .Field("maxSkillCount", &UISkill::maxSkillCount)
        .Field("playSound", &UISkill::playSound)
        .Field("effectSound", &UISkill::effectSound)
        .Field("initValue", &UISkill::initValue)
        .Field("valueIncreaseRate", &UISkill::valueIncreaseRate)
        .Field("addValue", &UISkill::addValue)
        .Field("initCost", &UISkill::initCost)
        .Field("costIncreaseRate", &UISkill::costIncreaseRate)
        .Field("addCost", &UISkill::addCost)
        .Field("initScroll", &UISkill::initScroll)
        .Field("scrollIncreaseRate", &UISkill::scrollIncreaseRate)
        .Field("addScrollCost", &UISkill::addScrollCost)
        .Field("buffLevels", &UISkill::buffLevels)
        .Field("levelUpBuffs", &UISkill::levelUpBuffs)
        .Field("skillBuffs", &UISkill::skillBuffs);
}

}  // namespace runehold

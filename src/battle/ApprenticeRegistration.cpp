/*
 * Makes the apprentice unit, an extension of UIUnit, and the enum of its kinds known to the type
 * registry.
 */
#include "battle/ApprenticeType.h"
#include "battle/BattleRegistration.h"
#include "battle/UIApprentice.h"
#include "magic/UIBuff.h"
#include "platform/SkeletonLook.h"

namespace runehold {

void RegisterApprenticeTypes(platform::TypeRegistry& registry) {
    // The table is written by hand: a new kind needs an entry here, in the enum and in
    // ApprenticeTypeName, which returns "None" for a value it does not handle.
    registry.Enum<ApprenticeType>(
        {{"None", 0}, {"Battle", 1}, {"Enchant", 2}, {"Summon", 3}, {"Magical", 4}});
    registry.Register<UIApprentice>("UIApprentice", "UIUnit")
        .Field("apprIndex", &UIApprentice::apprIndex)
        .Field("apprType", &UIApprentice::apprType)
        .Field("unlockLevel", &UIApprentice::unlockLevel)
        .Field("buffLevels", &UIApprentice::buffLevels)
        .Field("levelUpBuffs", &UIApprentice::levelUpBuffs)
        .Field("skinImage", &UIApprentice::skinImage)
        .Field("skinCount", &UIApprentice::skinCount)
        .Field("skinBuff", &UIApprentice::skinBuff)
        .Field("look", &UIApprentice::look);
}

}  // namespace runehold

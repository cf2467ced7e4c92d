/*
 * Registers the battle node types by passing one registry through the five group functions in
 * turn.
 */
#include "battle/BattleRegistration.h"
#include "game/GameTypes.h"

namespace runehold {

void RegisterBattleTypes(platform::TypeRegistry& registry) {
    RegisterMapObjectTypes(registry);
    RegisterUnitTypes(registry);
    RegisterActorTypes(registry);
    RegisterApprenticeTypes(registry);
    RegisterBattleMapTypes(registry);
}

}  // namespace runehold

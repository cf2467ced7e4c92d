/*
 * Hands one registry to the buff, skill and skill kind registrations, in that order.
 */
#include "game/GameTypes.h"
#include "magic/MagicRegistration.h"

namespace runehold {

void RegisterMagicTypes(platform::TypeRegistry& registry) {
    RegisterBuffTypes(registry);
    RegisterSkillTypes(registry);
    RegisterSkillKindTypes(registry);
}

}  // namespace runehold

#include "game/GameTypes.h"

#include "platform/PlatformTypes.h"

namespace runehold {

void RegisterGameTypes(platform::TypeRegistry& registry) {
    static bool done = false;
    if (done && &registry == &platform::TypeRegistry::Global()) return;
    done = true;
    // Bases before the types that extend them: platform widgets, then the game's subsystems.
    platform::RegisterPlatformTypes(registry);
    RegisterCoreTypes(registry);
    RegisterPersistenceTypes(registry);
    RegisterMagicTypes(registry);
    RegisterBattleTypes(registry);
    RegisterEconomyTypes(registry);
    RegisterRunesTypes(registry);  // runes are items
    RegisterContentTypes(registry);
    RegisterUiTypes(registry);
    RegisterServicesTypes(registry);
}

}  // namespace runehold

#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Registers every node type of the game (and the engine's widgets) with the registry, once.
// Each subsystem keeps its own list in src/game/<Subsystem>Types.cpp.
void RegisterGameTypes(platform::TypeRegistry& registry = platform::TypeRegistry::Global());

void RegisterCoreTypes(platform::TypeRegistry& registry);
void RegisterPersistenceTypes(platform::TypeRegistry& registry);
void RegisterBattleTypes(platform::TypeRegistry& registry);
void RegisterMagicTypes(platform::TypeRegistry& registry);
void RegisterRunesTypes(platform::TypeRegistry& registry);
void RegisterEconomyTypes(platform::TypeRegistry& registry);
void RegisterContentTypes(platform::TypeRegistry& registry);
void RegisterUiTypes(platform::TypeRegistry& registry);
void RegisterServicesTypes(platform::TypeRegistry& registry);

}  // namespace runehold

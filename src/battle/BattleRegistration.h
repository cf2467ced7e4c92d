#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Map objects, object manager and effects (MapObjectRegistration.cpp); combat units and the stage's
// units (UnitRegistration.cpp). Map objects first: units extend them.
void RegisterMapObjectTypes(platform::TypeRegistry& registry);
void RegisterUnitTypes(platform::TypeRegistry& registry);
// Monsters, bosses, portal, creatures, tower and wizard (ActorRegistration.cpp), after the units.
void RegisterActorTypes(platform::TypeRegistry& registry);
// Apprentices (ApprenticeRegistration.cpp), after the units.
void RegisterApprenticeTypes(platform::TypeRegistry& registry);
// The battle map (BattleMapRegistration.cpp), after the units it holds.
void RegisterBattleMapTypes(platform::TypeRegistry& registry);

}  // namespace runehold

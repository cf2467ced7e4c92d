#include "game/GameTypes.h"
#include "persistence/StatisticsManager.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterPersistenceTypes(platform::TypeRegistry& registry) {
    registry.Register<StatisticsManager>("StatisticsManager", "Node");
}

}  // namespace runehold

#include "game/GameTypes.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterServicesTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace runehold

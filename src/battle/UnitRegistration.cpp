#include "battle/BattleRegistration.h"

namespace runehold {

void RegisterUnitTypes(platform::TypeRegistry& registry) { (void)registry; }

}  // namespace runehold

#include "battle/BattleRegistration.h"

namespace runehold {

void RegisterMapObjectTypes(platform::TypeRegistry& registry) { (void)registry; }

}  // namespace runehold

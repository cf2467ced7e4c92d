#include "magic/MagicRegistration.h"

namespace runehold {

void RegisterSkillTypes(platform::TypeRegistry& registry) { (void)registry; }

}  // namespace runehold

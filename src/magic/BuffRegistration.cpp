#include "magic/MagicRegistration.h"

namespace runehold {

void RegisterBuffTypes(platform::TypeRegistry& registry) { (void)registry; }

}  // namespace runehold

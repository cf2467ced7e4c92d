#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// The tower and apprentice menus with their rows and windows, and the operations their layouts
// bind (UpgradeMenuRegistration.cpp).
void RegisterUpgradeMenuTypes(platform::TypeRegistry& registry);

}  // namespace runehold

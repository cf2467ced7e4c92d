#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Window, control and window-manager node types, with the operations their layouts bind
// (WindowRegistration.cpp).
void RegisterWindowTypes(platform::TypeRegistry& registry);

}  // namespace runehold

#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Tween node types (TweenRegistration.cpp).
void RegisterTweenTypes(platform::TypeRegistry& registry);

}  // namespace runehold

#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Buff node types (BuffRegistration.cpp) and skill node types (SkillRegistration.cpp).
void RegisterBuffTypes(platform::TypeRegistry& registry);
void RegisterSkillTypes(platform::TypeRegistry& registry);

}  // namespace runehold

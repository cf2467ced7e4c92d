#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// Buff node types (BuffRegistration.cpp) and skill node types (SkillRegistration.cpp).
void RegisterBuffTypes(platform::TypeRegistry& registry);
void RegisterSkillTypes(platform::TypeRegistry& registry);
// The skill kinds and the active skills (SkillKindRegistration.cpp, ActiveSkillRegistration.cpp).
void RegisterSkillKindTypes(platform::TypeRegistry& registry);
void RegisterActiveSkillTypes(platform::TypeRegistry& registry);

}  // namespace runehold

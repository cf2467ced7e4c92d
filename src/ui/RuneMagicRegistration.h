#pragma once
#include "platform/TypeRegistry.h"

namespace runehold {

// The rune and magic menus' node types, with the operations their layouts bind.
void RegisterRuneMagicWindowTypes(platform::TypeRegistry& registry);

}  // namespace runehold

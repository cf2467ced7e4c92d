#pragma once
#include "platform/TypeRegistry.h"

namespace platform {

// Registers the engine's own node types (plain node, widgets) so templates can name them.
void RegisterPlatformTypes(TypeRegistry& registry = TypeRegistry::Global());

}  // namespace platform

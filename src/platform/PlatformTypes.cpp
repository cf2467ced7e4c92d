#include "platform/PlatformTypes.h"

namespace platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.Register<Node>("Node");
}

}  // namespace platform

#include "core/GameTypes.h"
#include "ui/UiRegistration.h"
#include "ui/WindowRegistration.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterUiTypes(platform::TypeRegistry& registry) {
    RegisterTweenTypes(registry);
    RegisterWindowTypes(registry);
}

}  // namespace runehold

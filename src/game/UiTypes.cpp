#include "game/GameTypes.h"
#include "ui/RuneMagicRegistration.h"
#include "ui/UpgradeMenuRegistration.h"
#include "ui/WindowRegistration.h"
#include "ui/tween/UiRegistration.h"

namespace runehold {

// Node types of this subsystem that templates can name.
void RegisterUiTypes(platform::TypeRegistry& registry) {
    RegisterTweenTypes(registry);
    RegisterWindowTypes(registry);
    RegisterRuneMagicWindowTypes(registry);
    RegisterUpgradeMenuTypes(registry);
}

}  // namespace runehold

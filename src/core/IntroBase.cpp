/*
 * Hides the intro, then starts game time before the battle map; without a game manager it only
 * hides.
 */
#include "core/IntroBase.h"

#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/TimeManager.h"
#include "core/UIManagerBase.h"

namespace runehold {

void IntroBase::Close() {
    SetActive(false);
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    Time().StartGame();
    Map().StartGame();
}

}  // namespace runehold

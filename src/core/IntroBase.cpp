#include "core/IntroBase.h"

#include "core/BattleMapBase.h"
#include "core/GAMEManager.h"
#include "core/TimeManager.h"
#include "core/UIManagerBase.h"

namespace runehold {

void IntroBase::Close() {
    SetActive(false);
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    if (auto* time = gm->timeMgr()) time->StartGame();
    auto* ui = gm->uiMgr();
    if (auto* map = ui ? ui->battleMap() : nullptr) map->StartGame();
}

}  // namespace runehold

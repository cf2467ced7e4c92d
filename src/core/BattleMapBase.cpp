#include "core/BattleMapBase.h"

#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TimeManager.h"

namespace runehold {

void BattleMapBase::StartGame() {
    Data().LoadPlayer();
    isFirst = false;
}

BigInt BattleMapBase::currBossReward() const {
    return Commons::ComputeLevelValue(1, 500, 0.05, 0);
}

void BattleMapBase::AccelerateTime(bool accel) {
    // Only when double speed is available; otherwise the speed stays at 1x.
    TimeManager* time = &Time();
    if (time->enableAccelTimer()) time->SetAccelTimer(accel);
}

}  // namespace runehold

/*
 * What a battle map does when nothing overrides it, plus the lane geometry. Starting play loads
 * the player first and then clears isFirst.
 */
#include "core/MapHost.h"

#include <algorithm>

#include "core/Commons.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TimeManager.h"

namespace runehold {

using platform::Vec2;
using platform::Vec3;

// A direction has no origin to add: with the default yDirection, (10, 20, 5) becomes (16, 19).
Vec2 MapSpace::ConvertToRealDirection(Vec3 mapDir) const {
    return {mapDir.x + yDirection.x * mapDir.y, mapDir.z + yDirection.y * mapDir.y};
}

Vec3 MapSpace::RepositionInMap(Vec3 mapPos) {
    mapPos.x = std::clamp(mapPos.x, kMinX, kMaxX);
    if (mapPos.z < 0) mapPos.z = 0;
    return mapPos;
}

void MapHost::StartGame() {
    Data().LoadPlayer();
    isFirst = false;
}

BigInt MapHost::currBossReward() const {
    return Commons::ComputeLevelValue(1, 500, 0.05, 0);
}

void MapHost::AccelerateTime(bool accel) {
    // Only when double speed is available; otherwise the speed stays at 1x.
    TimeManager* time = &Time();
    if (time->enableAccelTimer()) time->SetAccelTimer(accel);
}

}  // namespace runehold

#pragma once
// What the stage's units reach around them: the battle map, the wallet, the statistics and the buff
// values. Every lookup may come back empty (menus, bare tests); callers then skip that part.
#include <string_view>

#include "battle/ObjectManager.h"
#include "core/BigInt.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/StageManagerBase.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"

namespace runehold::actors {

// The stage catalogue: the game manager's, else one living beside the managers (tests).
inline StageManagerBase* StageCatalogue(platform::Engine& engine) {
    if (auto* gm = GAMEManager::instance())
        if (StageManagerBase* sm = gm->stageMgr()) return sm;
    return engine.persistentRoot().GetComponentInChildren<StageManagerBase>();
}

inline void AddStatistic(std::string_view stat, std::string_view part, int value) {
    Stats().AddStatistics(stat, part, value);
}

inline void SetStatistic(std::string_view stat, int value) {
    Stats().SetStatistics(stat, "", value, false);
}

inline void PayGold(BigInt gold, std::string_view part) {
    Wallet().AddGold(gold, part);
}

inline double BuffValue(const UIUnit* unit, BuffType type, double origin) {
    BuffManager* bm = &Buffs();
    return bm->GetBuffValue(unit, type, origin);
}

// Round half to even, as the portal's tick counts use.
inline int RoundToEven(double v) {
    double r = v - static_cast<double>(static_cast<long long>(v));
    long long whole = static_cast<long long>(v);
    if (v < 0) return -RoundToEven(-v);
    if (r > 0.5 || (r == 0.5 && (whole % 2) != 0)) ++whole;
    return static_cast<int>(whole);
}

}  // namespace runehold::actors

#pragma once
#include <cstdint>
#include <string_view>

#include "core/BigInt.h"

namespace runehold {

// Where the statistics manager passes events on: the timers that run on play time (dungeon timers, the
// battle map's timers), the current quest and the achievements plug in here. Every hook is optional.
//
// Order for one AddStatistics: the record changes, then OnPlayTime (for "PlayTime" only), then
// OnStatisticAdded (the quest), then OnAchievementAdd. Listeners are called in the order they were added.
class StatisticsListener {
  public:
    virtual ~StatisticsListener() = default;

    // `seconds` of running game time have passed ("PlayTime").
    virtual void OnPlayTime(int32_t seconds) { (void)seconds; }
    // An added event, as the current quest counts it.
    virtual void OnStatisticAdded(std::string_view stat, std::string_view part, int32_t value) {
        (void)stat, (void)part, (void)value;
    }
    // Counts towards achievements: every added event, and the currency movements reported only here.
    virtual void OnAchievementAdd(std::string_view stat, std::string_view part, BigInt value) {
        (void)stat, (void)part, (void)value;
    }
    // A set or raised statistic, for the achievements.
    virtual void OnAchievementSet(std::string_view stat, std::string_view part, int32_t value,
                                  bool forceUpdate) {
        (void)stat, (void)part, (void)value, (void)forceUpdate;
    }
    // The record has been loaded: load the achievements' progress and refresh what shows them.
    virtual void OnStatisticsInited() {}
};

}  // namespace runehold

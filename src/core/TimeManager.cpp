/*
 * Drives play time, game speed and the named dates. Speed and pause state are static, so the
 * methods that change them return early for a manager without a parent node. A speed change that
 * follows availability goes out through the battle map, whose base version calls SetAccelTimer
 * back, and that writes the engine clock. Dates are looked up in memory first and in the save
 * store second.
 */
#include "core/TimeManager.h"

#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/MapHost.h"
#include "core/UIManagerBase.h"
#include "platform/Engine.h"

namespace runehold {

TimeState TimeManager::timeState = TimeState::Play;
float TimeManager::currTimeScale = 1.0f;

TimeManager::TimeManager() = default;
TimeManager::~TimeManager() = default;

TimeManager* TimeManager::instance() {
    auto* gm = GAMEManager::instance();
    return gm ? gm->timeMgr() : nullptr;
}

void TimeManager::ResetClassState() {
    timeState = TimeState::Play;
    currTimeScale = 1.0f;
}

// ---- speed availability

void TimeManager::SetEnableAccelTimer(bool enable) {
    if (!inGame()) return;
    bool was = enableAccelTimer_;
    enableAccelTimer_ = enable;
    // Only the change from off to on goes further; a repeated enable must not load the stored
    // settings again.
    if (!enable || was) return;
    Data().LoadAccelerator();
    ApplySpeedThroughMap();
}

void TimeManager::SetEnableFullAccelTimer(bool enable) {
    if (!inGame()) return;
    enableFullAccelTimer_ = enable;
    // With the speed control off the speed is 1x whatever this flag says, so there is nothing to
    // re-apply.
    if (isAccelerated) ApplySpeedThroughMap();
}

void TimeManager::ApplySpeedThroughMap() {
    Map().AccelerateTime(isAccelerated);
}

// ---- pauses and speed

void TimeManager::StartGame() {
    if (!inGame()) return;
    if (timeState == TimeState::Pause) timeState = TimeState::Play;
    StartPlayTime();
}

bool TimeManager::Pause() {
    if (!inGame()) return false;
    if (timeState == TimeState::Pause) return false;
    timeState = TimeState::Pause;
    // The tick sequence is ended, not suspended, so Play starts a new one with a fresh one-second
    // grid.
    StopSequence(playTimeChecker);
    return true;
}

bool TimeManager::Play() {
    if (!inGame()) return false;
    if (timeState != TimeState::Pause) return false;
    timeState = TimeState::Play;
    StartPlayTime();
    return true;
}

void TimeManager::PauseHard() {
    if (!inGame()) return;
    Pause();
    // currTimeScale is left alone here, because PlayHard reads it to restore the speed.
    engine().clock().SetTimeScale(0);
}

void TimeManager::PlayHard() {
    if (!inGame()) return;
    Play();
    // Runs even when Play returned false, so the clock gets its speed back in either case.
    engine().clock().SetTimeScale(currTimeScale);
}

void TimeManager::SetAccelTimer(bool accel) {
    if (!inGame()) return;
    isAccelerated = accel;
    if (accel && enableFullAccelTimer_)
        currTimeScale = 3;
    else if (accel)
        currTimeScale = 2;
    else
        currTimeScale = 1;
    engine().clock().SetTimeScale(currTimeScale);
}

void TimeManager::StartPlayTime() {
    if (!inGame()) return;
    // A second sequence beside a running one would count every second twice.
    if (!IsSequenceRunning(playTimeChecker)) playTimeChecker = StartSequence(PlayTimeChecker());
}

platform::Sequence TimeManager::PlayTimeChecker() {
    // Due times are kept on a fixed one-second grid from the start, so frames that do not divide a
    // second (large simulator steps, triple speed) neither lose nor gain play time.
    const auto& clock = engine().clock();
    double due = clock.time();
    for (;;) {
        const double now = clock.time();
        // The first pass reports a second at once, as due equals now. Started at 10.0 and next
        // woken at 12.3, the loop reports the seconds due at 11 and 12, then waits 0.7 for 13. The
        // small tolerance accepts a wake-up that lands a rounding error early.
        while (due <= now + 1e-6) {
            due += 1.0;
            if (onPlaySecond) onPlaySecond();
        }
        co_await platform::Seconds(due - now);
    }
}

// ---- named dates

bool TimeManager::LoadStoredTimeData(const std::string& timeId, platform::WallTime& out) {
    bool exists = false;
    platform::WallTime t = Data().LoadTimeData(timeId, exists);
    if (!exists) return false;
    timeDataList[timeId] = t;
    out = t;
    return true;
}

bool TimeManager::ExistsTimeData(const std::string& timeId) {
    if (timeDataList.contains(timeId)) return true;
    platform::WallTime t;
    return LoadStoredTimeData(timeId, t);
}

void TimeManager::AddTimeData(const std::string& timeId, platform::WallTime time) {
    timeDataList[timeId] = time;
}

platform::WallTime TimeManager::GetTimeData(const std::string& timeId) {
    // Memory comes first, so a date set by AddTimeData wins over the stored one.
    if (auto it = timeDataList.find(timeId); it != timeDataList.end()) return it->second;
    platform::WallTime t;
    if (LoadStoredTimeData(timeId, t)) return t;
    return engine().calendar().Now();
}

void TimeManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // Listeners may add or remove listeners; walk a copy.
    auto listeners = onPause;
    for (auto& fn : listeners)
        if (fn) fn();
}

}  // namespace runehold

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Calendar.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

namespace runehold {

enum class TimeState : int32_t {
    Play = 0,   // the play-time tick runs
    Pause = 1,  // the play-time tick is stopped
};

// The game's sense of time: the one-second play-time tick behind every per-second timer, the soft
// and hard pauses, the game speed (1x, 2x, 3x) and the named dates used for daily limits.
class TimeManager : public platform::Node {
  public:
    TimeManager();
    ~TimeManager() override;

    // The game manager's time manager; null when there is none (after quit).
    static TimeManager* instance();

    // ---- class-wide state
    static TimeState timeState;
    // The speed the speed control chose: 1, 2 or 3.
    static float currTimeScale;
    // Back to a fresh process (a new game is being built).
    static void ResetClassState();

    // Raised when the app goes to the background.
    std::vector<std::function<void()>> onPause;
    // Raised for every second of play time. The game manager passes it on to the statistics
    // ("PlayTime"), which sit above the clock.
    std::function<void()> onPlaySecond;

    bool isAccelerated = true;  // the speed control is switched on
    // Named dates held in memory (saved with the game).
    std::map<std::string, platform::WallTime> timeDataList;

    // ---- speed availability
    bool enableAccelTimer() const { return enableAccelTimer_; }
    // Becoming available loads the stored speed settings and re-applies the speed.
    void SetEnableAccelTimer(bool enable);
    bool enableFullAccelTimer() const { return enableFullAccelTimer_; }
    // With the speed control on, triple speed takes effect at once.
    void SetEnableFullAccelTimer(bool enable);

    // ---- pauses and speed
    void StartGame();
    // Soft pause: stops the play-time tick; false when already paused.
    bool Pause();
    // False when not paused; otherwise resumes the tick.
    bool Play();
    // Pause, and stop everything that runs in game time.
    void PauseHard();
    // Play, and restore the chosen speed.
    void PlayHard();
    void SetAccelTimer(bool accel);
    // The game-time length that lasts `time` real seconds at the current speed.
    float GetUnscaledTime(float time) const { return currTimeScale * time; }
    bool isPlayTimeRunning() const { return IsSequenceRunning(playTimeChecker); }

    // ---- named dates
    bool ExistsTimeData(const std::string& timeId);
    void AddTimeData(const std::string& timeId, platform::WallTime time);
    // The named date; now when none was ever stored (and nothing is stored then).
    platform::WallTime GetTimeData(const std::string& timeId);

    // Reported by the game manager.
    void OnApplicationPause(bool paused);

    platform::SequenceHandle playTimeChecker;

  private:
    // The speed and pause state is class-wide and drives the engine clock: a manager outside the
    // game's tree (the stand-in of core/Managers.h) changes none of it and keeps no play time.
    bool inGame() const { return parent() != nullptr; }
    platform::Sequence PlayTimeChecker();
    void StartPlayTime();
    void ApplySpeedThroughMap();
    // Looks a date up in the save store and keeps it in memory when found.
    bool LoadStoredTimeData(const std::string& timeId, platform::WallTime& out);

    bool enableAccelTimer_ = false;
    bool enableFullAccelTimer_ = false;
};

}  // namespace runehold

#pragma once
#include <cstdint>

namespace platform {

// The frame clock: real (unscaled) time and game time, which runs at `timeScale` times real time.
// A time scale of 0 pauses everything that waits in game time; real-time waits go on.
class Clock {
  public:
    // Starts a new frame that lasts `realDelta` real seconds.
    void Advance(double realDelta) {
        if (realDelta < 0) realDelta = 0;
        ++frameCount_;
        realDelta_ = realDelta;
        delta_ = realDelta * timeScale_;
        realTime_ += realDelta_;
        time_ += delta_;
    }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    double time() const { return time_; }          // game seconds since start
    double realTime() const { return realTime_; }  // real seconds since start
    double deltaTime() const { return delta_; }    // game seconds of this frame
    double unscaledDeltaTime() const { return realDelta_; }
    uint64_t frameCount() const { return frameCount_; }

  private:
    float timeScale_ = 1.0f;
    double time_ = 0, realTime_ = 0, delta_ = 0, realDelta_ = 0;
    uint64_t frameCount_ = 0;
};

}  // namespace platform

#pragma once
#include <string>

#include "platform/Node.h"

namespace platform {

// An object's animation controller: what the game last asked of it. Game code sets the integer
// parameter that picks the looping state, the playback speed, and restarts a named state; playing
// the clips is the renderer's business.
class Animator : public Node {
  public:
    // ---- run time
    int unitState = -1;       // the integer parameter "UnitState"
    float speed = 1;          // playback speed
    std::string playedState;  // the state last restarted on layer 0
    float playedTime = 0;     // from which normalised time
    int playCount = 0;        // restarts so far

    void Play(std::string state, float normalizedTime) {
        playedState = std::move(state);
        playedTime = normalizedTime;
        ++playCount;
    }
};

}  // namespace platform

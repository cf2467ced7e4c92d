#pragma once
#include <cstdint>

#include "platform/Node.h"

namespace runehold {

// States of the intro screen shown while the game starts up.
enum class IntroState : int32_t {
    Start = 0,
    Update = 1,
    Init = 2,
    Finish = 3,
};

// What the start-up sequence asks of the intro screen. The intro window derives from this; the
// stand-in accepts the terms by itself and starts play when closed.
class IntroBase : public platform::Node {
  public:
    IntroState introState = IntroState::Start;

    virtual void SetState(IntroState state) { introState = state; }
    // Whether the terms have been accepted.
    virtual bool isCheckedTerms() { return true; }
    // The player taps the intro: closes it and starts game time and the battle.
    virtual void Close();
};

}  // namespace runehold

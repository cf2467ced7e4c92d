#pragma once
#include <string>

#include "battle/UIMapObject.h"
#include "platform/Sequence.h"

namespace runehold {

// Base of every effect on the map (hit sparks, glows, coins, element drops): starts like a map object
// and removes itself after `duration` game seconds.
class UIEffect : public UIMapObject {
  public:
    float duration = 0;  // seconds; 0 or less = stays until its owner removes it
    std::string soundName;  // played once when the effect appears; empty: silent

    void OnStart() override;

  protected:
    platform::Sequence Life();
};

}  // namespace runehold

#pragma once
#include "battle/UIEffect.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace runehold {

// A coin that jumps out of a killed monster: flies up to `topPos` and falls back to the ground.
class UIGoldEffect : public UIEffect {
  public:
    platform::Ref<platform::Node> pos;   // the child that is moved
    platform::Vec3 topPos;               // sideways reach and peak height of the flight
    platform::SequenceHandle refresher;  // the running flight
    float gravity = 1000;

    void OnStart() override;
    // Coin offset at `elapsed` seconds of flight, and whether it has landed.
    platform::Vec3 FlightPosition(float elapsed, bool& landed) const;

  private:
    platform::Sequence Flight();
};

}  // namespace runehold

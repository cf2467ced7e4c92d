#pragma once
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

namespace runehold {

// Moves `node` in a straight line from `from` to `to` (local positions) over `seconds` of game time,
// starting at `from` at once; no time at all lands it on `to` on the next frame. Start it on `node`
// itself: the node outlives its own sequences, so the pointer stays good.
platform::Sequence RiseMotion(platform::Node* node, platform::Vec3 from, platform::Vec3 to, float seconds);

}  // namespace runehold

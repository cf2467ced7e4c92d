/*
 * Slides a node along a straight line as a coroutine, recomputing its position each frame from the
 * game clock.
 */
#include "battle/RiseMotion.h"

#include <algorithm>

#include "platform/Engine.h"

namespace runehold {

platform::Sequence RiseMotion(platform::Node* node, platform::Vec3 from, platform::Vec3 to, float seconds) {
    node->localPosition = from;
    const double start = node->engine().clock().time();
    while (true) {
        co_await platform::NextFrame();
        const double elapsed = node->engine().clock().time() - start;
        // The cap at 1 prevents overshoot, and a non-positive duration skips the division.
        const float f = seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / seconds)) : 1.0f;
        node->localPosition = from + (to - from) * f;
        if (f >= 1.0f) break;
    }
}

}  // namespace runehold

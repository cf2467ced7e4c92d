#include "battle/UIGoldEffect.h"

#include "core/GAMEManager.h"
#include "platform/Engine.h"
#include "services/SoundManagerBase.h"

namespace runehold {

void UIGoldEffect::OnStart() {
    auto& rnd = engine().random();
    int x = rnd.Range(-150, 150);
    int y = rnd.Range(120, 180);
    topPos = {static_cast<float>(x), static_cast<float>(y), 0};
    UIEffect::OnStart();
    if (!IsSequenceRunning(refresher)) refresher = StartSequence(Flight());
}

platform::Vec3 UIGoldEffect::FlightPosition(float e, bool& landed) const {
    landed = false;
    float t = 0.8f * duration;
    float h = t / 2;
    if (h <= 0 || e >= duration) {
        // No flight time (or the flight is over): the coin lies at its landing point.
        landed = true;
        return {topPos.x, 0, 0};
    }
    // The launch speed that makes the coin pass topPos.y at time h.
    float v = (topPos.y + h * (gravity * h) * 0.5f) / h;
    float y = e * v - e * (gravity * e) * 0.5f;
    if (y <= 0 && e > h) {
        landed = true;
        return {e / t * topPos.x, 0, 0};
    }
    return {e / t * topPos.x, y, 0};
}

platform::Sequence UIGoldEffect::Flight() {
    Sound().Play("coin_drop");
    double start = engine().clock().time();
    while (true) {
        bool landed = false;
        platform::Vec3 p = FlightPosition(static_cast<float>(engine().clock().time() - start), landed);
        if (pos) pos->localPosition = p;
        if (landed) break;
        co_await platform::NextFrame();
    }
}

}  // namespace runehold

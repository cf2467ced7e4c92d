#include "battle/UIDamageEffect.h"

#include <algorithm>

#include "platform/Engine.h"

namespace runehold {

void UIDamageEffect::SetCritical(bool critical) {
    isCritical_ = critical;
    textColor = critical ? platform::Color{1, 0, 0, 1} : platform::Color{1, 1, 1, 1};
    maxTextSize = critical ? 80 : 50;
}

void UIDamageEffect::SetValue(BigInt value) {
    text = value.ToString();
}

void UIDamageEffect::OnStart() {
    UIEffect::OnStart();
    // The rise starts where the number was placed.
    StartSequence(Rise(localPosition + riseFrom, localPosition + riseTo));
}

platform::Sequence UIDamageEffect::Rise(platform::Vec3 from, platform::Vec3 to) {
    localPosition = from;
    double start = engine().clock().time();
    while (true) {
        co_await platform::NextFrame();
        double elapsed = engine().clock().time() - start;
        float f = riseTime > 0 ? static_cast<float>(std::min(1.0, elapsed / riseTime)) : 1.0f;
        localPosition = from + (to - from) * f;
        if (f >= 1.0f) break;
    }
}

}  // namespace runehold

/*
 * Shows a hit's number in a style set by SetCritical and lifts it once started.
 */
#include "battle/UIDamageEffect.h"

#include "battle/RiseMotion.h"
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
    SyncDisplay();
    // SetMapPosition may leave localPosition stale, so both ends are read after the sync: placed
    // at y 40, riseTo's default 80 ends at 120.
    StartSequence(RiseMotion(this, localPosition + riseFrom, localPosition + riseTo, riseTime));
}

}  // namespace runehold

/*
 * Starts an effect as a map object first, then plays its sound and, for a positive duration, times
 * its destruction.
 */
#include "battle/UIEffect.h"

#include "core/Managers.h"
#include "services/SoundManagerBase.h"

namespace runehold {

void UIEffect::OnStart() {
    UIMapObject::OnStart();
    if (!soundName.empty()) Sound().Play(soundName);
    if (duration > 0) StartSequence(Life());
}

platform::Sequence UIEffect::Life() {
    co_await platform::Seconds(duration);
    Destroy();
}

}  // namespace runehold

#include "battle/UIEffect.h"

namespace runehold {

void UIEffect::OnStart() {
    UIMapObject::OnStart();
    if (duration > 0) StartSequence(Life());
}

platform::Sequence UIEffect::Life() {
    co_await platform::Seconds(duration);
    Destroy();
}

}  // namespace runehold

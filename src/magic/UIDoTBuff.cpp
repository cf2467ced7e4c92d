#include "magic/UIDoTBuff.h"

#include <cmath>

#include "battle/UIUnit.h"

namespace runehold {

void UIDoTBuff::PlayBuff() {
    RunOnManager(Ticks(platform::Ref<UIDoTBuff>(this)));
}

platform::Sequence UIDoTBuff::Ticks(platform::Ref<UIDoTBuff> self) {
    self->isStarted_ = true;
    self->StartBuff(self->type);
    const float d = self->GetDuration(self->rank, true);
    const float interval = self->interval;
    // The total is spread evenly over the ticks that fit in the duration; no interval, no ticks.
    const int n = interval > 0 ? static_cast<int>(std::floor(d / interval)) : 0;
    const double tick = n > 0 ? self->GetFinalBuffValue() / n : 0;
    for (int i = 0; i < n; ++i) {
        co_await platform::Seconds(interval);
        if (!self) co_return;
        UIUnit* unit = self->oneTarget.get();
        if (!unit || unit->state() == UnitState::Dead || unit->state() == UnitState::Destroy) break;
        unit->SetDoTDamage(BigInt(tick), self.get());
        if (!self) co_return;
    }
    self->EndBuff();
}

}  // namespace runehold

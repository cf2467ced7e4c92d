#include "battle/UITextEffect.h"

#include <algorithm>

#include "platform/Engine.h"

namespace runehold {

void UITextEffect::SetMType(MoneyType m) {
    mType_ = m;
    switch (m) {
        case MoneyType::RedGem:
            textColor = {1, 0, 0, 1};
            break;
        case MoneyType::GreenGem:
            textColor = {0, 1, 0, 1};
            break;
        case MoneyType::BlueGem:
            textColor = {0, 0, 1, 1};
            break;
        default:
            textColor = {1, 0.92f, 0.016f, 1};
            break;
    }
}

void UITextEffect::SetValue(BigInt value) {
    text = "+" + value.ToString();
}

void UITextEffect::SetText(std::string value) {
    text = std::move(value);
}

void UITextEffect::OnStart() {
    StartSequence(Rise(localPosition + riseFrom, localPosition + riseTo));
    if (duration > 0) StartSequence(Life());
}

platform::Sequence UITextEffect::Rise(platform::Vec3 from, platform::Vec3 to) {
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

platform::Sequence UITextEffect::Life() {
    co_await platform::Seconds(duration);
    Destroy();
}

}  // namespace runehold

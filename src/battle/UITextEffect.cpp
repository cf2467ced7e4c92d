/*
 * Holds the text and colour of a floating label, moves it from start to end offset once started,
 * and destroys it after a set life if it has one.
 */
#include "battle/UITextEffect.h"

#include "battle/RiseMotion.h"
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
    // Both offsets are added to the position at start, so place the node first. A duration shorter
    // than riseTime cuts the rise short.
    StartSequence(RiseMotion(this, localPosition + riseFrom, localPosition + riseTo, riseTime));
    if (duration > 0) StartSequence(Life());
}

platform::Sequence UITextEffect::Life() {
    co_await platform::Seconds(duration);
    Destroy();
}

}  // namespace runehold

#include "battle/UIBigGaugeBar.h"

#include <algorithm>

namespace runehold {

void UIBigGaugeBar::OnCreated() {
    if (hideOnFull) SetActive(false);
    slider = 0;
    Show();
}

void UIBigGaugeBar::Show() {
    if (platform::Image* f = fill.get()) f->SetFillAmount(slider);
    if (platform::Text* t = label.get()) t->SetText(hasValueText ? valueText : std::string());
}

float UIBigGaugeBar::Fill() const {
    // A zero or negative maximum reads as full rather than a NaN or infinite fill.
    if (!(maxValue_.value > 0)) return 1.0f;
    double f = currValue_.value / maxValue_.value;
    if (!(f > 0)) return 0.0f;
    return static_cast<float>(std::min(1.0, f));
}

void UIBigGaugeBar::SetMaxValue(BigInt v) {
    maxValue_ = v;
    slider = Fill();
    RefreshText();
    Show();
}

void UIBigGaugeBar::SetCurrValue(BigInt v) {
    currValue_ = v;
    if (v >= maxValue_) {
        if (hideOnFull) SetActive(false);
        slider = 1;
    } else {
        if (!activeSelf()) SetActive(true);
        slider = Fill();
    }
    RefreshText();
    Show();
}

void UIBigGaugeBar::SetValue(BigInt curr, BigInt max) {
    SetMaxValue(max);
    SetCurrValue(curr);
}

void UIBigGaugeBar::RefreshText() {
    if (!hasValueText) return;
    // Hits leave fractions: a unit still standing on less than one point must not read "0".
    const BigInt curr = currValue_.value > 0 && currValue_.value < 1 ? BigInt(1) : currValue_;
    if (showNormalValue)
        valueText = curr.ToString("N") + "/" + maxValue_.ToString("N");
    else
        valueText = curr.ToString() + "/" + maxValue_.ToString();
}

}  // namespace runehold

/*
 * Keeps a gauge whose slider stops at the maximum while its text shows the value as given.
 */
#include "battle/UIGaugeBar.h"

namespace runehold {

void UIGaugeBar::OnCreated() {
    if (hideOnFull) SetActive(false);
}

void UIGaugeBar::SetMaxValue(int32_t v) {
    maxValue_ = v;
    sliderMax = v;
    RefreshText();
}

void UIGaugeBar::SetCurrValue(int32_t v) {
    currValue_ = v;
    if (v < maxValue_) {
        if (!activeSelf()) SetActive(true);
        slider = v;
    } else {
        if (hideOnFull) SetActive(false);
        slider = maxValue_;
    }
    RefreshText();
}

void UIGaugeBar::SetValue(int32_t curr, int32_t max) {
    // The maximum goes first because SetCurrValue compares with it: 80 of 100 against an old
    // maximum of 50 would count as full.
    SetMaxValue(max);
    SetCurrValue(curr);
}

void UIGaugeBar::RefreshText() {
    if (hasValueText) valueText = std::to_string(currValue_) + "/" + std::to_string(maxValue_);
}

}  // namespace runehold

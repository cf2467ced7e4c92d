/*
 * Holds an on/off state and mirrors it, inverted, into the button's usable look. A click flips it
 * and raises onToggle, while SetOnOff raises the event only on request.
 */
#include "ui/UICustomToggle.h"

namespace runehold {

void UICustomToggle::OnCreated() {
    UICustomButton::OnCreated();
    isOn_ = startValue;
    SetView();
    onClick.AddListener(this, [this] { Flip(); });
}

void UICustomToggle::Flip() {
    isOn_ = !isOn_;
    SetView();
    onToggle.Invoke(isOn_);
}

void UICustomToggle::SetIsOn(bool on) {
    isOn_ = on;
    SetView();
}

void UICustomToggle::SetOnOff(bool onOff, bool notify) {
    SetIsOn(onOff);
    if (notify) onToggle.Invoke(onOff);
}

}  // namespace runehold

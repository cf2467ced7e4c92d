/*
 * Adds a click sound, a usable look and hold-to-repeat to the platform button. SetUsable changes
 * the look only when the state changes, while a pointer press starts a sequence that repeats the
 * click until the pointer lifts or leaves, or the button turns unusable.
 */
#include "ui/UICustomButton.h"

#include "core/GAMEManager.h"
#include "platform/widgets/Image.h"
#include "services/SoundManagerBase.h"

namespace runehold {

void UICustomButton::OnCreated() {
    Button::OnCreated();
    onClick.AddListener(this, [this] { PlayClickSound(); });
}

void UICustomButton::PlayClickSound() {
    if (!playSound) return;
    auto* gm = GAMEManager::instance();
    if (auto* sound = gm ? gm->soundMgr() : nullptr) sound->Play(soundName.empty() ? defaultSoundName : soundName);
}

void UICustomButton::SetUsable(bool usable) {
    if (isUsable_ == usable) return;
    isUsable_ = usable;
    platform::Graphic* g = targetGraphic.get();
    if (!g) return;
    auto* image = usableTrans == kSpriteLook ? dynamic_cast<platform::Image*>(g) : nullptr;
    // A picture swap with no picture for the unusable look would leave a blank box: dim it instead.
    const bool tint = usableTrans == kTintLook || (image && spriteState.disabledSprite.empty());
    if (tint) {
        // The graphic's own colour is kept and tinted, so a coloured button stays its colour.
        if (!hasDefaultColor_) {
            defaultColor_ = g->color;
            hasDefaultColor_ = true;
        }
        g->color = defaultColor_ * (usable ? colors.normalColor : colors.disabledColor);
    } else if (usableTrans == kSpriteLook) {
        if (!image) return;
        if (!usable) {
            // Remembered at each change to unusable, so a picture replaced while the button was
            // usable is the one that returns.
            defaultSprite = image->sprite;
            image->sprite = spriteState.disabledSprite;
        } else if (!defaultSprite.empty()) {
            image->sprite = defaultSprite;
        }
    }
}

void UICustomButton::StopPressing() {
    StopSequence(onPressAction_);
}

void UICustomButton::OnDisabled() {
    Button::OnDisabled();
    onPressAction_ = {};
}

void UICustomButton::OnPointerDown(const platform::PointerEvent& e) {
    Button::OnPointerDown(e);
    if (!doPressAction || !IsInteractable()) return;
    // Ends an earlier repeat first, so that two sequences never click side by side.
    StopPressing();
    onPressAction_ = StartSequence(OnPressAction());
}

void UICustomButton::OnPointerUp(const platform::PointerEvent& e) {
    Button::OnPointerUp(e);
    StopPressing();
}

void UICustomButton::OnPointerExit(const platform::PointerEvent& e) {
    Button::OnPointerExit(e);
    StopPressing();
}

// Waiting comes before the first press, so a short tap causes no repeat. With the default minimum
// of 0.1 the waits are 0.5, 0.4, 0.3, 0.2 and then 0.1 s, putting the first repeats at about 0.5,
// 0.9, 1.2, 1.4 and 1.5 s.
platform::Sequence UICustomButton::OnPressAction() {
    // The wait shrinks by 0.1 s a click down to the shortest interval.
    float interval = 0.5f;
    for (;;) {
        if (!isUsable_) co_return;
        co_await platform::Seconds(interval);
        Press();
        if (interval > onPressMinInterval) {
            interval -= 0.1f;
            if (interval < onPressMinInterval) interval = onPressMinInterval;
        }
    }
}

}  // namespace runehold

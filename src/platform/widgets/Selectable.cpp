/*
 * Derives one state from the interactable flag, the canvas groups above and the pointer flags, and
 * shows it on the target graphic. The pointer handlers change a flag and call RefreshLook, which
 * works the state out afresh, so it can be called repeatedly and in any order.
 */
#include "platform/widgets/Selectable.h"

#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"

namespace platform {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(*this);
}

void Selectable::SetInteractable(bool on) {
    if (interactable == on) return;
    interactable = on;
    RefreshLook();
}

SelectionState Selectable::currentState() const {
    // The order of the tests is the priority: losing interaction hides a press, and a press
    // outranks hovering. A pressed selectable stays Pressed when the pointer leaves, since the
    // exit handler clears only the inside flag.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_) return SelectionState::Pressed;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    SelectionState s = currentState();
    switch (transition) {
        case Transition::ColorTint: {
            Color c = colors.normalColor;
            if (s == SelectionState::Highlighted) c = colors.highlightedColor;
            if (s == SelectionState::Pressed) c = colors.pressedColor;
            if (s == SelectionState::Disabled) c = colors.disabledColor;
            g->tint = c * colors.colorMultiplier;
            break;
        }
        case Transition::SpriteSwap:
            if (auto* img = dynamic_cast<Image*>(g)) {
                const std::string* sprite = nullptr;
                if (s == SelectionState::Highlighted) sprite = &spriteState.highlightedSprite;
                if (s == SelectionState::Pressed) sprite = &spriteState.pressedSprite;
                if (s == SelectionState::Disabled) sprite = &spriteState.disabledSprite;
                // Normal chooses no picture, so this clears the override left by an earlier state.
                img->overrideSprite = sprite ? *sprite : std::string();
            }
            break;
        case Transition::None:
            break;
    }
}

void Selectable::OnCreated() {
    if (!targetGraphic)
        for (Node* c : children())
            if (auto* g = dynamic_cast<Graphic*>(c)) {
                targetGraphic = g;
                break;
            }
    // Interactable flags and groups above may change from anywhere; the look catches up each frame.
    EnableUpdate(pollLooks);
}

void Selectable::OnEnabled() {
    RefreshLook();
}

void Selectable::OnDisabled() {
    // Both flags are dropped so that a press or hover in progress is not still shown when the
    // widget is enabled again.
    pointerInside_ = pointerDown_ = false;
    RefreshLook();
}

void Selectable::OnUpdate() {
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // A press that begins while interaction is off is not remembered. The release handler has no
    // such test, so a selectable switched off during a press still clears its flag.
    if (!IsInteractable()) return;
    pointerDown_ = true;
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pointerDown_ = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    // Recorded even while interaction is off, so the highlight appears at the first refresh after
    // it is allowed.
    pointerInside_ = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    pointerInside_ = false;
    RefreshLook();
}

}  // namespace platform

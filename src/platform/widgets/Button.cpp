/*
 * Sends pointer clicks and direct calls through one check, so neither raises onClick on an
 * unusable button.
 */
#include "platform/widgets/Button.h"

namespace platform {

bool Button::Press() {
    if (isDestroyed() || !activeInHierarchy() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

}  // namespace platform

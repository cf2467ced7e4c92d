/*
 * Gives an OK close the box's state through onCheckOK; a close without OK runs onCancel instead.
 */
#include "ui/UICheckMessagePopup.h"

namespace runehold {

void UICheckMessagePopup::SetOnOK(std::function<void(bool)> callback, const std::string& okText) {
    onCheckOK = std::move(callback);
    SetButtonText(0, okText);
}

void UICheckMessagePopup::RunCloseAction() {
    if (isOK) {
        // Calling a copy keeps the action alive even if it replaces the member.
        auto action = onCheckOK;
        if (action) action(isChecked);
        return;
    }
    auto action = onCancel;
    if (action) action();
}

}  // namespace runehold

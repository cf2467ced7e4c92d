/*
 * Runs one of two stored callbacks according to how the popup was left. With autoClose a button
 * only records the choice in isOK and calls Close, and OnClose then runs the matching callback;
 * without it the button runs its callback directly and the window stays open.
 */
#include "ui/UIMessagePopup.h"

namespace runehold {

void UIMessagePopup::SetButtonText(size_t index, const std::string& text) {
    if (text.empty() || index >= buttonTexts.size()) return;
    if (auto* t = buttonTexts[index].get()) t->SetText(text);
}

void UIMessagePopup::SetOnOK(std::function<void()> callback, const std::string& okText) {
    onOK = std::move(callback);
    SetButtonText(0, okText);
}

void UIMessagePopup::SetOnCancel(std::function<void()> callback, const std::string& cancelText) {
    onCancel = std::move(callback);
    SetButtonText(1, cancelText);
}

void UIMessagePopup::SetTitle(const std::string& title) {
    if (auto* t = titleText.get()) t->SetText(title);
}

void UIMessagePopup::SetMessage(const std::string& message) {
    if (auto* t = messageText.get()) t->SetText(message);
}

void UIMessagePopup::OnOK() {
    if (!autoClose) {
        if (onOK) {
            // Called through a copy, since the action may set a new onOK and would otherwise
            // destroy the function object while it runs.
            auto action = onOK;
            action();
        }
        return;
    }
    isOK = true;
    Close();
}

void UIMessagePopup::OnCancel() {
    if (!autoClose) {
        if (onCancel) {
            auto action = onCancel;
            action();
        }
        return;
    }
    isOK = false;
    Close();
}

bool UIMessagePopup::OnOpen() {
    bool go = UIWindow::OnOpen();
    // Each opening starts as cancelled, so a close that did not come through OnOK runs onCancel.
    isOK = false;
    return go;
}

void UIMessagePopup::OnClose() {
    UIWindow::OnClose();
    if (autoClose) RunCloseAction();
}

void UIMessagePopup::RunCloseAction() {
    // A copy: the action may open this popup again with new actions.
    auto action = isOK ? onOK : onCancel;
    if (action) action();
}

}  // namespace runehold

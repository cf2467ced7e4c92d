/*
 * Ties a popup's OK button to two check boxes: each setter stores its flag and recomputes the
 * button, and every close reports the acceptance to the intro screen.
 */
#include "ui/UITermPopup.h"

#include "ui/UICustomButton.h"
#include "ui/UIIntro.h"
#include "ui/UIManager.h"

namespace runehold {

bool UITermPopup::OnOpen() {
    bool go = UIWindow::OnOpen();
    RefreshOK();
    return go;
}

void UITermPopup::RefreshOK() {
    if (auto* btn = okBtn.get()) btn->SetUsable(firstIsChecked && secondIsChecked);
}

void UITermPopup::SetFirstCheck(bool check) {
    firstIsChecked = check;
    RefreshOK();
}

void UITermPopup::SetSecondCheck(bool check) {
    secondIsChecked = check;
    RefreshOK();
}

void UITermPopup::OnOK() {
    if (firstIsChecked && secondIsChecked) Close();
}

void UITermPopup::OnClose() {
    UIWindow::OnClose();
    UIIntro* intro = introUI.get();
    // A popup without a bound intro screen falls back to the window manager's.
    if (!intro)
        if (auto* ui = UIManager::instance()) intro = dynamic_cast<UIIntro*>(ui->introRef.get());
    if (intro) intro->SetCheckedTerms(1);
}

}  // namespace runehold

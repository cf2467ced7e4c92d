#include "ui/UIMenu.h"

#include "ui/UIManager.h"

namespace runehold {

void UIMenu::SetNew(bool isNew) {
    if (auto* icon = newIcon.get()) icon->SetActive(isNew);
}

void UIMenu::SetLocked(bool locked) {
    isLocked = locked;
    if (auto* image = lockedImage.get()) image->SetActive(locked);
}

void UIMenu::OnClose() {
    UIWindow::OnClose();
    if (UIManager* ui = UIManager::instance()) ui->CloseMenu(this);
}

}  // namespace runehold

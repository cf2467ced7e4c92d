#include "ui/UIMenu.h"

#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "ui/UIManager.h"

namespace runehold {

void UIMenu::SetNew(bool isNew) {
    if (auto* icon = newIcon.get()) icon->SetActive(isNew);
}

void UIMenu::SetLocked(bool locked) {
    isLocked = locked;
    if (auto* image = lockedImage.get()) image->SetActive(locked);
}

void UIMenu::RefreshLock() {
    if (!hasProgressLock()) return;
    const UIPlayer& wallet = Wallet();
    const int bestDay = wallet.maxStageNo();
    const bool reborn = wallet.rebirthCount() > 0;
    if (unlockDay > 0) unlockCount = unlockDay;
    SetLocked(bestDay < unlockDay || (unlockNeedsRebirth && !reborn));
}

void UIMenu::OnClose() {
    // Before the base: an instant menu is destroyed there, and the manager finds it no more.
    if (UIManager* ui = UIManager::instance()) ui->CloseMenu(this);
    UIWindow::OnClose();
}

}  // namespace runehold

/*
 * Keeps the window open only while the stored "ReviewIsDone" is not 1. GoToReviewLink stores that
 * 1 before it opens the store page, so later openings close themselves.
 */
#include "ui/UIReviewPopup.h"

#include "core/GAMEManager.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/AppServices.h"

namespace runehold {

bool UIReviewPopup::isDone() {
    return CryptedPlayerPrefs::GetInt("ReviewIsDone", 0) == 1;
}

std::string UIReviewPopup::ReviewLink() {
    auto* gm = GAMEManager::instance();
    // Without a game manager the link is the bare prefix with no package id.
    return std::string(kStorePrefix) + (gm ? gm->appServices().PackageId() : std::string());
}

bool UIReviewPopup::OnOpen() {
    bool go = UIWindow::OnOpen();
    if (!isDone()) return go;
    // Answered before: gone at once, without either animation.
    const bool tween = closeTween;
    closeTween = false;
    Close();
    // Put back so that later closes follow the window's own setting again.
    closeTween = tween;
    return false;
}

void UIReviewPopup::GoToReviewLink() {
    CryptedPlayerPrefs::SetInt("ReviewIsDone", 1);
    if (auto* gm = GAMEManager::instance()) gm->appServices().OpenUrl(ReviewLink());
    Close();
}

}  // namespace runehold

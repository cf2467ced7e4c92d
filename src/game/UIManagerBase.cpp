#include "core/UIManagerBase.h"

#include "core/GAMEManager.h"
#include "core/IntroBase.h"
#include "core/MapHost.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIStageRewardPopup.h"
#include "services/SocialManagerBase.h"

namespace runehold {

UIManagerBase::UIManagerBase() = default;
UIManagerBase::~UIManagerBase() = default;

MapHost* UIManagerBase::battleMap() const {
    return battleMapRef.get();
}

void UIManagerBase::PlayOpening() {
    // No story to show: it counts as skipped at once.
    auto* gm = GAMEManager::instance();
    if (!gm) return;
    gm->SetIsFirstPlay(false);
    Social().SetFirstNotifications();
    gm->Init();
}

IntroBase* UIManagerBase::OpenIntro() {
    IntroBase* intro = introRef.get();
    if (!intro) return nullptr;
    intro->SetActive(true);
    intro->SetState(IntroState::Start);
    return intro;
}

void UIManagerBase::OpenIdleRewardPopup(RewardType rwdType, UIMoney* reward) {
    // No popup to choose in: the plain reward is taken.
    (void)rwdType;
    if (reward && reward->Use()) reward->Remove();
}

void UIManagerBase::OpenStageRewardPopup() {
    if (UIStageRewardPopup* popup = stageRewardPopup.get()) {
        popup->SetActive(true);
        popup->Open();
    }
}

void UIManagerBase::RefreshStageRewardPopup() {
    if (UIStageRewardPopup* popup = stageRewardPopup.get()) popup->Refresh();
}

void UIManagerBase::ShowRewardView(const std::vector<UIItem*>& items) {
    // Nothing to look at: the items were given before they were shown, and the view closes at once
    // as the real one does: used items go, the rest (a rune now in the inventory) are only hidden.
    for (UIItem* item : items) {
        if (!item) continue;
        if (item->isUsed)
            item->Remove();
        else
            item->Hide();
    }
}

}  // namespace runehold

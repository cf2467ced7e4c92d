/*
 * Makes the ad-skip item, from the object manager or as a plain child of the wallet, and on use
 * sets allAdsSkip on the ads manager.
 */
#include "economy/UIAdsSkip.h"

#include "battle/ObjectManager.h"
#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "economy/UIPlayer.h"
#include "platform/Engine.h"
#include "services/AdsManagerBase.h"

namespace runehold {

UIAdsSkip* UIAdsSkip::Create() {
    if (UIAdsSkip* item = Objects().CreateAdsSkipItem()) return item;
    auto* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    platform::Node* parent = UIPlayer::instance();
    if (!parent) parent = &engine->sceneRoot();
    auto* item = parent->AddChild<UIAdsSkip>();
    item->SetName("AdsSkip");
    item->itemName = "AdsSkip";
    return item;
}

bool UIAdsSkip::Use() {
    auto* gm = GAMEManager::instance();
    AdsManagerBase* ads = gm ? gm->adsMgr() : nullptr;
    // The manager is tested before UIItem::Use marks the item, so a use without one leaves it
    // unused.
    if (!ads || !UIItem::Use()) return false;
    ads->allAdsSkip = true;
    return true;
}

}  // namespace runehold

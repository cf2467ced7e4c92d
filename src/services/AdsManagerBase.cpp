/*
 * Shows a rewarded ad and runs one of the two actions stored by ShowAds, depending on the answer.
 * OnAdsRewarded clears adsIsPlaying but leaves the sound muted, so an OnAdsCompleted after it only
 * unmutes; one that finds the flag still set runs the failure action.
 */
#include "services/AdsManagerBase.h"

#include "core/GAMEManager.h"
#include "core/Managers.h"
#include "core/TimeManager.h"
#include "services/SoundManagerBase.h"

namespace runehold {

void AdsManagerBase::ShowAds(const std::string& adsType, std::function<void()> callback,
                             std::function<void()> rejectCallback) {
    GAMEManager* gm = GAMEManager::instance();
    if (allAdsSkip || (gm && gm->testMode)) {
        // Without a success action a skipped ad is not counted either.
        if (!callback) return;
        AddAdsCount(1);
        callback();
        return;
    }
    if (!AdsIsReady(adsType)) {
        if (rejectCallback) rejectCallback();
        return;
    }
    if (TimeManager::timeState == TimeState::Play) Time().PauseHard();
    Sound().Mute(true);
    // The flag and both actions are in place before PresentAd, so an answer arriving during that
    // call finds them.
    adsIsPlaying = true;
    onSuccess_ = std::move(callback);
    onFailure_ = std::move(rejectCallback);
    PresentAd(adsType);
}

void AdsManagerBase::OnAdsRewarded() {
    AddAdsCount(1);
    // Taken out first: the action may ask for the next ad.
    auto success = std::move(onSuccess_);
    onSuccess_ = nullptr;
    onFailure_ = nullptr;
    adsIsPlaying = false;
    if (success) success();
}

void AdsManagerBase::OnAdsCompleted() {
    Sound().Mute(false);
    if (adsIsPlaying) {
        // The ad ended without a reward.
        auto failure = std::move(onFailure_);
        onSuccess_ = nullptr;
        onFailure_ = nullptr;
        adsIsPlaying = false;
        if (failure) failure();
    }
}

void AdsManagerBase::OnAdsLeftApplication() {
    Sound().Mute(false);
    adsIsPlaying = false;
}

}  // namespace runehold

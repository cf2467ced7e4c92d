#pragma once
#include <functional>
#include <string>

#include "platform/Node.h"

namespace runehold {

// What the game asks of the rewarded-ads manager, which derives from this. The base runs the
// showing of an ad: game time stops and every sound is muted while the ad plays, and the answer of
// the ads service (rewarded, completed, the player leaving through the ad) unmutes and runs the
// caller's success or failure action. The stand-in never has an ad ready (there is no ads service
// on this device), so it only ever refuses, or pays at once in the ad-skip state.
class AdsManagerBase : public platform::Node {
  public:
    // Every rewarded ad pays out without playing (the ad-skip item).
    bool allAdsSkip = false;
    // An ad is on the screen and has not reported its reward yet.
    bool adsIsPlaying = false;

    virtual bool AdsIsReady(const std::string& adsId) {
        (void)adsId;
        return allAdsSkip;
    }

    // Shows a rewarded ad. Skipped ads (and test mode) count and pay at once; with no ad ready the
    // failure action runs and nothing else happens. The window that asked resumes game time.
    virtual void ShowAds(const std::string& adsType, std::function<void()> callback,
                         std::function<void()> rejectCallback);

    // ---- the ads service's answers while an ad plays
    void OnAdsRewarded();
    void OnAdsCompleted();
    void OnAdsLeftApplication();

    // Counted ads (towards the ad reward); the rewards themselves come with the ads manager.
    virtual void AddAdsCount(int count) { countedAds_ += count; }
    int countedAds() const { return countedAds_; }

  protected:
    // Hands the loaded ad to the platform's ads service, which answers through the On... calls.
    virtual void PresentAd(const std::string& adsType) { (void)adsType; }

  private:
    std::function<void()> onSuccess_;
    std::function<void()> onFailure_;
    int countedAds_ = 0;
};

}  // namespace runehold

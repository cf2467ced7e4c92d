#pragma once
#include <string>

#include "platform/Node.h"

namespace runehold {

// What the core asks of the rewarded-ads manager, which derives from this. The stand-in never has
// an ad ready (there is no ads service on this device).
class AdsManagerBase : public platform::Node {
  public:
    // Every rewarded ad pays out without playing (the ad-skip item).
    bool allAdsSkip = false;

    virtual bool AdsIsReady(const std::string& adsId) {
        (void)adsId;
        return false;
    }
};

}  // namespace runehold

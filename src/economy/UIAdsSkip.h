#pragma once
#include "economy/UIItem.h"

namespace runehold {

// Taking it makes every rewarded ad pay out without playing.
class UIAdsSkip : public UIItem {
  public:
    // The object manager's ad-skip template, or a plain one without it.
    static UIAdsSkip* Create();

    void Hide() override { SetActive(false); }
    bool Get() override { return Use(); }
    // Once only; false without an ads manager to switch.
    bool Use() override;
    void Remove() override { Destroy(); }
};

}  // namespace runehold

#pragma once
#include <string>

#include "battle/UIEffect.h"
#include "core/BigInt.h"
#include "platform/Math.h"

namespace runehold {

// The floating damage number: red and large for a critical hit, white otherwise; rises from where
// it is placed.
class UIDamageEffect : public UIEffect {
  public:
    // ---- template data: the rise, relative to where the number is placed (display units)
    platform::Vec3 riseFrom;
    platform::Vec3 riseTo{0, 80, 0};
    float riseTime = 0.5f;

    // ---- shown
    std::string text;
    platform::Color textColor;
    int maxTextSize = 50;

    bool isCritical() const { return isCritical_; }
    void SetCritical(bool critical);
    // The value in the short number form.
    void SetValue(BigInt value);

    void OnStart() override;

  private:
    bool isCritical_ = false;
};

}  // namespace runehold

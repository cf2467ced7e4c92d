#pragma once
#include <cstdint>
#include <string>

#include "platform/Node.h"

namespace runehold {

// A bar for a whole-number value; the slider counts in whole units up to the maximum.
class UIGaugeBar : public platform::Node {
  public:
    // ---- template data
    bool hideOnFull = false;
    bool hasValueText = true;

    // ---- shown
    int32_t slider = 0;
    int32_t sliderMax = 1;
    std::string valueText;

    int32_t maxValue() const { return maxValue_; }
    void SetMaxValue(int32_t v);
    int32_t currValue() const { return currValue_; }
    void SetCurrValue(int32_t v);
    void SetValue(int32_t curr, int32_t max);
    void SetValue(int32_t curr) { SetCurrValue(curr); }

    void OnCreated() override;

  private:
    void RefreshText();

    int32_t maxValue_ = 1;
    int32_t currValue_ = 0;
};

}  // namespace runehold

#pragma once
#include <string>

#include "core/BigInt.h"
#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"

namespace runehold {

// A bar for a large-number value (health, mana, the boss bar): fill = current / maximum, at most 1,
// with an optional "current/maximum" text. With hideOnFull the bar shows only while not full.
class UIBigGaugeBar : public platform::Node {
  public:
    // ---- template data
    bool showNormalValue = false;  // full numbers instead of the short form in the text
    bool hideOnFull = false;
    bool hasValueText = true;
    int32_t overFloatCount = 0;  // kept for the layout; not used
    // What shows the bar, both optional: a filled picture that follows `slider` and a text that
    // follows `valueText`.
    platform::Ref<platform::Image> fill;
    platform::Ref<platform::Text> label;

    // ---- shown
    float slider = 0;  // fill, 0..1
    std::string valueText;

    BigInt maxValue() const { return maxValue_; }
    void SetMaxValue(BigInt v);
    BigInt currValue() const { return currValue_; }
    void SetCurrValue(BigInt v);
    // Maximum first, then current.
    void SetValue(BigInt curr, BigInt max);
    void SetValue(BigInt curr) { SetCurrValue(curr); }

    void OnCreated() override;

  private:
    float Fill() const;
    void RefreshText();
    void Show();

    BigInt maxValue_ = BigInt(1);
    BigInt currValue_ = BigInt(0);
};

}  // namespace runehold

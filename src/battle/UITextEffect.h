#pragma once
#include <string>

#include "core/BigInt.h"
#include "economy/MoneyType.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Sequence.h"

namespace runehold {

// A floating gain ("+" and an amount, coloured by money kind) or a plain text such as "Lv. 12".
class UITextEffect : public platform::Node {
  public:
    // ---- template data
    platform::Vec3 riseFrom;
    platform::Vec3 riseTo{0, 60, 0};
    float riseTime = 0.8f;
    float duration = 0;  // seconds; 0 or less = stays

    // ---- shown
    std::string text;
    platform::Color textColor{1, 0.92f, 0.016f, 1};

    MoneyType mType() const { return mType_; }
    // Red for red gems, green for green gems, blue for blue gems, yellow for the rest.
    void SetMType(MoneyType m);
    void SetValue(BigInt value);  // "+" and the short number form
    void SetText(std::string value);

    void OnStart() override;

  private:
    platform::Sequence Life();
    MoneyType mType_ = MoneyType::Undefined;
};

}  // namespace runehold

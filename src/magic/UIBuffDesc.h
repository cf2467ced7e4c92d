#pragma once
#include <string>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

class UIBuff;

// One row of a menu that shows a buff: level, name and value texts, white while active, grey
// otherwise. The row keeps the texts it shows; the text widgets (when the row has them) mirror them.
class UIBuffDesc : public platform::Node {
  public:
    platform::Ref<platform::Node> buffLevel;  // may be absent
    platform::Ref<platform::Node> buffName;
    platform::Ref<platform::Node> buffValue;

    // What the row shows.
    std::string levelText, nameText, valueText;
    platform::Color textColor;

    static constexpr platform::Color kActiveColor{1, 1, 1, 1};
    static constexpr platform::Color kInactiveColor{0.5f, 0.5f, 0.5f, 1};

    void SetBuff(UIBuff* buff, bool isActive, const std::string& namePrefix);
};

}  // namespace runehold

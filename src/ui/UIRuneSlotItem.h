#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace runehold {

class UIRuneSlot;
class UIUnit;

// One unit's row of the rune menu: its picture, its level and a view of each of its rune slots.
class UIRuneSlotItem : public platform::Widget {
  public:
    // ---- template data
    platform::Ref<platform::Image> iconImg;
    platform::Ref<platform::Text> levelText;
    std::vector<platform::Ref<UIRuneSlot>> runeSlots;

    // ---- state
    platform::Ref<UIUnit> unit;

    // Shows `ownerUnit`'s picture, level and slots (as many as both the unit and the row have).
    void Init(UIUnit* ownerUnit);
};

}  // namespace runehold

#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"

namespace runehold {

// One row of a unit's statistics panel: a name and a value.
class UIDetailItem : public platform::Widget {
  public:
    platform::Ref<platform::Text> detailName;
    platform::Ref<platform::Text> valueText;

    void Set(const std::string& name, const std::string& value);
};

}  // namespace runehold

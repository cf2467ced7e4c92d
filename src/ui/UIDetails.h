#pragma once
#include <string>
#include <vector>

#include "magic/BuffType.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UIUnit;
class UIDetailItem;

// The statistics panel of a unit: its attack, critical values and speed, the element bonuses, and a
// row for every buff of the listed kinds it has.
class UIDetails : public UIWindow {
  public:
    // ---- template data
    platform::Ref<platform::Text> nameText;
    std::vector<platform::Ref<platform::Text>> statusValues;  // three or four
    std::vector<platform::Ref<UIDetailItem>> elemDetails;     // one per element kind, Fire first
    std::vector<BuffTarget> detailTargets;
    std::vector<BuffType> detailTypes;
    std::vector<platform::Color> buffColors;
    platform::Ref<platform::Node> grid;  // where the buff rows go
    std::vector<std::string> prefDetail;  // the row template (one name)

    platform::Ref<UIUnit> oneTarget;

    void SetOneTarget(UIUnit* unit);
    void RefreshDetails();
    // The buff rows made by the last refresh.
    size_t buffRowCount() const { return buffRows_.size(); }

  protected:
    bool OnOpen() override;

  private:
    std::vector<platform::Ref<UIDetailItem>> buffRows_;
};

}  // namespace runehold

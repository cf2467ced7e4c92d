#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UICustomButton;

// The wizard's abilities: the points left and in all, each ability's level and value, and a button
// per ability that spends one point on it.
class UIAbilityView : public UIWindow {
  public:
    // ---- template data
    platform::Ref<platform::Text> remainPointText, totalPointText;
    std::vector<platform::Ref<platform::Text>> abilityLevels, abilityTexts;  // one per ability
    std::vector<platform::Ref<UICustomButton>> abilityBtns;

    void Refresh();
    // Button `idx`: one point into ability `idx` when a point is left and the ability is not at its top.
    void LevelUpAbility(int idx);

    void OnCreated() override;

  protected:
    bool OnOpen() override;
};

}  // namespace runehold

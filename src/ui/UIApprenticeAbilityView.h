#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UIAbilityItem;
class UIApprentice;

// The level-up buffs of one apprentice, one line per threshold.
class UIApprenticeAbilityView : public UIWindow {
  public:
    // ---- template data
    platform::Ref<platform::Text> nameText;
    std::vector<platform::Ref<UIAbilityItem>> abilityItems;

    UIApprentice* appr() const;
    // Binds the window to `a` and shows its buffs.
    void SetAppr(UIApprentice* a);
    void Refresh();

  private:
    platform::Ref<UIApprentice> appr_;
};

}  // namespace runehold

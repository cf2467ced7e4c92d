#pragma once
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "ui/UIMenu.h"

namespace runehold {

class UIApprentice;
class UIApprenticeAbilityView;
class UIApprenticeListItem;
class UIDetails;

// The apprentices: a row for each hired one and one for the next to hire.
class UIApprenticeMenu : public UIMenu {
  public:
    // ---- template data
    platform::Ref<platform::Node> apprGrid;
    std::vector<std::string> prefApprItem;  // the row template (one name)
    float apprItemSpacing = 330;            // rows go down the grid this far apart
    platform::Ref<UIApprenticeAbilityView> abilityView;
    platform::Ref<UIDetails> apprDetails;  // optional: else the window manager's

    // ---- run time
    std::vector<platform::Ref<UIApprenticeListItem>> apprItemList;

    // The live game's apprentice menu, or null.
    static UIApprenticeMenu* instance();

    void Refresh() override;
    void InitApprenticeList();
    void RemoveList();
    UIApprenticeListItem* GetItem(int idx) const;
    void ShowDetails(UIApprentice* appr);
    void ShowAbilities(UIApprentice* appr);

  protected:
    bool OnOpen() override;
};

}  // namespace runehold

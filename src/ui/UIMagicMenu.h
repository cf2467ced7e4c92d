#pragma once
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Widget.h"
#include "ui/UIMenu.h"

namespace runehold {

class UIMagicInfo;
class UIMagicListItem;
class UISelectMagic;
class UISkill;

// Every learned magic with its values and level-up, and the way into the wizard's three magic
// slots: a row's equip button opens the slot choice with that magic.
class UIMagicMenu : public UIMenu {
  public:
    // ---- template data
    platform::Ref<UISelectMagic> selectMagic;
    platform::Ref<UIMagicInfo> magicInfo;
    platform::Ref<platform::Widget> magicGrid;
    std::vector<std::string> prefMagicItem;  // one template name: a row
    float rowHeight = 260;

    // ---- state
    std::vector<platform::Ref<UIMagicListItem>> magicItemList;
    platform::Ref<UISkill> selectedMagic;

    static UIMagicMenu* Current();

    void InitMagicList();
    void Refresh() override;
    void ChangeMagic(UISkill* newMagic);
    void RefreshMagicList();
    UIMagicListItem* GetFirstUnequippedMagicItem(int typeNo) const;
    // The row showing `magic`, or null.
    UIMagicListItem* GetItemOf(const UISkill* magic) const;
    void ShowMagicInfo(UISkill* magic);

    void OnCreated() override;

  protected:
    bool OnOpen() override;
    void OnClose() override;
};

}  // namespace runehold

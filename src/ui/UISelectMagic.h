#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UIMagicListItem;
class UIMagicMenu;

// The choice of the wizard's magic slot for the magic menu's chosen magic: each slot takes magics of
// its own type only, and slots 1 and 2 open at their stages.
class UISelectMagic : public UIWindow {
  public:
    static constexpr int kSlots = 3;

    // ---- template data, per slot
    platform::Ref<UIMagicMenu> magicMenu;
    std::vector<platform::Ref<UIMagicListItem>> equippedMagics;
    std::vector<platform::Ref<platform::Node>> magicObjects;
    std::vector<platform::Ref<platform::Node>> disableLayers;
    std::vector<platform::Ref<platform::Text>> disableTexts;

    void Refresh();
    // A tap on slot `idx`.
    void SelectMagic(int idx);
    void SelectMagic0() { SelectMagic(0); }
    void SelectMagic1() { SelectMagic(1); }
    void SelectMagic2() { SelectMagic(2); }

  protected:
    bool OnOpen() override;
};

}  // namespace runehold

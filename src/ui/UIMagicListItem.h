#pragma once
#include <cstdint>
#include <vector>

#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace runehold {

class UIBuffDesc;
class UIGaugeBar;
class UICustomButton;
class UIMagicMenu;
class UISkill;

// A row of the magic menu (and of the slot choice): one learned magic with its damage, element,
// target priority, level-up buffs, scrolls and red-gem price, its level-up and equip buttons.
class UIMagicListItem : public platform::Widget {
  public:
    // ---- template data
    platform::Ref<platform::Text> magicName, level, levelUpCost, equipText;
    platform::Ref<platform::Image> magicTypeImage, magicIcon, rankBG;
    platform::Ref<platform::Node> newIcon, selectableLayer;
    std::vector<platform::Ref<platform::Text>> magicDescValues;  // damage, element, priority
    std::vector<platform::Ref<UIBuffDesc>> collectBuffDescs;
    platform::Ref<UIGaugeBar> scrollCostBar;
    platform::Ref<UICustomButton> equipBtn, levelUpBtn, infoBtn;

    // ---- state
    platform::Ref<UIMagicMenu> parent;
    bool isSelectable = false;
    int32_t scrollCost = 0;
    BigInt redGemCost;

    UISkill* magic() const { return magic_.get(); }
    void SetMagic(UISkill* m);
    void RefreshMagic();
    // The level-up button: one level for scrolls and red gems, through the magic's own action.
    void LevelUpMagic();
    // The equip button: opens the slot choice with this magic.
    void EquipMagic();
    void ShowInfo();
    void SetSelectable(bool selectable);

    void OnCreated() override;

  private:
    platform::Ref<UISkill> magic_;
};

}  // namespace runehold

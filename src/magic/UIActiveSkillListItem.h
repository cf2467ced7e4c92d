#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Widget.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace runehold {

class UIActiveSkill;

// A row of the tower menu that acquires and levels up one active skill with gold.
class UIActiveSkillListItem : public platform::Widget {
  public:
    // ---- template data (widgets)
    platform::Ref<platform::Image> skillImage;
    platform::Ref<platform::Text> skillName, skillDesc, level, cost, btnText;
    platform::Ref<platform::Button> levelUpBtn;

    // ---- run time
    bool upgradable = false;  // the button's usable look (the tower menu sets it)

    UIActiveSkill* skill() const { return skill_.get(); }
    // Shows icon, name and the button's word ("Upgrade" once acquired, else "Acquire"), then the rest.
    void SetSkill(UIActiveSkill* s);
    // Description, level and cost; "Lv.MAX", "0" and a locked button at the level limit.
    void RefreshButton();
    // The row's button: pays the gold and raises the level by `lvl`.
    void LevelUpSkill(int lvl);
    void SetUpgradable(bool value) { upgradable = value; }

    void OnCreated() override;

  private:
    bool AtLimit() const;

    platform::Ref<UIActiveSkill> skill_;
};

}  // namespace runehold

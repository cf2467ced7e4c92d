#pragma once
#include "economy/UIItem.h"
#include "platform/Ref.h"

namespace runehold {

class UIUnit;

// Levels for one unit (the tower, the wizard or an apprentice); itemCount is the number of levels.
class UILevelUpItem : public UIItem {
  public:
    // A level-up item of `v` levels for `u`: the object manager's template, or a plain one.
    static UILevelUpItem* Create(UIUnit* u, int v);

    platform::Ref<UIUnit> unit;

    // The unit's name and the text of "LevelUp"; only the latter without a unit.
    std::string ItemName() const override;
    void Hide() override { SetActive(false); }
    bool Get() override { return Use(); }
    // Once only: raises the unit's level by itemCount. False without a unit.
    bool Use() override;
    void Remove() override { Destroy(); }
};

}  // namespace runehold

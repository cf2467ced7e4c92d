#pragma once
#include <vector>

#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "ui/UIBase.h"

namespace runehold {

class UISkill;

// A magic's level-up buffs, one line each: the level it comes at, its name and value.
class UIMagicInfo : public UIWindow {
  public:
    // ---- template data
    std::vector<platform::Ref<platform::Text>> levelUpBuffs;
    platform::Ref<platform::Text> magicName;

    UISkill* magic() const { return magic_.get(); }
    void SetMagic(UISkill* m);

  private:
    platform::Ref<UISkill> magic_;
};

}  // namespace runehold

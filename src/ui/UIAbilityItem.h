#pragma once
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"

namespace runehold {

class UIBuff;

// One line of an apprentice's level-up buffs: the level it comes at and what it gives, bright once
// the apprentice has reached that level.
class UIAbilityItem : public platform::Widget {
  public:
    static constexpr platform::Color kActive{1, 1, 1, 1};
    static constexpr platform::Color kInactive{0.5f, 0.5f, 0.5f, 1};

    // ---- template data
    platform::Ref<platform::Text> levelText, buffDesc;

    void SetAbility(int level, UIBuff* buff, bool isActive);
};

}  // namespace runehold

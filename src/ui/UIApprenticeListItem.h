#pragma once
#include <array>
#include <vector>

#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "ui/StepCosts.h"
#include "ui/TextCache.h"

namespace runehold {

class UIApprentice;
class UIApprenticeMenu;
class UICustomButton;

// One row of the apprentice menu: portrait, name, level, damage per second, priority and kind, the
// rune slots, the next level-up buff, and hiring or levelling by 1, 10 or 100.
class UIApprenticeListItem : public platform::Widget {
  public:
    static constexpr int kGroupSize = 3;
    static constexpr std::array<int, kGroupSize> kSteps = {1, 10, 100};

    // ---- template data
    platform::Ref<platform::Text> apprName, apprLevel, buttonText, levelUpBuffDesc;
    platform::Ref<platform::Image> apprIcon;
    std::vector<platform::Ref<platform::Text>> apprDescValues;  // DPS, priority, kind
    std::vector<platform::Ref<platform::Text>> apprRuneSlots;   // one text per slot
    platform::Ref<UICustomButton> renameBtn, skinBtn, levelBuffBtn, detailsBtn;
    std::vector<platform::Ref<platform::Text>> levelUpCostTexts;
    std::vector<platform::Ref<UICustomButton>> levelUpBtns;  // +1, +10, +100

    // ---- run time
    platform::Ref<UIApprenticeMenu> parent;
    platform::Ref<UIApprentice> appr;
    std::array<BigInt, kGroupSize> levelUpCosts{};
    platform::SequenceHandle btnWaiter;

    int apprIndex() const { return apprIndex_; }
    // Binds the row to roster entry `index` and shows it.
    void SetApprIndex(int index);
    void RefreshName();
    void RefreshButtons(bool levelUp);
    void RefreshRuneSlots();
    platform::Sequence ButtonWaiter();
    void ShowDetails();
    void ShowRenamePopup();
    void RenameApprentice();
    void ChangeSkin();
    void ShowLevelUpBuffs();
    // Hires at level 0; the buttons pass 1, 10 or 100.
    void LevelUpApprentice(int lvl);

    void OnCreated() override;

  private:
    void ShowAdditionalButtons(bool show);
    int apprIndex_ = -1;
    menu::StepCosts<kGroupSize> stepCosts_;
    menu::TextCache texts_;
};

}  // namespace runehold

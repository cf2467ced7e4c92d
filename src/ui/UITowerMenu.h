#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/BigInt.h"
#include "platform/Ref.h"
#include "platform/Sequence.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/StepCosts.h"
#include "ui/TextCache.h"
#include "ui/UIMenu.h"

namespace runehold {

class UIAbilityView;
class UIActiveSkillListItem;
class UICustomButton;
class UIDetails;
class UIUnit;

// The main upgrade screen: wizard and tower levels for gold in steps of 1, 10 and 100, their key
// values, the active skills, the wizard's windows (abilities, details, rename), the two rebirth
// paths past the time-stone day and the full reset. Two quick +1 buttons on the battle screen call
// the same level-ups while it is closed, so the menu is kept (not rebuilt) between openings.
class UITowerMenu : public UIMenu {
  public:
    static constexpr int kGroupSize = 3;
    static constexpr std::array<int, kGroupSize> kSteps = {1, 10, 100};

    // ---- template data
    platform::Ref<platform::Text> wizardName;
    platform::Ref<platform::Image> wizardIcon;
    std::vector<platform::Ref<platform::Text>> wizardRuneSlots;  // one text per slot of the wizard
    platform::Ref<platform::Text> abilityPoint, wizardLevel, wizardTitle, wizardDesc;
    std::vector<platform::Ref<platform::Text>> wizardCosts;      // +1, +10, +100
    std::vector<platform::Ref<UICustomButton>> wizardButtons;    // after the first: the additional ones
    platform::Ref<platform::Node> wizardNewIcon;
    platform::Ref<platform::Text> towerTitle, towerDesc;
    std::vector<platform::Ref<platform::Text>> towerCosts;
    std::vector<platform::Ref<UICustomButton>> towerButtons;
    // The quick buttons live on the battle screen, outside the menu's layout: paths from the window
    // manager.
    std::string outerWizardButtonPath, outerTowerButtonPath;
    platform::Ref<UICustomButton> timeStoneBtn;
    platform::Ref<platform::Text> timeStoneText;
    platform::Ref<UIDetails> detailsView, wizardDetailsView;  // optional: else the window manager's
    platform::Ref<UIAbilityView> abilityInfo;
    platform::Ref<platform::Node> skillGrid;
    std::vector<std::string> prefSkillItem;  // the row template (one name)
    float skillItemSpacing = 170;            // rows go down the grid this far apart
    platform::Ref<UIWindow> timeStoneView;   // the two rebirth paths
    platform::Ref<platform::Text> acceleratorPriceText, rebirthRewardText;

    // ---- run time
    std::vector<platform::Ref<UIActiveSkillListItem>> skillItemList;
    std::array<BigInt, kGroupSize> wizardLevelUpCosts{}, towerLevelUpCosts{};
    platform::Ref<UICustomButton> outerWizardButton, outerTowerButton;
    platform::SequenceHandle wizBtnWaiter, towerBtnWaiter;
    menu::StepCosts<kGroupSize> wizardStepCosts, towerStepCosts;

    // The live game's tower menu, or null.
    static UITowerMenu* instance();

    void Refresh() override;
    // The buttons pass 1, 10 or 100; the quick buttons 1.
    void LevelUpWizard(int lvl);
    void LevelUpTower(int lvl);
    void RefreshWizardButtons(bool levelUp);
    void RefreshTowerButtons(bool levelUp);
    void RefreshSkillButtons();
    void ShowAdditionalButtons(std::vector<platform::Ref<UICustomButton>>* btns = nullptr);
    void RemoveAdditionalButtons(std::vector<platform::Ref<UICustomButton>>* btns = nullptr);
    platform::Sequence ButtonWaiter(std::vector<platform::Ref<UICustomButton>>* btns);
    void InitActiveSkillList();
    void RemoveList();
    UIActiveSkillListItem* GetSkillItem(int idx) const;

    // ---- rebirth, accelerator and reset
    void ShowTimeStoneView();
    void RebirthWizard();
    void GetRebirthReward();
    void GetRebirthRewardComplete();
    void ResetGame();
    void ConfirmResetGame();

    // ---- sub-windows
    void ShowDetails();
    void ShowWizardDetails();
    void ShowAbilities();
    void ShowRenamePopup();
    void RenameWizard();

    // Operations the layout's buttons bind.
    void LevelUpWizard1() { LevelUpWizard(1); }
    void LevelUpWizard10() { LevelUpWizard(10); }
    void LevelUpWizard100() { LevelUpWizard(100); }
    void LevelUpTower1() { LevelUpTower(1); }
    void LevelUpTower10() { LevelUpTower(10); }
    void LevelUpTower100() { LevelUpTower(100); }

    void OnCreated() override;

  protected:
    bool OnOpen() override;
    void OnClose() override;

  private:
    // Costs, titles and button states of one group, the wizard's or the tower's.
    void RefreshGroup(UIUnit* unit, bool levelUp, menu::StepCosts<kGroupSize>& stepCosts,
                      std::array<BigInt, kGroupSize>& costs,
                      std::vector<platform::Ref<platform::Text>>& costTexts,
                      std::vector<platform::Ref<UICustomButton>>& buttons);
    void RefreshRuneSlots();
    void RefreshTimeStone();
    void ShowUnitDetails(UIDetails* view, UIUnit* unit);
    void FindOuterButtons();
    void AfterLevelUp(UIUnit* unit, bool isWizard);

    menu::TextCache texts_;
};

}  // namespace runehold

/*
 * Registers the tower and apprentice menu node types so that templates can create them by name and
 * fill their members from layout keys. Types go into the registry passed in, while operations go
 * into the process-wide WindowOperations table. The two meet later, when a "buttons" field is
 * parsed and looks up the names written in it, so this function has to run before a layout using
 * these types is loaded. The bases UIBase and UIMenu are given by name and come from
 * RegisterWindowTypes.
 */
#include "ui/UpgradeMenuRegistration.h"

#include "ui/UIAbilityItem.h"
#include "ui/UIAbilityView.h"
#include "ui/UIApprenticeAbilityView.h"
#include "ui/UIApprenticeListItem.h"
#include "ui/UIApprenticeMenu.h"
#include "ui/UICustomButton.h"
#include "ui/UIDetails.h"
#include "ui/UITowerMenu.h"
#include "ui/WindowBindings.h"

namespace runehold {

void RegisterUpgradeMenuTypes(platform::TypeRegistry& registry) {
    WindowOperations& ops = WindowOperations::Global();

    // No operation is added under this name here, so its "buttons" rely on what the base walk
    // finds, such as UIBase's Open and Close.
    registry.Register<UIAbilityView>("UIAbilityView", "UIBase")
        .Field("remainPointText", &UIAbilityView::remainPointText)
        .Field("totalPointText", &UIAbilityView::totalPointText)
        .Field("abilityLevels", &UIAbilityView::abilityLevels)
        .Field("abilityTexts", &UIAbilityView::abilityTexts)
        .Field("abilityBtns", &UIAbilityView::abilityBtns)
        .CustomField(ButtonBindingsField("UIAbilityView"));

    using T = UITowerMenu;
    // A binding carries no argument, so each step size needs its own operation: 1, 10 and 100, for
    // wizard and tower alike. The pointer type in the array admits void() methods alone, which Add
    // stores as click operations. The string is what layouts write and need not match the method:
    // "ResetGame" runs ConfirmResetGame.
    const std::pair<const char*, void (T::*)()> towerOps[] = {
        {"LevelUpWizard1", &T::LevelUpWizard1},   {"LevelUpWizard10", &T::LevelUpWizard10},
        {"LevelUpWizard100", &T::LevelUpWizard100}, {"LevelUpTower1", &T::LevelUpTower1},
        {"LevelUpTower10", &T::LevelUpTower10},   {"LevelUpTower100", &T::LevelUpTower100},
        {"ShowTimeStoneView", &T::ShowTimeStoneView}, {"RebirthWizard", &T::RebirthWizard},
        {"GetRebirthReward", &T::GetRebirthReward}, {"ResetGame", &T::ConfirmResetGame},
        {"ShowDetails", &T::ShowDetails},         {"ShowWizardDetails", &T::ShowWizardDetails},
        {"ShowAbilities", &T::ShowAbilities},     {"ShowRenamePopup", &T::ShowRenamePopup},
    };
    for (auto& [name, fn] : towerOps) ops.Add("UITowerMenu", name, fn);
    // prefSkillItem holds template names rather than node references, hence TemplateNamesField.
    // The "buttons" field gets this type's own name so that its lookup starts at the operations
    // added above.
    registry.Register<UITowerMenu>("UITowerMenu", "UIMenu")
        .Field("wizardName", &T::wizardName)
        .Field("wizardIcon", &T::wizardIcon)
        .Field("wizardRuneSlots", &T::wizardRuneSlots)
        .Field("abilityPoint", &T::abilityPoint)
        .Field("wizardLevel", &T::wizardLevel)
        .Field("wizardTitle", &T::wizardTitle)
        .Field("wizardDesc", &T::wizardDesc)
        .Field("wizardCosts", &T::wizardCosts)
        .Field("wizardButtons", &T::wizardButtons)
        .Field("wizardNewIcon", &T::wizardNewIcon)
        .Field("towerTitle", &T::towerTitle)
        .Field("towerDesc", &T::towerDesc)
        .Field("towerCosts", &T::towerCosts)
        .Field("towerButtons", &T::towerButtons)
        .Field("outerWizardButtonPath", &T::outerWizardButtonPath)
        .Field("outerTowerButtonPath", &T::outerTowerButtonPath)
        .Field("timeStoneBtn", &T::timeStoneBtn)
        .Field("timeStoneText", &T::timeStoneText)
        .Field("detailsView", &T::detailsView)
        .Field("wizardDetailsView", &T::wizardDetailsView)
        .Field("abilityInfo", &T::abilityInfo)
        .Field("skillGrid", &T::skillGrid)
        .Field("skillItemSpacing", &T::skillItemSpacing)
        .Field("timeStoneView", &T::timeStoneView)
        .Field("acceleratorPriceText", &T::acceleratorPriceText)
        .Field("rebirthRewardText", &T::rebirthRewardText)
        .CustomField(TemplateNamesField("prefSkillItem", &T::prefSkillItem))
        .CustomField(ButtonBindingsField("UITowerMenu"));

    // Based on Widget and given no "buttons" field, so a layout cannot bind operations on it.
    registry.Register<UIAbilityItem>("UIAbilityItem", "Widget")
        .Field("levelText", &UIAbilityItem::levelText)
        .Field("buffDesc", &UIAbilityItem::buffDesc);
    registry.Register<UIApprenticeAbilityView>("UIApprenticeAbilityView", "UIBase")
        .Field("nameText", &UIApprenticeAbilityView::nameText)
        .Field("abilityItems", &UIApprenticeAbilityView::abilityItems)
        .CustomField(ButtonBindingsField("UIApprenticeAbilityView"));

    using R = UIApprenticeListItem;
    // The row's buttons are members set from the layout, not "buttons" bindings, so nothing
    // registered here attaches a click to them.
    registry.Register<UIApprenticeListItem>("UIApprenticeListItem", "Widget")
        .Field("apprName", &R::apprName)
        .Field("apprIcon", &R::apprIcon)
        .Field("apprLevel", &R::apprLevel)
        .Field("apprDescValues", &R::apprDescValues)
        .Field("apprRuneSlots", &R::apprRuneSlots)
        .Field("renameBtn", &R::renameBtn)
        .Field("skinBtn", &R::skinBtn)
        .Field("levelBuffBtn", &R::levelBuffBtn)
        .Field("detailsBtn", &R::detailsBtn)
        .Field("buttonText", &R::buttonText)
        .Field("levelUpCostTexts", &R::levelUpCostTexts)
        .Field("levelUpBtns", &R::levelUpBtns)
        .Field("levelUpBuffDesc", &R::levelUpBuffDesc);

    // "Close" in this menu's "buttons" is looked for under UIApprenticeMenu, then UIMenu, and
    // found under UIBase.
    registry.Register<UIApprenticeMenu>("UIApprenticeMenu", "UIMenu")
        .Field("apprGrid", &UIApprenticeMenu::apprGrid)
        .Field("apprItemSpacing", &UIApprenticeMenu::apprItemSpacing)
        .Field("abilityView", &UIApprenticeMenu::abilityView)
        .Field("apprDetails", &UIApprenticeMenu::apprDetails)
        .CustomField(TemplateNamesField("prefApprItem", &UIApprenticeMenu::prefApprItem))
        .CustomField(ButtonBindingsField("UIApprenticeMenu"));
}

}  // namespace runehold

/*
 * Describes the controls, windows and window manager to the type registry and enters the
 * operations their layouts may name. Each Field ties a layout key to a member, and each "buttons"
 * field remembers the type name from which its operation lookup starts. That lookup happens when a
 * layout is parsed, so within the function an operation may be added before or after its type, but
 * the whole function must have run before layouts load. Derived types name their base by string,
 * and both fields and operations build on that chain.
 */
#include "ui/WindowRegistration.h"

#include "battle/UISpeechController.h"
#include "economy/UIRewardView.h"
#include "ui/UICheckMessagePopup.h"
#include "ui/UICustomButton.h"
#include "ui/UICustomToggle.h"
#include "ui/UIDetailItem.h"
#include "ui/UIDetails.h"
#include "ui/UIIntro.h"
#include "ui/UIManager.h"
#include "ui/UIMenu.h"
#include "ui/UIMessagePopup.h"
#include "ui/UIOpening.h"
#include "ui/UIRenamePopup.h"
#include "ui/UIReviewPopup.h"
#include "ui/UISafeAreaController.h"
#include "ui/UISettingMenu.h"
#include "ui/UITermPopup.h"
#include "ui/WindowBindings.h"
#include "ui/tween/UITweenAlpha.h"

namespace runehold {

namespace {

// The window fields, for window types whose node base is not UIWindow (the intro).
template <class T>
platform::TypeBuilder<T>& AddWindowFields(platform::TypeBuilder<T>& b) {
    // The members belong to UIBase, so T has to derive from it. The same builder is returned,
    // which lets callers go on chaining their own fields. "buttons" is left to the caller because
    // it needs the name of the registered type.
    return b.Field("uiLevel", &UIBase::uiLevel)
        .Field("isInstant", &UIBase::isInstant)
        .Field("uiLock", &UIBase::uiLock)
        .Field("followTweener", &UIBase::followTweener)
        .Field("openTween", &UIBase::openTween)
        .Field("closeTween", &UIBase::closeTween)
        .CustomField(TextKeysField());
}

}  // namespace

void RegisterWindowTypes(platform::TypeRegistry& registry) {
    WindowOperations& ops = WindowOperations::Global();

    // ---- controls
    registry.Register<UICustomButton>("UICustomButton", "Button")
        .Field("playSound", &UICustomButton::playSound)
        .Field("soundName", &UICustomButton::soundName)
        .Field("usableTrans", &UICustomButton::usableTrans)
        .Field("doPressAction", &UICustomButton::doPressAction)
        .Field("onPressMinInterval", &UICustomButton::onPressMinInterval);
    // With UICustomButton as its base, the toggle lists just the field it adds.
    registry.Register<UICustomToggle>("UICustomToggle", "UICustomButton").Field("startValue", &UICustomToggle::startValue);
    registry.Register<UISafeAreaController>("UISafeAreaController", "Widget")
        .Field("safeAreaList", &UISafeAreaController::safeAreaList)
        .Field("canvasScaler", &UISafeAreaController::canvasScaler);

    // ---- windows
    void (UIBase::*open)() = &UIBase::Open;
    void (UIBase::*close)() = &UIBase::Close;
    // The typed pointers select the void() forms, so Add stores both as click operations. Entered
    // once under UIBase, they serve each window type whose registered bases lead there.
    ops.Add("UIBase", "Open", open);
    ops.Add("UIBase", "Close", close);
    // Find follows registered bases, and the intro's is IntroBase, not UIBase. Close is therefore
    // entered again under the intro's own name; without this a layout binding it would be refused.
    // Open is not entered for it here.
    ops.Add("UIIntro", "Close", close);
    {
        // The C++ class is UIWindow but the registered name is "UIBase", and that name is what
        // operations, bindings and derived types must use. The builder sits in a local variable
        // because AddWindowFields takes it by non-const reference.
        auto b = registry.Register<UIWindow>("UIBase", "Widget");
        AddWindowFields(b).CustomField(ButtonBindingsField("UIBase"));
    }

    // No operations are added for UIMenu itself; it passes lookups on to UIBase, which is how the
    // menus derived from it get Open and Close.
    registry.Register<UIMenu>("UIMenu", "UIBase")
        .Field("newIcon", &UIMenu::newIcon)
        .Field("lockedImage", &UIMenu::lockedImage)
        .Field("isLocked", &UIMenu::isLocked)
        .Field("unlockCount", &UIMenu::unlockCount)
        .Field("unlockDay", &UIMenu::unlockDay)
        .Field("unlockNeedsRebirth", &UIMenu::unlockNeedsRebirth)
        .CustomField(ButtonBindingsField("UIMenu"));

    ops.Add("UIMessagePopup", "OnOK", &UIMessagePopup::OnOK);
    ops.Add("UIMessagePopup", "OnCancel", &UIMessagePopup::OnCancel);
    // "buttons" is declared again with this type's name. The one made for UIBase starts its lookup
    // at UIBase and would refuse "OnOK", since the walk goes towards bases and never down to
    // derived types.
    registry.Register<UIMessagePopup>("UIMessagePopup", "UIBase")
        .Field("autoClose", &UIMessagePopup::autoClose)
        .Field("titleText", &UIMessagePopup::titleText)
        .Field("messageText", &UIMessagePopup::messageText)
        .Field("buttonTexts", &UIMessagePopup::buttonTexts)
        .CustomField(ButtonBindingsField("UIMessagePopup"));
    // Add chooses the slot from the method's signature: void() is run by a click, while void(bool)
    // receives the state of a toggle.
    ops.Add("UICheckMessagePopup", "SetCheck", &UICheckMessagePopup::SetCheck);
    // Three levels take part in a lookup here: "SetCheck" is found at once, "OnOK" one step up in
    // UIMessagePopup, and "Close" two steps up in UIBase.
    registry.Register<UICheckMessagePopup>("UICheckMessagePopup", "UIMessagePopup")
        .Field("isChecked", &UICheckMessagePopup::isChecked)
        .CustomField(ButtonBindingsField("UICheckMessagePopup"));

    registry.Register<UIDetailItem>("UIDetailItem", "Widget")
        .Field("detailName", &UIDetailItem::detailName)
        .Field("valueText", &UIDetailItem::valueText);
    // prefDetail is a list of template names, while fields such as grid go through the ordinary
    // Field path.
    registry.Register<UIDetails>("UIDetails", "UIBase")
        .Field("nameText", &UIDetails::nameText)
        .Field("statusValues", &UIDetails::statusValues)
        .Field("elemDetails", &UIDetails::elemDetails)
        .Field("detailTargets", &UIDetails::detailTargets)
        .Field("detailTypes", &UIDetails::detailTypes)
        .Field("buffColors", &UIDetails::buffColors)
        .Field("grid", &UIDetails::grid)
        .CustomField(TemplateNamesField("prefDetail", &UIDetails::prefDetail))
        .CustomField(ButtonBindingsField("UIDetails"));

    ops.Add("UIOpening", "FinishOrSkip", &UIOpening::FinishOrSkip);
    registry.Register<UIOpening>("UIOpening", "UIBase")
        .Field("openingText", &UIOpening::openingText)
        .Field("openingLength", &UIOpening::openingLength)
        .CustomField(ButtonBindingsField("UIOpening"));

    ops.Add("UIIntro", "OnTouch", &UIIntro::OnTouch);
    {
        // The window fields have to be added by hand because IntroBase does not bring them. With
        // "UIIntro" as the lookup name, its buttons can bind both OnTouch and the Close entered
        // for it earlier.
        auto b = registry.Register<UIIntro>("UIIntro", "IntroBase");
        AddWindowFields(b)
            .Field("stateText", &UIIntro::stateText)
            .Field("versionText", &UIIntro::versionText)
            .Field("touchBtn", &UIIntro::touchBtn)
            .CustomField(ButtonBindingsField("UIIntro"));
    }

    // A binding cannot say which control was used; the method gets the window and at most a toggle
    // state. Two check boxes therefore need two operations.
    ops.Add("UITermPopup", "SetFirstCheck", &UITermPopup::SetFirstCheck);
    ops.Add("UITermPopup", "SetSecondCheck", &UITermPopup::SetSecondCheck);
    ops.Add("UITermPopup", "OnOK", &UITermPopup::OnOK);
    registry.Register<UITermPopup>("UITermPopup", "UIBase")
        .Field("introUI", &UITermPopup::introUI)
        .Field("okBtn", &UITermPopup::okBtn)
        .CustomField(ButtonBindingsField("UITermPopup"));

    ops.Add("UIReviewPopup", "GoToReviewLink", &UIReviewPopup::GoToReviewLink);
    registry.Register<UIReviewPopup>("UIReviewPopup", "UIBase").CustomField(ButtonBindingsField("UIReviewPopup"));

    ops.Add("UIRenamePopup", "OnRename", &UIRenamePopup::OnRename);
    registry.Register<UIRenamePopup>("UIRenamePopup", "UIBase")
        .Field("currNameText", &UIRenamePopup::currNameText)
        .Field("nameInput", &UIRenamePopup::nameInput)
        .Field("renameBtn", &UIRenamePopup::renameBtn)
        .Field("renameCostText", &UIRenamePopup::renameCostText)
        .CustomField(ButtonBindingsField("UIRenamePopup"));

    ops.Add("UISettingMenu", "ToggleBgm", &UISettingMenu::ToggleBgm);
    ops.Add("UISettingMenu", "ToggleEffect", &UISettingMenu::ToggleEffect);
    ops.Add("UISettingMenu", "ToggleEnergy", &UISettingMenu::ToggleEnergy);
    ops.Add("UISettingMenu", "ToggleNotation", &UISettingMenu::ToggleNotation);
    ops.Add("UISettingMenu", "NextUiScale", &UISettingMenu::NextUiScale);
    ops.Add("UISettingMenu", "ToggleReduceEffects", &UISettingMenu::ToggleReduceEffects);
    ops.Add("UISettingMenu", "OpenLanguage", &UISettingMenu::OpenLanguage);
    ops.Add("UISettingMenu", "ShowRanking", &UISettingMenu::ShowRanking);
    // Here the layout name and the method differ: layouts write "ExportSave" and "ImportSave",
    // without the "On". Existing layouts depend on these strings, so renaming a method is harmless
    // to them but changing a string is not.
    ops.Add("UISettingMenu", "ExportSave", &UISettingMenu::OnExportSave);
    ops.Add("UISettingMenu", "ImportSave", &UISettingMenu::OnImportSave);
    registry.Register<UISettingMenu>("UISettingMenu", "UIMenu")
        .Field("bgmStateText", &UISettingMenu::bgmStateText)
        .Field("effectStateText", &UISettingMenu::effectStateText)
        .Field("energyText", &UISettingMenu::energyText)
        .Field("languageText", &UISettingMenu::languageText)
        .Field("notationText", &UISettingMenu::notationText)
        .Field("uiScaleText", &UISettingMenu::uiScaleText)
        .Field("reduceEffectsText", &UISettingMenu::reduceEffectsText)
        .Field("langList", &UISettingMenu::langList)
        .CustomField(ButtonBindingsField("UISettingMenu"));

    // ---- the window manager
    const char* menuOps[] = {"OpenTowerMenu", "OpenMagicMenu",  "OpenApprenticeMenu",  "OpenRuneMenu",
                             "OpenDungeonMenu", "OpenShopMenu", "OpenAchievementMenu", "OpenSettingMenu"};
    // Paired with menuOps by position: index 4 joins "OpenDungeonMenu" to
    // &UIManager::OpenDungeonMenu. A new menu needs an entry at the same place in both arrays.
    // Swapped entries still compile but open the wrong menu, and the loop below counts menuOps
    // alone, so a shorter menuFns would be read past its end.
    void (UIManager::*menuFns[])() = {&UIManager::OpenTowerMenu,   &UIManager::OpenMagicMenu,
                                      &UIManager::OpenApprenticeMenu, &UIManager::OpenRuneMenu,
                                      &UIManager::OpenDungeonMenu,  &UIManager::OpenShopMenu,
                                      &UIManager::OpenAchievementMenu, &UIManager::OpenSettingMenu};
    for (size_t i = 0; i < std::size(menuOps); ++i) ops.Add("UIManager", menuOps[i], menuFns[i]);
    ops.Add("UIManager", "OpenCurrentChest", &UIManager::OpenCurrentChest);
    ops.Add("UIManager", "ShowWizardDetails", &UIManager::ShowWizardDetails);
    // The manager's base is UIManagerBase, so its own operations are entered under "UIManager" and
    // its "buttons" lookup starts there. Keys must match the layouts letter for letter,
    // "timeReveralPopup" included.
    registry.Register<UIManager>("UIManager", "UIManagerBase")
        .Field("root", &UIManager::root)
        .Field("dragThreshold", &UIManager::dragThreshold)
        .Field("menuList", &UIManager::menuList)
        .Field("menuBtnList", &UIManager::menuBtnList)
        .CustomField(TemplateNamesField("menuTemplates", &UIManager::menuTemplates))
        .Field("keepMenuTemplates", &UIManager::keepMenuTemplates)
        .Field("okPopup", &UIManager::okPopup)
        .Field("messagePopup", &UIManager::messagePopup)
        .Field("timeReveralPopup", &UIManager::timeReveralPopup)
        .Field("renamePopup", &UIManager::renamePopup)
        .Field("reviewPopup", &UIManager::reviewPopup)
        .Field("termPopup", &UIManager::termPopup)
        .Field("opening", &UIManager::opening)
        .Field("rewardView", &UIManager::rewardView)
        .Field("chestView", &UIManager::chestView)
        .Field("chestCount", &UIManager::chestCount)
        .Field("goldText", &UIManager::goldText)
        .Field("redGemText", &UIManager::redGemText)
        .Field("blueGemText", &UIManager::blueGemText)
        .Field("greenGemText", &UIManager::greenGemText)
        .Field("msgTweener", &UIManager::msgTweener)
        .Field("instantMsg", &UIManager::instantMsg)
        .Field("loading", &UIManager::loading)
        .Field("mapFader", &UIManager::mapFader)
        .Field("backgrounds", &UIManager::backgrounds)
        .Field("rankTitles", &UIManager::rankTitles)
        .Field("moneySprites", &UIManager::moneySprites)
        .Field("moneyIcons", &UIManager::moneyIcons)
        .Field("magicTypes", &UIManager::magicTypes)
        .Field("mapCamObject", &UIManager::mapCamObject)
        .Field("mapBlinder", &UIManager::mapBlinder)
        .CustomField(TemplateNamesField("detailsTemplate", &UIManager::detailsTemplate))
        .CustomField(ButtonBindingsField("UIManager"));
}

}  // namespace runehold

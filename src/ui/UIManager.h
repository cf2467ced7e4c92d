#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/UIManagerBase.h"
#include "platform/Ref.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Widget.h"
#include "ui/UIBase.h"

namespace runehold {

class UIMenu;
class UICustomButton;
class UIMessagePopup;
class UICheckMessagePopup;
class UIRenamePopup;
class UIReviewPopup;
class UITermPopup;
class UIOpening;
class UIIntro;
class UIRewardView;
class UIChest;
class UIUnit;
class UIDetails;
class UITweenAlpha;

// The window manager of the main scene: the stack of open windows by level, the back key, the
// eight main menus with their buttons, the shared popups, the instant message line, the chest on
// the main screen, the loading indicator, the battle map's fader and its energy-saving mode.
class UIManager : public UIManagerBase {
  public:
    static constexpr int kMenuCount = 8;
    enum MenuIndex { Tower = 0, Magic, Apprentice, Rune, Dungeon, Shop, Achievement, Setting };
    static constexpr int kVisibleFrameRate = 60;
    static constexpr int kHiddenFrameRate = 16;

    // The window manager of the live game, or null.
    static UIManager* instance();

    // ---- template data
    platform::Ref<platform::Widget> root;
    float dragThreshold = 10;
    std::vector<platform::Ref<UIMenu>> menuList;             // by MenuIndex
    std::vector<platform::Ref<UICustomButton>> menuBtnList;  // the buttons that open them
    // A slot without a menu in the scene builds its menu from this template when opened (an
    // instant window, gone when closed); an empty name leaves the slot empty.
    std::vector<std::string> menuTemplates;
    // By MenuIndex, 1: that slot's template menu is built when the manager starts and kept (closed,
    // it still holds its lock and its new marker); else it is built at its first opening.
    std::vector<int32_t> keepMenuTemplates;
    platform::Ref<UIMessagePopup> okPopup;
    platform::Ref<UIMessagePopup> messagePopup;
    platform::Ref<UICheckMessagePopup> timeReveralPopup;
    platform::Ref<UIRenamePopup> renamePopup;
    platform::Ref<UIReviewPopup> reviewPopup;
    platform::Ref<UITermPopup> termPopup;
    platform::Ref<UIOpening> opening;
    platform::Ref<UIRewardView> rewardView;
    platform::Ref<platform::Node> chestView;
    // The main screen's balance texts; handed to the wallet, which keeps them current.
    platform::Ref<platform::Node> goldText, redGemText, blueGemText, greenGemText;
    platform::Ref<platform::Text> chestCount;
    platform::Ref<UITweenAlpha> msgTweener;
    platform::Ref<platform::Text> instantMsg;
    platform::Ref<platform::Node> loading;
    platform::Ref<UITweener> mapFader;
    std::vector<std::string> backgrounds, rankTitles, moneySprites, moneyIcons, magicTypes;
    platform::Ref<platform::Node> mapCamObject;
    platform::Ref<platform::Node> mapBlinder;
    // The statistics panel of a unit, built when shown (an instant window).
    std::vector<std::string> detailsTemplate;  // one name

    // ---- run-time state
    platform::Ref<UIMenu> activeMenu;
    platform::Ref<UIChest> activeChest;
    platform::Ref<UIChest> activeChestView;

    // ---- window stack
    void PushUIStack(UIBase* ui);
    // Pops windows down to `ui` and then `ui` itself (or just the top when null), closing them.
    void PopUIStack(UIBase* ui = nullptr);
    UIBase* GetTopUI();
    size_t stackSize();
    UIBase* stackAt(size_t i);  // 0 = bottom
    void CloseUIAll();
    void CloseByLevel(int level) override;
    int topWindowLevel() const override;
    void OpenUI(UIBase* ui) {
        if (ui) ui->Open();
    }
    // The back key: closes the top window, or offers to quit when none is open.
    void OnBackKey();

    // ---- menus
    UIMenu* OpenMenu(int idx);
    void CloseMenu(UIMenu* menu);
    UIMenu* GetMenu(int idx) const;
    void OpenTowerMenu() { OpenMenu(Tower); }
    void OpenMagicMenu() { OpenMenu(Magic); }
    void OpenApprenticeMenu() { OpenMenu(Apprentice); }
    void OpenRuneMenu() { OpenMenu(Rune); }
    void OpenDungeonMenu() { OpenMenu(Dungeon); }
    void OpenShopMenu() { OpenMenu(Shop); }
    void OpenAchievementMenu() { OpenMenu(Achievement); }
    void OpenSettingMenu() { OpenMenu(Setting); }
    void RefreshMenu(int idx);
    void RefreshTowerMenu() override { RefreshMenu(Tower); }
    void RefreshMagicMenu() override { RefreshMenu(Magic); }
    void RefreshApprenticeMenu() override { RefreshMenu(Apprentice); }
    void RefreshRuneMenu() override { RefreshMenu(Rune); }
    void RefreshDungeonMenu() override { RefreshMenu(Dungeon); }
    void RefreshAchievementMenu() { RefreshMenu(Achievement); }
    void RefreshAllMenu() override;
    void RefreshActiveMenu();

    // ---- popups
    // The OK/cancel confirmation; empty button texts become the localised "OK" and "Cancel".
    UIMessagePopup* OpenPopup(const std::string& message, std::function<void()> okCallback,
                              std::function<void()> cancelCallback, const std::string& okText = {},
                              const std::string& cancelText = {});
    // The plain message.
    UIMessagePopup* OpenPopup(const std::string& message);
    UICheckMessagePopup* OpenTimeReveral(const std::string& msg, std::function<void(bool)> callback);
    void ShowRenamePopup(UIUnit* namingUnit, std::function<void()> callback);
    void OpenReviewPopup();
    void OpenTermPopup();
    void ShowRewardView(const std::vector<UIItem*>& items) override;
    // The statistics panel bound to `unit`; null without a unit or a panel template.
    UIDetails* ShowDetails(UIUnit* unit);
    void ShowWizardDetails();
    // A message line that appears and fades; a localisation key, or a text already made.
    void ShowInstantMessage(const std::string& msg) override;
    // The same line with a text already made (not looked up again).
    void ShowInstantText(const std::string& text);

    // ---- start-up windows
    void PlayOpening() override;
    IntroBase* OpenIntro() override;

    // ---- chest on the main screen
    void ShowChest(platform::Node* chest) override;
    void HideChest(platform::Node* chest) override;
    void OpenCurrentChest();

    // ---- battle map presentation
    void FadeOut(float seconds) override;
    void FadeIn(float seconds) override;
    void SetFadedIn() override;
    // Stores "EnergyReduceMode" and shows the map (60 frames a second) or its cover (16).
    void SetMapVisible(bool visible);
    bool mapVisible();
    void ApplyMapVisible() override;
    float mapRate();
    // The size of the windows in percent (100, 125, 150): the screen's layout is scaled by it.
    void ApplyUiScale(int percent);
    int uiScale() const { return uiScale_; }
    void StartLoading();
    void FinishLoading();

    // ---- picture look-ups
    std::string GetStageBackground(int stageNo) override;
    std::string GetRankTitle(int rank) const;
    std::string GetMoneyImage(int mType) const;
    std::string GetMoneyIcon(int mType) const;
    std::string GetMagicTypeImage(int magicTypeNo) const;

    void OnCreated() override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    struct Entry {
        platform::Ref<platform::Node> node;
        UIBase* ui;
    };
    // Drops entries of destroyed windows.
    void Tidy();
    // Takes the top window off the stack and closes it when it is still open.
    void PopTop();
    int IndexOfMenu(const UIMenu* menu) const;
    UIMenu* BuildTemplateMenu(int idx);

    std::vector<Entry> uiStack_;
    std::vector<platform::Ref<UIMenu>> instantMenus_;  // by MenuIndex, while open
    bool uiIsPopping_ = false;
    int backListener_ = 0;
    int mapVisible_ = -1;
    float mapRate_ = 0;
    int uiScale_ = 100;
    platform::Vec2 rootResolution_;
    bool hasRootResolution_ = false;
};

}  // namespace runehold

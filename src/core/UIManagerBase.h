#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"

namespace runehold {

enum class RewardType : int32_t;  // economy/RewardType.h

class MapHost;
class IntroBase;
class UIMoney;
class UIItem;
class UIStageRewardPopup;

// What the core and the wallet ask of the window manager, which lives in the main scene (and is
// rebuilt by every scene load). The window manager derives from this. The stand-in has no windows:
// it hands out the battle map and intro of its template, and treats the opening as skipped at once.
class UIManagerBase : public platform::Node {
  public:
    UIManagerBase();
    ~UIManagerBase() override;

    // Template fields: the battle map and the intro screen of the scene.
    platform::Ref<MapHost> battleMapRef;
    platform::Ref<IntroBase> introRef;
    // The milestone-reward popup of the scene; may be missing.
    platform::Ref<UIStageRewardPopup> stageRewardPopup;

    // The template's battle map, or null. Game code asks `Map()` (core/Managers.h), which falls back
    // on this one.
    virtual MapHost* battleMap() const;

    // ---- start-up windows
    // The opening story of a first play; when it ends (the stand-in ends it at once) the first-play
    // flag is cleared, the first notifications are scheduled and the game manager's Init runs.
    virtual void PlayOpening();
    // Opens the intro screen in its Start state; null when there is none.
    virtual IntroBase* OpenIntro();

    // ---- window stack
    // Closes every open window of level `level` or higher.
    virtual void CloseByLevel(int level) { (void)level; }
    // Level of the topmost open window; 0 when none is open.
    virtual int topWindowLevel() const { return 0; }

    // ---- battle screen
    // A short message by localisation key ("NotEnoughGold").
    virtual void ShowInstantMessage(const std::string& key) { (void)key; }
    // Shows received items in the reward view. The stand-in has no view: the items are done with.
    virtual void ShowRewardView(const std::vector<UIItem*>& items);
    virtual void RefreshAllMenu() {}
    // The screen fader over the battle map.
    virtual void FadeIn(float seconds) { (void)seconds; }
    virtual void FadeOut(float seconds) { (void)seconds; }
    virtual void SetFadedIn() {}
    // Background picture of a stage (sprite name).
    virtual std::string GetStageBackground(int stageNo) {
        (void)stageNo;
        return {};
    }
    // Re-applies the stored map visibility (energy saving).
    virtual void ApplyMapVisible() {}

    // ---- popups
    // The idle-reward offer for `reward` (a money item). The stand-in takes the reward at once.
    virtual void OpenIdleRewardPopup(RewardType rwdType, UIMoney* reward);

    // ---- menus and views that show what the wallet holds
    virtual void RefreshTowerMenu() {}
    virtual void RefreshMagicMenu() {}
    virtual void RefreshApprenticeMenu() {}
    virtual void RefreshRuneMenu() {}
    virtual void RefreshDungeonMenu() {}
    virtual void RefreshElementView(bool isNew) { (void)isNew; }
    virtual void RefreshAutoTouchPopup() {}
    // Opens or refreshes the milestone-reward popup (its refresh also sets the battle map's new-icon).
    virtual void OpenStageRewardPopup();
    virtual void RefreshStageRewardPopup();
    // The chest on the main screen.
    virtual void ShowChest(platform::Node* chest) { (void)chest; }
    virtual void HideChest(platform::Node* chest) { (void)chest; }
};

}  // namespace runehold

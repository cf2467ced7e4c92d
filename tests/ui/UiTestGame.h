#pragma once
// A headless game whose main scene is a window manager with plain menus, the shared popups, an
// animated popup and a few controls, for the window tests.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "game/MainScene.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/WidgetPath.h"
#include "services/LocalizationManagerBase.h"
#include "services/SoundManagerBase.h"
#include "ui/UIManager.h"
#include "ui/UIMenu.h"
#include "ui/UIMessagePopup.h"

namespace runehold::uitest {

// Texts of the keys the tests look at; any other key reads as itself.
struct TestTexts : LocalizationManagerBase {
    // RuneMenuIsLocked keeps its ## here on purpose: opening the locked menu shows 5, the scene's
    // unlockCount, in its place, while ShowInstantMessage given the same key shows the ## as it
    // is.
    std::map<std::string, std::string> texts = {{"RuneMenuIsLocked", "Runes open on day ##"},
                                                {"QuitApplication", "Quit the game?"},
                                                {"OK", "Yes"},
                                                {"Cancel", "No"}};
    // Uses find rather than operator[], so asking for an unknown key adds no empty entry and the
    // key itself comes back, e.g. "NotEnoughGold".
    std::string GetText(const std::string& key) override {
        auto it = texts.find(key);
        return it == texts.end() ? key : it->second;
    }
};

// Counts the sounds asked for.
struct TestSound : SoundManagerBase {
    // Ids in the order they were asked for, repeats included, so comparing the whole vector also
    // proves that no extra sound was requested.
    std::vector<std::string> played;
    bool Play(const std::string& soundId) override {
        played.push_back(soundId);
        return true;
    }
};

// Entry i of menuList and entry i of menuBtnList belong together, and UIManager's menu constants
// index both, so reorder them only as a pair. Menus are level 1, the shared and animated popups
// level 2 and LockedPopup level 3; the stack tests depend on these numbers. Windows start inactive
// and appear only when opened. AnimatedPopup alone has a followTweener, so it is the one window
// here whose close takes time.
inline constexpr const char* kUiTestSceneJson = R"({
  "UiTestScene": {
    "type": "Node",
    "children": [
      { "name": "UIManager", "type": "UIManager",
        "fields": {
          "battleMap": "UIManager/BattleMap",
          "menuList": ["UIManager/TowerMenu", "UIManager/MagicMenu", "UIManager/ApprenticeMenu", "UIManager/RuneMenu",
                       "UIManager/DungeonMenu", "UIManager/ShopMenu", "UIManager/AchievementMenu", "UIManager/SettingMenu"],
          "menuBtnList": ["UIManager/Buttons/Tower", "UIManager/Buttons/Magic", "UIManager/Buttons/Apprentice",
                          "UIManager/Buttons/Rune", "UIManager/Buttons/Dungeon", "UIManager/Buttons/Shop",
                          "UIManager/Buttons/Achievement", "UIManager/Buttons/Setting"],
          "okPopup": "UIManager/OkPopup",
          "messagePopup": "UIManager/MessagePopup",
          "instantMsg": "UIManager/Message",
          "msgTweener": "UIManager/Message/Fade",
          "mapCamObject": "UIManager/MapCamera",
          "mapBlinder": "UIManager/MapCover",
          "backgrounds": ["Bg0", "Bg1", "Bg2", "Bg3"],
          "buttons": { "UIManager/Buttons/Tower": "OpenTowerMenu", "UIManager/Buttons/Magic": "OpenMagicMenu",
                       "UIManager/Buttons/Rune": "OpenRuneMenu", "UIManager/Buttons/Setting": "OpenSettingMenu" }
        },
        "children": [
          { "name": "BattleMap", "type": "MapHost" },
          { "name": "MapCamera", "type": "Node" },
          { "name": "MapCover", "type": "Node", "active": false },
          { "name": "TowerMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "MagicMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "ApprenticeMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "RuneMenu", "type": "UIMenu", "active": false,
            "fields": { "uiLevel": 1, "isLocked": true, "unlockCount": 5, "lockedImage": "UIManager/RuneMenu/Lock" },
            "children": [ { "name": "Lock", "type": "Image" } ] },
          { "name": "DungeonMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "ShopMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "AchievementMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "SettingMenu", "type": "UIMenu", "active": false, "fields": { "uiLevel": 1 } },
          { "name": "Buttons", "type": "Widget", "children": [
            { "name": "Tower", "type": "UICustomButton", "children": [ { "name": "Icon", "type": "Image",
              "fields": { "sprite": "TowerIcon" } } ],
              "fields": { "transition": "None", "spriteState": { "disabledSprite": "TowerIconOff" } } },
            { "name": "Magic", "type": "UICustomButton" },
            { "name": "Apprentice", "type": "UICustomButton" },
            { "name": "Rune", "type": "UICustomButton" },
            { "name": "Dungeon", "type": "UICustomButton" },
            { "name": "Shop", "type": "UICustomButton" },
            { "name": "Achievement", "type": "UICustomButton" },
            { "name": "Setting", "type": "UICustomButton" }
          ] },
          { "name": "OkPopup", "type": "UIMessagePopup", "active": false,
            "fields": { "uiLevel": 2, "messageText": "UIManager/OkPopup/Message",
                        "buttonTexts": ["UIManager/OkPopup/OK/Label", "UIManager/OkPopup/Cancel/Label"],
                        "buttons": { "UIManager/OkPopup/OK": "OnOK", "UIManager/OkPopup/Cancel": "OnCancel" } },
            "children": [
              { "name": "Message", "type": "Text" },
              { "name": "OK", "type": "UICustomButton", "children": [ { "name": "Label", "type": "Text" } ] },
              { "name": "Cancel", "type": "UICustomButton", "children": [ { "name": "Label", "type": "Text" } ] }
            ] },
          { "name": "MessagePopup", "type": "UIMessagePopup", "active": false,
            "fields": { "uiLevel": 2, "messageText": "UIManager/MessagePopup/Message",
                        "buttons": { "UIManager/MessagePopup/OK": "OnOK" } },
            "children": [ { "name": "Message", "type": "Text" }, { "name": "OK", "type": "UICustomButton" } ] },
          { "name": "AnimatedPopup", "type": "UIMessagePopup", "active": false,
            "fields": { "uiLevel": 2, "followTweener": "UIManager/AnimatedPopup/Grow" },
            "children": [ { "name": "Grow", "type": "UITweenScale",
                            "fields": { "from": [0, 0, 1], "to": [1, 1, 1], "duration": 0.5 } } ] },
          { "name": "LockedPopup", "type": "UIMessagePopup", "active": false,
            "fields": { "uiLevel": 3, "uiLock": true } },
          { "name": "Message", "type": "Text",
            "children": [ { "name": "Fade", "type": "UITweenAlpha", "fields": { "from": 1, "to": 0, "duration": 2 } } ] }
        ] }
    ]
  }
})";

// Frames of 1/64 s: binary fractions, so clock sums are exact.
inline constexpr double kFrame = 1.0 / 64.0;

class UiGameTest : public ::testing::Test {
  protected:
    // A template names its node types as strings, so they have to be known before Build loads any
    // text. A fixture that overrides SetUp must still call this one.
    void SetUp() override { RegisterGameTypes(); }

    // Starts a game on the given scene, replacing one built earlier in the same test. Pass
    // extraTemplates for scenes that extend UiTestScene through "base"; they are added after the
    // scene they build on. withLayouts also adds the template directory of the default assets.
    platform::Engine& Build(const std::string& extraTemplates = {}, const std::string& scene = "UiTestScene",
                            bool withLayouts = false) {
        GameBuilder b;
        if (withLayouts) b.TemplateDirectory(DefaultAssetsDir() + "/templates/ui");
        b.FirstPlay(false).Templates(kUiTestSceneJson).SceneTemplate(scene).Manager<TestTexts>().Manager<TestSound>();
        if (!extraTemplates.empty()) b.Templates(extraTemplates);
        sceneName = scene;
        // The old game goes before the new one is made. Assigning alone would build the second
        // while the first still lives, and the window manager is reached through a single static
        // instance().
        game.reset();
        game = b.Build();
        // One frame has already run when a test takes over, so the clock stands at 1/64 s rather
        // than zero.
        game->Step(kFrame);
        return game->engine();
    }

    // Dereferences the instance without a check, so call Build first.
    UIManager& ui() { return *UIManager::instance(); }
    // Paths below the scene's top node.
    template <class T = platform::Node>
    T* At(const std::string& path) {
        // With the default scene, "UIManager/Buttons/Tower" becomes
        // "UiTestScene/UIManager/Buttons/Tower".
        return platform::FindByPath<T>(game->engine(), sceneName + "/" + path);
    }
    platform::PressResult Press(const std::string& path) {
        return platform::Press(game->engine(), sceneName + "/" + path);
    }
    // idx is the position in menuList, e.g. UIManager::Rune for the locked menu.
    UIMenu* Menu(int idx) { return ui().GetMenu(idx); }
    UIMessagePopup* Popup(const std::string& name) { return At<UIMessagePopup>("UIManager/" + name); }
    // The cast is unchecked and holds because Build installs TestSound as the sound manager.
    TestSound& sound() { return *static_cast<TestSound*>(game->gameManager()->soundMgr()); }
    void Frames(int n) { game->Run(n, kFrame); }
    // The key is only queued, so a frame has to run before the windows react to it. Each call
    // therefore also moves animations on by 1/64 s.
    void BackKey() {
        game->engine().input().QueueBackKey();
        game->Step(kFrame);
    }
    // The windows of the stack from the bottom, by node name.
    std::vector<std::string> Stack() {
        // Copies the names, so a result stays valid after the windows close. The last entry is the
        // top window.
        std::vector<std::string> names;
        for (size_t i = 0; i < ui().stackSize(); ++i) names.push_back(ui().stackAt(i)->windowNode().name());
        return names;
    }

    // Owns the engine and thereby the nodes that At, Menu and Popup return; those pointers end
    // with the next Build.
    std::unique_ptr<Game> game;
    std::string sceneName;
};

}  // namespace runehold::uitest

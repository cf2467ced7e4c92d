#pragma once
// A whole headless game on the real main scene, with a window manager that records what the stage
// loop asks of it and an ads manager that is ready at once (the start-up does not wait for it).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/MainScene.h"
#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "battle/StageManager.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "core/IntroBase.h"
#include "runes/RuneManagerBase.h"
#include "core/UIManagerBase.h"
#include "ui/UIManager.h"
#include "economy/UIItem.h"
#include "economy/UIMoney.h"
#include "economy/UIPlayer.h"
#include "persistence/CryptedPlayerPrefs.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "services/AdsManagerBase.h"

namespace runehold::scenario {

struct ReadyAds : AdsManagerBase {
    bool AdsIsReady(const std::string&) override { return true; }
};

struct RecordingUI : UIManager {
    std::vector<std::string> messages;
    std::vector<std::vector<std::string>> rewardViews;  // item names per view
    std::vector<std::pair<RewardType, double>> idlePopups;
    int topLevel = 0;
    void ShowInstantMessage(const std::string& key) override { messages.push_back(key); }
    void ShowRewardView(const std::vector<UIItem*>& items) override {
        std::vector<std::string> names;
        for (UIItem* i : items) names.push_back(i ? i->name() : "");
        rewardViews.push_back(names);
        UIManagerBase::ShowRewardView(items);
    }
    void OpenIdleRewardPopup(RewardType t, UIMoney* reward) override {
        idlePopups.emplace_back(t, reward ? reward->value().value : -1);
        UIManagerBase::OpenIdleRewardPopup(t, reward);
    }
    int topWindowLevel() const override { return topLevel; }
};

inline void RegisterScenarioTypes() {
    RegisterGameTypes();
    platform::TypeRegistry::Global().Register<RecordingUI>("ScenarioRecordingUI", "UIManager");
}

// The main scene as the content has it, with the recording window manager in place of the real one.
inline std::string RecordingScene() {
    std::ifstream in(DefaultAssetsDir() + "/templates/main.json");
    auto doc = nlohmann::json::parse(in);
    nlohmann::json scene = doc.at(kMainScene);
    for (auto& child : scene["children"])
        if (child.value("type", "") == "UIManager") child["type"] = "ScenarioRecordingUI";
    nlohmann::json out;
    out["ScenarioMainScene"] = scene;
    return out.dump();
}

class StageFlow : public ::testing::Test {
  protected:
    void SetUp() override { RegisterScenarioTypes(); }

    // Builds the real game (not yet run). The main scene's window manager records.
    Game& Build(std::function<void(GameBuilder&)> adjust = {}) {
        GameBuilder b;
        b.FirstPlay(false).Seed(4242);
        UseMainScene(b, DefaultAssetsDir());
        b.Manager<ReadyAds>();
        b.Templates(RecordingScene()).SceneTemplate("ScenarioMainScene");
        if (adjust) adjust(b);
        game.reset();
        game = b.Build();
        return *game;
    }

    // Runs the start-up and taps the intro, as a player would; then one stage set-up.
    void StartPlaying() {
        game->Run(5);
        auto* ui = game->gameManager()->uiMgr();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(ui->introRef.get(), nullptr);
        ui->introRef->Close();
        RunSeconds(1.2);
    }

    void RunSeconds(double s) { game->RunFor(s); }
    // Runs until `done` holds or `limit` game seconds passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double limit) {
        const double end = game->engine().clock().time() + limit;
        while (!done()) {
            if (game->engine().clock().time() > end) return false;
            game->Step();
        }
        return true;
    }

    RecordingUI& ui() { return *static_cast<RecordingUI*>(game->gameManager()->uiMgr()); }
    UIBattleMap& map() { return *UIBattleMap::instance(); }
    UIPlayer& player() { return *UIPlayer::instance(); }
    StageManager& stages() { return *StageManager::instance(); }
    UIWizard& wizard() { return *map().wizardUnit(); }
    UITower& tower() { return *map().towerUnit(); }
    int storedStage() { return CryptedPlayerPrefs::GetInt("StageNo", -1); }

    // Jumps the current stage to `sNo` and sets it up fresh, as a loaded save at that stage would.
    void PlayStage(int sNo) {
        map().SetStageNo(sNo);
        if (auto* om = ObjectManager::instance()) om->InitMapObjects(false);
        map().isFinished = false;
        map().InitStage(sNo, false);
        RunSeconds(0.1);
    }

    // Widgets by path under any top node of the scene (without the top node's own name).
    platform::Node* Find(const std::string& path) {
        for (platform::Node* top : game->engine().sceneRoot().children())
            if (platform::Node* n = top->isDestroyed() ? nullptr : top->Find(path)) return n;
        return nullptr;
    }
    // Presses the widget at `path` as a finger would; true when the press reached it.
    bool Press(const std::string& path) {
        platform::Node* n = Find(path);
        return n && platform::Press(game->engine(), n->Path()) == platform::PressResult::Pressed;
    }
    std::string TextAt(const std::string& path) {
        auto* t = dynamic_cast<platform::Text*>(Find(path));
        return t ? t->plainText() : std::string("<none>");
    }

    std::unique_ptr<Game> game;
};

}  // namespace runehold::scenario

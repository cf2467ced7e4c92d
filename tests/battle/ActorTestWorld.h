#pragma once
// A whole headless game around a stand-in battle map for the stage's units (monsters, bosses, the
// portal, the tower, the wizard): the content templates of those units, a stage catalogue whose waves
// and bosses a test chooses, and a map that counts stage clears and restarts. Stepped at a fixed delta.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIPortal.h"
#include "battle/UITower.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "core/GAMEManager.h"
#include "core/MapHost.h"
#include "core/StageManagerBase.h"
#include "economy/UIPlayer.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"

namespace runehold::testing {

// Stand-in battle map: holds the portal, wizard, tower and boss bar, and counts what the stage loop
// was asked to do.
struct ActorTestMap : MapHost {
    MapSpace space;
    platform::Ref<UIUnit> portalRef, wizardRef, towerRef;
    platform::Ref<UIBigGaugeBar> bossBar;
    std::vector<platform::Ref<UIUnit>> apprentices;
    int stage = 1;
    bool inDungeon = false;
    int clears = 0, restarts = 0, fades = 0;
    std::vector<double> clearTimes;

    platform::Node* mapRoot() override { return this; }
    const MapSpace& mapSpace() const override { return space; }
    UIUnit* portal() const override { return portalRef.get(); }
    void ClearPortal() override { portalRef.reset(); }
    UIUnit* wizard() const override { return wizardRef.get(); }
    int stageNo() const override { return stage; }
    bool isDungeon() const override { return inDungeon; }
    UIBigGaugeBar* bossHealthBar() const override { return bossBar.get(); }
    UIUnit* tower() const override { return towerRef.get(); }
    std::vector<UIUnit*> hiredApprentices() const override {
        std::vector<UIUnit*> out;
        for (auto& a : apprentices)
            if (a && a->level() > 0) out.push_back(a.get());
        return out;
    }
    void ClearStage() override {
        ++clears;
        clearTimes.push_back(engine().clock().time());
    }
    void RestartStage() override {
        ++restarts;
        if (UIUnit* t = towerRef.get()) t->Init(false, true);
    }
    void FadeOut(float) override { ++fades; }
};

// Stage catalogue whose waves and bosses the test sets.
struct ActorTestStages : StageManagerBase {
    std::map<std::pair<int, int>, StageMonster> waves;  // (stage, wave) -> monster
    std::map<int, std::string> bosses;
    int dungeonClears = 0;

    StageMonster GetStageMonster(int stageNo, int frameIdx) const override {
        auto it = waves.find({stageNo, frameIdx});
        return it == waves.end() ? StageMonster{} : it->second;
    }
    std::string GetStageBossName(int stageNo) const override {
        auto it = bosses.find(stageNo);
        return it == bosses.end() ? std::string() : it->second;
    }
    void ClearDungeon() override { ++dungeonClears; }
};

inline std::string ReadTemplateFile(const std::string& file) {
    std::ifstream in(std::string(RUNEHOLD_ASSETS_DIR) + "/templates/" + file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ActorWorld {
  public:
    static constexpr double kDt = 1.0 / 256;

    std::unique_ptr<Game> game;
    ActorTestMap* map = nullptr;
    ActorTestStages* stages = nullptr;
    ObjectManager* objects = nullptr;

    ActorWorld() {
        static bool registered = [] {
            RegisterGameTypes();
            platform::TypeRegistry::Global()
                .Register<ActorTestMap>("ActorTestMap", "MapHost")
                .Field("bossHealthBar", &ActorTestMap::bossBar);
            platform::TypeRegistry::Global().Register<ActorTestStages>("ActorTestStages", "Node");
            return true;
        }();
        (void)registered;
        GameBuilder b;
        b.Seed(4242).FirstPlay(false);
        for (const char* f : {"effects.json", "bosses.json", "items.json", "monsters.json", "magics.json",
                              "tower.json", "wizard.json"})
            b.Templates(ReadTemplateFile(f));
        b.Templates(R"({
          "ActorTestScene": { "type": "Node", "children": [
            { "name": "UIManager", "type": "UIManagerBase",
              "fields": { "battleMap": "UIManager/BattleMap", "intro": "UIManager/Intro" },
              "children": [
                { "name": "BattleMap", "type": "ActorTestMap", "fields": { "bossHealthBar": "UIManager/BattleMap/BossBar" },
                  "children": [ { "name": "BossBar", "type": "UIBigGaugeBar", "active": false } ] },
                { "name": "Intro", "type": "IntroBase", "active": false } ] } ] } })");
        b.SceneTemplate("ActorTestScene");
        b.Manager([] {
            auto s = std::make_unique<ActorTestStages>();
            s->SetName("StageManager");
            return std::unique_ptr<platform::Node>(std::move(s));
        });
        game = b.Build();
        game->Step(kDt);
        GAMEManager* gm = game->gameManager();
        objects = gm->objMgr();
        stages = dynamic_cast<ActorTestStages*>(gm->stageMgr());
        map = engine().sceneRoot().GetComponentInChildren<ActorTestMap>(true);
        objects->SetBattleMap(map);
        // The content's effect names; the monsters and bosses by the names the templates give them.
        auto proto = engine().templates().Build("ObjectManager");
        objects->prefEffects = dynamic_cast<ObjectManager*>(proto.get())->prefEffects;
        // Element drops are element items.
        auto items = engine().templates().Build("ItemObjectManager");
        objects->prefElements = dynamic_cast<ObjectManager*>(items.get())->prefElements;
        static const std::regex kEnemy("(Monster|Boss|FinalBoss)[0-9]+|Portal");
        for (const std::string& n : engine().templates().Names())
            if (std::regex_match(n, kEnemy)) objects->prefMonsters.push_back(n);
    }

    platform::Engine& engine() { return game->engine(); }
    UIPlayer* wallet() { return game->gameManager()->player(); }
    BuffManager* buffs() { return game->gameManager()->buffMgr(); }
    StatisticsManager* stats() { return game->gameManager()->statMgr(); }

    // A node of the template placed on the map (initialised at its first frame, or at once when asked).
    template <class T>
    T* Place(const std::string& templateName, bool initNow = false) {
        platform::Node* n = engine().Instantiate(templateName, map);
        T* t = dynamic_cast<T*>(n);
        EXPECT_NE(t, nullptr) << templateName;
        if (t && initNow) t->Init(true, true);
        return t;
    }

    UIPortal* PlacePortal(int stage) {
        map->stage = stage;
        auto* p = dynamic_cast<UIPortal*>(objects->CreateMonsterPortal(stage));
        EXPECT_NE(p, nullptr);
        map->portalRef = p;
        return p;
    }

    void Run(double seconds) { game->RunFor(seconds, kDt); }
    void Frame() { game->Step(kDt); }
    double now() { return engine().clock().time(); }

    // Living monsters of the map that are of kind `kind` (any monster when Unit).
    std::vector<UIUnit*> Monsters(UnitKind kind = UnitKind::Unit) {
        std::vector<UIUnit*> all, out;
        map->GetComponentsInChildren(all, true);
        for (UIUnit* u : all)
            if (!u->isDestroyed() && IsMonsterKind(u->unitKind()) &&
                (kind == UnitKind::Unit || u->unitKind() == kind))
                out.push_back(u);
        return out;
    }
};

}  // namespace runehold::testing

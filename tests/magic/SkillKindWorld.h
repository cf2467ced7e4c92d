#pragma once
// A headless game around a stand-in battle map for skill-kind and active-skill tests: units placed in
// code (probe units that record their hits), skill copies put on the map the way DuplicateSkill puts
// them, a tower with mana, a wizard with magic slots, and a window manager that records its messages.
// Stepped at a fixed, binary-exact delta.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIUnit.h"
#include "battle/UIWizard.h"
#include "battle/UnitTestWorld.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "core/MapHost.h"
#include "core/UIManagerBase.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UIActiveSkill.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"
#include "platform/TypeRegistry.h"
#include "services/LocalizationManagerBase.h"

namespace runehold::testing {

struct KindTestMap : MapHost {
    MapSpace space;
    platform::Ref<UIUnit> towerRef, wizardRef;
    std::vector<platform::Ref<UISkill>> magics;
    std::vector<float> shakes;

    platform::Node* mapRoot() override { return this; }
    const MapSpace& mapSpace() const override { return space; }
    UIUnit* portal() const override { return nullptr; }
    void ClearPortal() override {}
    UIUnit* wizard() const override { return wizardRef.get(); }
    UIUnit* tower() const override { return towerRef.get(); }
    std::vector<UISkill*> magicSkills() const override {
        std::vector<UISkill*> out;
        for (auto& m : magics)
            if (m) out.push_back(m.get());
        return out;
    }
};

struct RecordingUI : UIManagerBase {
    std::vector<std::string> messages;
    int towerMenuRefreshes = 0;
    void ShowInstantMessage(const std::string& key) override { messages.push_back(key); }
    void RefreshTowerMenu() override { ++towerMenuRefreshes; }
};

// Texts are their keys.
struct KeyTexts : LocalizationManagerBase {
    std::string GetText(const std::string& key) override { return key; }
};

// A save that holds active-skill states by display name.
struct SkillStore : DataManagerBase {
    struct Saved {
        int level = 0;
        float delay = 0;
    };
    std::map<std::string, Saved> activeSkills;
    void LoadActiveSkill(UIActiveSkill* s) override {
        auto it = activeSkills.find(s->skillName());
        if (it == activeSkills.end()) return;
        s->SetLevel(it->second.level);
        s->remainTime = it->second.delay;
    }
};

class KindWorld {
  public:
    static constexpr double kDt = 1.0 / 256;

    std::unique_ptr<Game> game;
    KindTestMap* map = nullptr;
    ObjectManager* objects = nullptr;
    platform::Node* shelf = nullptr;  // inactive: skills kept here never play

    // `templatesJson`: extra templates (creatures, active skills) for the test.
    explicit KindWorld(const std::string& templatesJson = {}) {
        static bool registered = [] {
            RegisterGameTypes();
            auto& reg = platform::TypeRegistry::Global();
            reg.Register<KindTestMap>("KindTestMap", "MapHost");
            reg.Register<RecordingUI>("RecordingUI", "UIManagerBase");
            return true;
        }();
        (void)registered;
        GameBuilder b;
        b.Seed(2024).FirstPlay(false);
        b.Templates(R"({
          "KindTestScene": { "type": "Node", "children": [
            { "name": "UIManager", "type": "RecordingUI",
              "fields": { "battleMap": "UIManager/BattleMap", "intro": "UIManager/Intro" },
              "children": [
                { "name": "BattleMap", "type": "KindTestMap" },
                { "name": "Intro", "type": "IntroBase", "active": false } ] } ] } })");
        if (!templatesJson.empty()) b.Templates(templatesJson);
        b.SceneTemplate("KindTestScene").Manager<KeyTexts>().Manager<SkillStore>();
        game = b.Build();
        game->Step(kDt);
        objects = game->gameManager()->objMgr();
        map = engine().sceneRoot().GetComponentInChildren<KindTestMap>(true);
        objects->SetBattleMap(map);
        shelf = map->AddChild<platform::Node>();
        shelf->SetActive(false);
    }

    platform::Engine& engine() { return game->engine(); }
    BuffManager* buffs() { return game->gameManager()->buffMgr(); }
    SkillStore& store() { return *static_cast<SkillStore*>(game->gameManager()->dataMgr()); }
    RecordingUI& ui() { return *static_cast<RecordingUI*>(game->gameManager()->uiMgr()); }

    // A targettable unit standing (Idle) at `x` on the ground; `setup` runs before it joins the map.
    template <class T = ProbeUnit>
    T* Spawn(float x, Team team = Team::Enemy, std::type_identity_t<std::function<void(T&)>> setup = {}) {
        auto u = std::make_unique<T>();
        u->team = team;
        u->targetTeam = team == Team::Ally ? Team::Enemy : Team::Ally;
        u->isTargettable = true;
        u->distType = DistanceType::LeftOrRight;
        u->mapSize = platform::Vec3(40, 20, 80);
        u->initHealth = 1e9;
        u->startPosition = platform::Vec3(x, 0, 0);
        u->isInited = true;  // placed by the test; no first-frame Init
        if (setup) setup(*u);
        T* raw = static_cast<T*>(map->AddChild(std::move(u)));
        raw->SetMaxHealthPoint(BigInt(raw->initHealth));
        raw->SetCurrHealthPoint(BigInt(raw->initHealth));
        raw->SetMapPosition(raw->startPosition);
        raw->SetState(UnitState::Idle);
        return raw;
    }

    // The caster: an ally at `pos` facing right, of attack damage 1000 (so a value of v % deals 10 v).
    ProbeUnit* Caster(platform::Vec3 pos = {100, 0, 0}, platform::Vec3 skillPosition = {}) {
        ProbeUnit* c = Spawn(pos.x, Team::Ally, [&](ProbeUnit& u) {
            u.isTargettable = false;
            u.initDamage = 1000;
            u.skillPosition = skillPosition;
            u.startPosition = pos;
        });
        c->SetLevel(1);
        c->SetMapDirection({1, 0, 0});
        return c;
    }

    // A copy of a skill put on the map as DuplicateSkill puts one: owner and target set, level 1, value
    // 100 % unless `setup` says otherwise. It places itself and plays from the next frame.
    template <class T>
    T* Cast(UIUnit* owner, UIUnit* target, std::type_identity_t<std::function<void(T&)>> setup = {}) {
        auto s = std::make_unique<T>();
        s->initValue = 100;
        s->distType = DistanceType::LeftOrRight;
        s->mapSize = platform::Vec3(20, 20, 20);
        if (setup) setup(*s);
        T* raw = static_cast<T*>(map->AddChild(std::move(s)));
        raw->SetLevel(1);
        raw->SetOwner(owner);
        raw->SetTargetUnit(target);
        return raw;
    }

    // A magic template kept aside at `level`.
    UISkill* ShelvedMagic(int level) {
        auto* m = shelf->AddChild<UISkill>();
        m->SetLevel(level);
        map->magics.emplace_back(m);
        return m;
    }

    void Frame() { game->Step(kDt); }
    void Run(double seconds) { game->RunFor(seconds, kDt); }
    // Steps until `done` holds or `limit` seconds have passed; returns the game time then.
    double RunUntil(const std::function<bool()>& done, double limit = 30) {
        const double end = now() + limit;
        while (!done() && now() < end) Frame();
        return now();
    }
    double now() { return engine().clock().time(); }
};

}  // namespace runehold::testing

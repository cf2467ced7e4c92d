#pragma once
// A small map for map-object, object-manager and effect tests: an engine, the object manager, a
// stand-in battle map, the effect templates, and units placed in code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIMapObject.h"
#include "battle/UIUnit.h"
#include "core/MapHost.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "platform/Engine.h"

namespace runehold::testing {

// Stand-in battle map: places objects under itself and holds the portal.
struct TestMap : MapHost {
    MapSpace space;
    platform::Ref<UIUnit> portalRef;
    platform::Ref<UIUnit> wizardRef;
    int wormRemovals = 0;

    platform::Node* mapRoot() override { return this; }
    const MapSpace& mapSpace() const override { return space; }
    UIUnit* portal() const override { return portalRef.get(); }
    void ClearPortal() override { portalRef.reset(); }
    UIUnit* wizard() const override { return wizardRef.get(); }
    void RemoveUnusedWorm() override { ++wormRemovals; }
};

// A unit of a chosen kind whose attack damage is a plain number (for the Power search).
struct MapProbeUnit : UIUnit {
    UnitKind kind = UnitKind::Monster;
    double power = 0;
    UnitKind unitKind() const override { return kind; }
    BigInt GetFinalAttackDamage(UIUnit*, int, bool) override { return BigInt(power); }
};

class MapWorld {
  public:
    static constexpr double kDt = 1.0 / 256;

    platform::Engine engine;
    ObjectManager* objects = nullptr;
    TestMap* map = nullptr;

    explicit MapWorld(bool loadEffects = true) {
        RegisterGameTypes();
        engine.random().Seed(777);
        if (loadEffects)
            engine.templates().LoadFile(std::string(RUNEHOLD_ASSETS_DIR) + "/templates/effects.json");
        objects = engine.persistentRoot().AddChild<ObjectManager>();
        engine.persistentRoot().AddChild<BuffManager>();
        if (loadEffects) {
            const platform::Template* t = engine.templates().Find("ObjectManager");
            EXPECT_NE(t, nullptr);
            // Take the effect names of the content's manager template.
            auto proto = engine.templates().Build("ObjectManager");
            auto* om = dynamic_cast<ObjectManager*>(proto.get());
            objects->prefEffects = om->prefEffects;
            objects->prefText = om->prefText;
        }
        map = engine.sceneRoot().AddChild<TestMap>();
        objects->SetBattleMap(map);
    }

    // A targettable unit in state Idle at `x`, registered with the manager. `setup` runs before it
    // joins the tree.
    MapProbeUnit* Spawn(float x, Team team, std::function<void(MapProbeUnit&)> setup = {}) {
        auto u = std::make_unique<MapProbeUnit>();
        u->team = team;
        u->targetTeam = team == Team::Ally ? Team::Enemy : Team::Ally;
        u->isTargettable = true;
        u->distType = DistanceType::LeftOrRight;
        u->mapSize = platform::Vec3(40, 20, 80);
        u->startPosition = platform::Vec3(x, 0, 0);
        u->isInited = true;  // placed by the test; no first-frame Init
        if (setup) setup(*u);
        auto* raw = static_cast<MapProbeUnit*>(map->AddChild(std::move(u)));
        raw->SetMapPosition(raw->startPosition);
        raw->SetState(UnitState::Idle);
        return raw;
    }

    void Run(double seconds) { engine.RunFor(seconds, kDt); }
};

}  // namespace runehold::testing

#pragma once
// A small battle world for unit and skill tests: an engine stepped with a fixed delta, the object
// and buff managers, and helpers that place units in code.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "battle/ObjectManager.h"
#include "battle/UIBigGaugeBar.h"
#include "battle/UIUnit.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"

namespace runehold::testing {

// A unit that records when it was hit and can pose as any kind of unit.
struct ProbeUnit : UIUnit {
    UnitKind kind = UnitKind::Unit;
    double dotRate = 0;
    std::vector<double> hitTimes;
    std::vector<double> hitDamages;  // health lost per hit

    UnitKind unitKind() const override { return kind; }
    double skillDoTRate() const override { return dotRate; }
    BigInt SetDamage(BigInt damage, UIMapObject* attacker) override {
        BigInt before = currHealthPoint();
        BigInt left = UIUnit::SetDamage(damage, attacker);
        hitTimes.push_back(engine().clock().time());
        hitDamages.push_back((before - left).value);
        return left;
    }
};

class UnitWorld {
  public:
    // 1/256 s: binary-exact frames keep the clock free of drift.
    static constexpr double kDt = 1.0 / 256;

    platform::Engine engine;
    ObjectManager* objects = nullptr;
    BuffManager* buffs = nullptr;

    UnitWorld() {
        RegisterGameTypes();
        engine.random().Seed(12345);
        objects = engine.persistentRoot().AddChild<ObjectManager>();
        buffs = engine.persistentRoot().AddChild<BuffManager>();
    }

    // A unit made in code: `setup` runs before the unit joins the tree (so a targettable unit
    // registers), then it is initialised at `x` on the lane.
    template <class T = ProbeUnit>
    T* Spawn(float x, Team team, std::type_identity_t<std::function<void(T&)>> setup = {}) {
        auto u = std::make_unique<T>();
        u->team = team;
        u->targetTeam = team == Team::Ally ? Team::Enemy : Team::Ally;
        u->isTargettable = true;
        u->distType = DistanceType::LeftOrRight;
        u->mapSize = platform::Vec3(40, 20, 80);
        u->initHealth = 1000;
        u->initDamage = 10;
        u->startPosition = platform::Vec3(x, 0, 0);
        if (setup) setup(*u);
        T* raw = static_cast<T*>(engine.sceneRoot().AddChild(std::move(u)));
        raw->Init(true, true);
        return raw;
    }

    // A plain buff of `value` percent on one unit, registered.
    UIBuff* AddUnitBuff(UIUnit* unit, BuffType type, double value, BuffPart part = BuffPart::Normal) {
        auto* b = unit->AddChild<UIBuff>();
        b->type = type;
        b->part = part;
        b->initBuffValue = value;
        b->SetOneTarget(unit);
        buffs->SetActiveBuff(b);
        return b;
    }
    // A plain buff of `value` percent for every unit (and so for every skill owner), registered.
    UIBuff* AddGlobalBuff(BuffType type, double value) {
        auto* b = engine.persistentRoot().AddChild<UIBuff>();
        b->type = type;
        b->target = BuffTarget::All;
        b->initBuffValue = value;
        buffs->SetActiveBuff(b);
        return b;
    }

    void Run(double seconds) { engine.RunFor(seconds, kDt); }
    double now() const { return engine.clock().time(); }
};

}  // namespace runehold::testing

#pragma once
// Shared set-up of the buff tests: an engine with the buff templates, a buff manager, and small
// stand-ins for units and skills whose kind a test chooses.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/UIUnit.h"
#include "game/GameTypes.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "magic/UISkill.h"
#include "platform/Engine.h"

namespace runehold::testing {

// A unit of a chosen kind that skips the level set-up of its first frame.
struct TestUnit : UIUnit {
    UnitKind kind = UnitKind::Monster;
    int apprenticeType = 0;
    TestUnit() { isInited = true; }
    UnitKind unitKind() const override { return kind; }
};

// A skill that never plays itself.
struct TestSkill : UISkill {
    void OnStart() override {}
};

class BuffTest : public ::testing::Test {
  protected:
    BuffTest() {
        RegisterGameTypes();
        engine.templates().LoadFile(std::string(RUNEHOLD_ASSETS_DIR) + "/templates/buffs.json");
        mgr = engine.Instantiate<BuffManager>("BuffManager", &engine.persistentRoot());
    }

    TestUnit* Unit(UnitKind kind = UnitKind::Monster) {
        auto* u = engine.sceneRoot().AddChild<TestUnit>();
        u->kind = kind;
        return u;
    }
    TestSkill* Skill(UIUnit* owner, ElementType elem = ElementType::None, Team team = Team::Ally) {
        auto* s = engine.sceneRoot().AddChild<TestSkill>();
        s->elemType = elem;
        s->team = team;
        if (owner) s->SetOwner(owner);
        return s;
    }
    // A buff of a fixed value (level 0: initBuffValue + addBuffValue), under `owner`, registered.
    template <class B = UIBuff>
    B* Buff(BuffType type, BuffTarget target, double value, BuffPart part = BuffPart::Normal,
            platform::Node* owner = nullptr, bool activate = true) {
        auto* b = (owner ? owner : &engine.sceneRoot())->AddChild<B>();
        b->type = type;
        b->target = target;
        b->part = part;
        b->initBuffValue = value;
        b->SetLevel(0);
        if (activate) mgr->SetActiveBuff(b);
        return b;
    }
    UIBuff* OneTargetBuff(BuffType type, UIUnit* unit, double value, BuffPart part = BuffPart::Normal) {
        auto* b = Buff(type, BuffTarget::OneTarget, value, part, nullptr, false);
        b->SetOneTarget(unit);
        mgr->SetActiveBuff(b);
        return b;
    }
    UIBuff* OneSkillBuff(BuffType type, UISkill* skill, double value, int rank = 1) {
        auto* b = Buff(type, BuffTarget::OneSkill, value, BuffPart::Normal, nullptr, false);
        b->oneSkill = skill;
        b->rank = rank;
        mgr->SetActiveBuff(b);
        return b;
    }
    // Steps the engine for `seconds` of game time in frames of `dt`.
    void Run(double seconds, double dt = 1.0 / 60) { engine.RunFor(seconds, dt); }

    platform::Engine engine;
    BuffManager* mgr = nullptr;
};

}  // namespace runehold::testing

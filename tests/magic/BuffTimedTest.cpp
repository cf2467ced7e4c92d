/*
 * Runs temporary buffs, damage over time and the wizard's extra slot against simulated game time.
 * A hit or a direct create call places a buff under its unit and activates it; stepping the engine
 * then advances its timer until it ends, undoes its effect and leaves the manager. Checks are
 * placed shortly before or after an expected end, not on it, so that rounding in summed frame
 * times does not decide the result. Pointers to buffs must not be used once such a run has passed
 * their end.
 */
#include <gtest/gtest.h>

#include "BuffTestFixture.h"
#include "magic/UIDoTBuff.h"
#include "magic/UITempBuff.h"

namespace runehold::testing {
namespace {

constexpr double kFrame = 1.0 / 60;

// ---------------------------------------------------------------- hit buffs

struct HitCase {
    UnitKind kind;
    // The order counts, since it is compared with the unit's children in the order they were
    // added.
    std::vector<BuffType> left;  // temporary buffs the hit leaves
};

// Eleven hit buffs leave at most nine temporary ones, because the monster and boss variants of the
// two damage types produce the same results and just one variant fits a target. Piggy is treated
// like Monster and FinalBoss like Boss; bosses are spared slowing, binding, stunning, knockback
// and blinding.
TEST_F(BuffTest, HitBuffsOnBossesAndMonsters) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* skill = Skill(wizard);
    const BuffType hitTypes[] = {BuffType::HitMonsterDamageUp,      BuffType::HitMonsterCriticalDamageUp,
                                 BuffType::HitBossDamageUp,         BuffType::HitBossCriticalDamageUp,
                                 BuffType::HitAttackSpeedDown,      BuffType::HitAttackDown,
                                 BuffType::HitMonsterMoveSpeedDown, BuffType::HitMonsterBind,
                                 BuffType::HitMonsterStun,          BuffType::HitMonsterKnockback,
                                 BuffType::HitMonsterBlind};
    // At 100 the chance-based effects are certain, which keeps the expected lists fixed. Rank 2 is
    // there to show that it is passed on to the temporary buffs.
    for (BuffType t : hitTypes) OneSkillBuff(t, skill, 100, 2);
    const HitCase cases[] = {
        {UnitKind::Monster,
         {BuffType::DamageUp, BuffType::CriticalDamageUp, BuffType::MoveSpeedDown, BuffType::Bind,
          BuffType::Stun, BuffType::Knockback, BuffType::Blind, BuffType::AttackSpeedDown,
          BuffType::AttackDown}},
        {UnitKind::Piggy,
         {BuffType::DamageUp, BuffType::CriticalDamageUp, BuffType::MoveSpeedDown, BuffType::Bind,
          BuffType::Stun, BuffType::Knockback, BuffType::Blind, BuffType::AttackSpeedDown,
          BuffType::AttackDown}},
        {UnitKind::Boss,
         {BuffType::DamageUp, BuffType::CriticalDamageUp, BuffType::AttackSpeedDown, BuffType::AttackDown}},
        {UnitKind::FinalBoss,
         {BuffType::DamageUp, BuffType::CriticalDamageUp, BuffType::AttackSpeedDown, BuffType::AttackDown}},
    };
    for (const HitCase& c : cases) {
        auto* target = Unit(c.kind);
        mgr->ApplyHitBuffs(skill, target);
        std::vector<BuffType> left;
        // The children are read before the engine steps, so none of the new buffs can have expired
        // yet.
        for (platform::Node* n : target->children())
            if (auto* b = dynamic_cast<UITempBuff*>(n)) {
                left.push_back(b->type);
                EXPECT_EQ(b->rank, 2);
                EXPECT_EQ(b->oneTarget.get(), target);
            }
        EXPECT_EQ(left, c.left) << "kind " << int(c.kind);
    }
}

TEST_F(BuffTest, HitBuffValuesSumOrRoll) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* skill = Skill(wizard);
    // For damage the value is an amount: the skill's 10 and its owner's 20 make one buff of 30.
    // For a stun it is a chance, so 0 leaves nothing behind.
    OneSkillBuff(BuffType::HitMonsterDamageUp, skill, 10, 3);
    Buff(BuffType::HitMonsterDamageUp, BuffTarget::Wizard, 20);  // the owner's, summed in
    OneSkillBuff(BuffType::HitMonsterStun, skill, 0);            // never stuns
    auto* monster = Unit();
    for (int i = 0; i < 3; ++i) mgr->ApplyHitBuffs(skill, monster);            // each hit leaves a fresh one
    EXPECT_NEAR(mgr->GetBuffValue(monster, BuffType::DamageUp, 0), 90, 1e-9);  // three Normal buffs of 30
    EXPECT_EQ(mgr->GetBuff(monster, BuffType::Stun), nullptr);
    auto* up = dynamic_cast<UITempBuff*>(mgr->GetBuff(monster, BuffType::DamageUp));
    ASSERT_NE(up, nullptr);
    EXPECT_NEAR(up->GetFinalBuffValue(), 30, 1e-9);
    // The temporary buff has the rank of the skill's own hit buff.
    EXPECT_EQ(up->rank, 3);
    // Each temporary buff is tied to the unit that was hit, so another monster sees none of them.
    EXPECT_EQ(mgr->GetBuff(Unit(), BuffType::DamageUp), nullptr);
}

// ---------------------------------------------------------------- temporary buffs

TEST_F(BuffTest, TempBuffLastsItsDurationByRank) {
    struct Case {
        int rank;
        double seconds;  // TempBind: 1 + 0.25 per rank
    };
    for (Case c : {Case{1, 1.25}, {2, 1.5}, {4, 2.0}}) {
        auto* unit = Unit();
        auto* bind = mgr->CreateTempBuff(unit, BuffType::Bind, 0, c.rank);
        ASSERT_NE(bind, nullptr);
        // The buff destroys itself when it ends. The reference becomes empty then, whereas the raw
        // pointer may no longer be read.
        platform::Ref<UITempBuff> ref(bind);
        EXPECT_FLOAT_EQ(bind->duration, static_cast<float>(c.seconds));
        EXPECT_FALSE(unit->movable());
        Run(c.seconds - 0.05, 0.05);
        EXPECT_FALSE(unit->movable()) << "rank " << c.rank;
        EXPECT_TRUE(mgr->IsActiveBuff(bind));
        // The extra millisecond keeps rounding in the summed steps from stopping just short of the
        // end.
        Run(0.05 + 1e-3, 0.05);
        EXPECT_TRUE(unit->movable()) << "rank " << c.rank;
        EXPECT_FALSE(ref);  // destroyed on finish
        EXPECT_EQ(mgr->GetBuff(unit, BuffType::Bind), nullptr);
    }
}

// The stuns run from 0 to 1.0 s and from 0.5 to 1.5 s, with checks at 1.05 and 1.55 s. Each ending
// stun sets the state back to idle, but the unit may move and attack only after no stun is left,
// so the state alone does not tell whether it is free.
TEST_F(BuffTest, OverlappingStunsEndWithTheLast) {
    auto* unit = Unit();
    unit->ChangeState(UnitState::Idle);
    auto* first = mgr->CreateTempBuff(unit, BuffType::Stun, 0, 1);  // 1.0 s
    EXPECT_EQ(unit->state(), UnitState::Damaged);
    Run(0.5, 0.05);
    auto* second = mgr->CreateTempBuff(unit, BuffType::Stun, 0, 1);  // until 1.5 s
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Run(0.55, 0.05);
    EXPECT_EQ(unit->state(), UnitState::Idle);  // the first one ended: idle again ...
    EXPECT_FALSE(unit->movable());              // ... but still bound and blind
    EXPECT_FALSE(unit->attackable());
    Run(0.5, 0.05);
    EXPECT_TRUE(unit->movable());
    EXPECT_TRUE(unit->attackable());
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
}

// The rate is 1 minus the sum of the active slows, taken anew when one starts or ends: 20 and 30
// give 0.5, and 0.7 once the 20 is gone. Later 30 + 95 = 125 is held at 90, leaving 0.1. Summing
// what remains also brings the rate back to 1.0 after the cap has cut off part of a slow.
TEST_F(BuffTest, SlowsRecomputeTheMoveRate) {
    auto* unit = Unit();
    mgr->CreateTempBuff(unit, BuffType::MoveSpeedDown, 20, 0);  // 2 s
    EXPECT_FLOAT_EQ(unit->moveRate, 0.8f);
    Run(1.0, 0.05);
    mgr->CreateTempBuff(unit, BuffType::MoveSpeedDown, 30, 0);  // until 3 s
    EXPECT_FLOAT_EQ(unit->moveRate, 0.5f);
    Run(1.05, 0.05);
    EXPECT_FLOAT_EQ(unit->moveRate, 0.7f);  // the first has ended
    mgr->CreateTempBuff(unit, BuffType::MoveSpeedDown, 95, 0);
    EXPECT_FLOAT_EQ(unit->moveRate, 0.1f);  // capped at 90
    Run(2.0, 0.05);
    EXPECT_FLOAT_EQ(unit->moveRate, 1.0f);
}

TEST_F(BuffTest, ZeroDurationStartsAndFinishesAtOnce) {
    auto* unit = Unit();
    // Built by hand instead of from a template, the buff keeps its default duration of zero. Its
    // unit must be set before activation, because that call already binds and releases it.
    auto* bind = unit->AddChild<UITempBuff>();
    bind->type = BuffType::Bind;
    bind->SetOneTarget(unit);
    mgr->SetActiveBuff(bind);
    EXPECT_FALSE(mgr->IsActiveBuff(bind));
    // Finishing only marks the node as destroyed here; it can still be read because the engine has
    // not stepped since.
    EXPECT_TRUE(bind->isDestroyed());
    EXPECT_TRUE(unit->movable());  // bound and released within the call
}

struct KnockbackCase {
    float startX;
    platform::Vec3 facing;
    // A range is needed because movement comes in whole frames of 200 / 60 = 3.33 units: 18 frames
    // push 60 units and 19 push 63.3, both within the limits.
    float low, high;  // where the unit ends
};

// The push goes against the facing direction, so a unit facing right at 1000 ends near 940. Near
// an edge the position is clamped: 20 - 60 would be -40 but stops at 0, and 1900 + 60 stops at
// 1920.
TEST_F(BuffTest, KnockbackPushesBackAndStaysInTheMap) {
    // TempKnockback at rank 1 lasts 0.3 s: about 60 map units at 200 per second.
    const KnockbackCase cases[] = {
        {1000, {1, 0, 0}, 936, 941},
        {1000, {-1, 0, 0}, 1059, 1064},
        {20, {1, 0, 0}, 0, 0},
        {1900, {-1, 0, 0}, 1920, 1920},
    };
    for (const KnockbackCase& c : cases) {
        auto* unit = Unit();
        unit->SetMapPosition({c.startX, 0, 0});
        unit->SetMapDirection(c.facing);
        unit->ChangeState(UnitState::Idle);
        ASSERT_NE(mgr->CreateTempBuff(unit, BuffType::Knockback, 0, 1), nullptr);
        EXPECT_EQ(unit->state(), UnitState::Damaged);
        // Half a second is well past the 0.3 s push, so the state and movement checks below see
        // the unit after its release.
        Run(0.5, kFrame);
        EXPECT_GE(unit->mapPosition().x, c.low) << c.startX;
        EXPECT_LE(unit->mapPosition().x, c.high) << c.startX;
        EXPECT_EQ(unit->state(), UnitState::Idle);
        EXPECT_TRUE(unit->movable());
    }
}

TEST_F(BuffTest, TempBuffDestroyedEarlyReleasesItsUnit) {
    auto* unit = Unit();
    mgr->CreateTempBuff(unit, BuffType::Stun, 0, 1);
    ASSERT_FALSE(unit->movable());
    // Clearing the manager destroys the stun before its time is up. Its hold on the unit must be
    // undone on this path too, or the unit would stay frozen; the step lets the destruction take
    // effect.
    mgr->InitBuffs();
    engine.Step(kFrame);
    EXPECT_TRUE(unit->movable());
    EXPECT_TRUE(unit->attackable());
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
    Run(2.0, 0.05);  // its timer is gone too
    EXPECT_TRUE(unit->movable());
}

TEST_F(BuffTest, TempBuffsGoWithTheirUnit) {
    auto* unit = Unit();
    mgr->CreateTempBuff(unit, BuffType::DamageUp, 10, 1);
    mgr->CreateTempBuff(unit, BuffType::Bind, 0, 1);
    unit->Destroy();
    engine.Step(kFrame);
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
    // No check follows: the run passes if no leftover timer touches the destroyed unit.
    Run(5.0, 0.05);
}

// ---------------------------------------------------------------- damage over time

TEST_F(BuffTest, DamageOverTimeTicks) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* monster = Unit();
    monster->SetMaxHealthPoint(BigInt(10000.0));
    monster->SetCurrHealthPoint(BigInt(10000.0));
    // The caster's bonus raises each tick from 100 to 150, so six ticks take 900 in total.
    Buff(BuffType::DoTAttackUp, BuffTarget::Wizard, 50);
    auto* dot = mgr->CreateDamageOverTime(monster, wizard, ElementType::Ice, BigInt(600.0));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->rank, 1);
    EXPECT_EQ(dot->elemType, ElementType::Ice);
    // 3 s in 0.5 s ticks: six ticks of 100, each x 1.5; the first 0.5 s after the hit.
    Run(0.45, 0.05);
    EXPECT_EQ(monster->currHealthPoint().value, 10000);
    // The first check falls at 0.95 s and the others 0.5 s apart, each 0.05 s before the next tick
    // is due. An early, late or doubled tick would therefore show up as a wrong health value.
    for (int tick = 1; tick <= 6; ++tick) {
        Run(0.5, 0.05);
        EXPECT_NEAR(monster->currHealthPoint().value, 10000 - 150.0 * tick, 1e-6) << "tick " << tick;
    }
    // Health stays at 9100 after the sixth tick, showing that no seventh follows.
    Run(2.0, 0.05);
    EXPECT_NEAR(monster->currHealthPoint().value, 9100, 1e-6);
    EXPECT_EQ(mgr->activatedBuffCount(), 1u);  // only the DoTAttackUp buff
}

TEST_F(BuffTest, DamageOverTimeStopsWhenItsUnitDies) {
    auto* monster = Unit();
    monster->SetMaxHealthPoint(BigInt(1000.0));
    monster->SetCurrHealthPoint(BigInt(1000.0));
    // A missing caster is accepted and adds no bonus, so the first tick takes exactly 600 / 6 =
    // 100.
    ASSERT_NE(mgr->CreateDamageOverTime(monster, nullptr, ElementType::Fire, BigInt(600.0)), nullptr);
    Run(0.55, 0.05);
    EXPECT_EQ(monster->currHealthPoint().value, 900);
    // Only the state changes, and 900 health remains, so the damage has to stop because of the
    // state and not because health ran out.
    monster->SetState(UnitState::Dead);  // killed by something else after the first tick
    Run(3.0, 0.05);
    EXPECT_EQ(monster->currHealthPoint().value, 900);  // exactly one tick
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);          // and it left at the next one
}

// ---------------------------------------------------------------- the wizard's extra slot

TEST_F(BuffTest, WizardAddSlotOpensForItsDuration) {
    // Records what the hook puts into slot 3, with null meaning that the slot was emptied.
    std::vector<UISkill*> slot3;
    mgr->hooks.setWizardMagic = [&](int slot, UISkill* s) {
        EXPECT_EQ(slot, 3);
        slot3.push_back(s);
    };
    auto* magic = Skill(nullptr);
    mgr->SetWizardAddSlot(magic, 25, 2.0f);
    EXPECT_TRUE(mgr->wizardAddSlot);
    EXPECT_EQ(mgr->bonusPercent, 25);
    Run(1.0, 0.05);
    auto* other = Skill(nullptr);
    // The second call does not cancel or extend the first timer. That one still ends at 2.0 s and
    // clears the slot, although the second skill's own two seconds would last until 3.0 s.
    mgr->SetWizardAddSlot(other, 40, 2.0f);  // replaces the skill at once
    Run(1.05, 0.05);
    EXPECT_FALSE(mgr->wizardAddSlot);  // the first timer to end empties the slot
    ASSERT_EQ(slot3.size(), 3u);
    EXPECT_EQ(slot3[0], magic);
    EXPECT_EQ(slot3[1], other);
    EXPECT_EQ(slot3[2], nullptr);
    // The second timer also runs to its end and calls the hook a fourth time, even though the slot
    // is already empty.
    Run(1.0, 0.05);
    EXPECT_EQ(slot3.size(), 4u);
}

}  // namespace
}  // namespace runehold::testing

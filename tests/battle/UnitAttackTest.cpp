// The state machine and the attack cycle, driven by stepping the engine clock.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/UnitTestWorld.h"
#include "platform/Animator.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

struct CycleCase {
    const char* name;
    int attackCount;
    float attackDelay, attackFinalDelay, attackSpeed, minMotion;
    // Hit times after the first frame of the Attack state (the state waits one frame first).
    std::vector<double> hits;
};
void PrintTo(const CycleCase& c, std::ostream* os) {
    *os << c.name;
}

// Each wait ends on the first frame at or after its due time, so a hit can trail its ideal time by
// up to one frame per wait before it.
constexpr double kTol = 3 * UnitWorld::kDt;

class UnitAttackCycle : public ::testing::TestWithParam<CycleCase> {};

TEST_P(UnitAttackCycle, HitsFallAtTheFractionsOfTheMotion) {
    const CycleCase& c = GetParam();
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [&](ProbeUnit& u) {
        u.attackCount = c.attackCount;
        u.attackDelay = c.attackDelay;
        u.attackFinalDelay = c.attackFinalDelay;
        u.attackSpeed = c.attackSpeed;
        u.minAttackMotionSpeed = c.minMotion;
    });
    auto* victim = w.Spawn(200, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e12; });
    victim->SetState(UnitState::Idle);  // standing, no state sequence of its own
    w.Run(UnitWorld::kDt);

    attacker->ChangeState(UnitState::Attack);
    const double firstFrame = w.now() + UnitWorld::kDt;
    w.Run(c.hits.back() + 0.05);

    ASSERT_GE(victim->hitTimes.size(), c.hits.size());
    for (size_t i = 0; i < c.hits.size(); ++i)
        EXPECT_NEAR(victim->hitTimes[i] - firstFrame, c.hits[i], kTol) << "hit " << i;
    EXPECT_EQ(victim->hitTimes.size(), c.hits.size());
}

// The attack speed read through the buff sums starts from the unit's own speed a on both sides, so
// without buffs s = a(1 + a/100)(1 - a/100): slightly below a.
INSTANTIATE_TEST_SUITE_P(
    Timings, UnitAttackCycle,
    ::testing::Values(
        // One hit at 0.1 of a 1 s motion; s = 0.9999 < 1 rests 0.0001 s (one frame) before the next.
        CycleCase{"single", 1, 0.1f, 1.0f, 1.0f, 1.0f, {0.1, 1.1 + UnitWorld::kDt}},
        // Three hits at 0.1, 0.25, 0.4 of a 0.5 s motion; the rest of the motion is negative (one
        // frame), so the next motion's first hit comes 0.1 s after that frame.
        CycleCase{"triple", 3, 0.2f, 0.8f, 2.0f, 1.0f, {0.1, 0.25, 0.4, 0.5 + UnitWorld::kDt}},
        // Half an attack per second with motions of at least 1/s: a 1 s motion, then 1 s of rest.
        CycleCase{"slow", 1, 0.1f, 1.0f, 0.5f, 1.0f, {0.1, 2.1}}),
    [](const ::testing::TestParamInfo<CycleCase>& i) { return std::string(i.param.name); });

TEST(UnitAttack, SlowUnitShowsItsIdlePoseWhileResting) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [&](ProbeUnit& u) {
        u.attackSpeed = 0.5f;
        u.attackAnimLen = 2;
        u.anim = u.AddChild<platform::Node>();
    });
    auto* victim = w.Spawn(200, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e12; });
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);

    w.Run(0.5);  // inside the motion: played at the slowest motion speed m x attackAnimLen
    EXPECT_EQ(attacker->animPlayedState, "Attack");
    EXPECT_FLOAT_EQ(attacker->animSpeed, 1.0f * 2);
    EXPECT_EQ(attacker->animUnitState, 3);
    w.Run(1.0);  // resting
    EXPECT_EQ(attacker->animUnitState, 0);
    EXPECT_EQ(attacker->state(), UnitState::Attack);
    w.Run(1.0);  // the next motion
    EXPECT_EQ(attacker->animUnitState, 3);
    EXPECT_EQ(victim->hitTimes.size(), 2u);
}

TEST(UnitAttack, FirstHitPlaysTheAttackSoundAndDealsTheLevelDamage) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.defaultName = "Knight";
        u.initDamage = 40;
        u.attackSpeed = 2;
        u.attackCount = 2;
    });
    auto* victim = w.Spawn(200, Team::Enemy);
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);
    w.Run(0.53);  // hits at 0.05 and 0.5 of a 0.5 s motion; the next motion's first hit is later
    EXPECT_EQ(attacker->lastSound, "KnightAttack");
    // The level value is per second (40 x 2 attacks), the cache per attack (40), split over two hits.
    EXPECT_DOUBLE_EQ(attacker->attackDamage.value, 40);
    ASSERT_EQ(victim->hitDamages.size(), 2u);
    EXPECT_DOUBLE_EQ(victim->hitDamages[0], 20);
    EXPECT_DOUBLE_EQ(victim->hitDamages[1], 20);
}

TEST(UnitAttack, AnAttackSkillThatCannotBeCopiedLandsAsADirectHit) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.initDamage = 40;
        u.attackSpeed = 2;
        // Made in code, not from a template: the object manager has nothing to copy it from.
        u.attackSkill = u.AddChild<UISkill>();
    });
    auto* victim = w.Spawn(200, Team::Enemy);
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);
    w.Run(0.2);
    ASSERT_EQ(victim->hitDamages.size(), 1u);
    EXPECT_DOUBLE_EQ(victim->hitDamages[0], 40);
}

TEST(UnitAttack, InitFindsTheAnimationControllerAmongTheChildrenAndDrivesIt) {
    UnitWorld w;
    platform::Animator* controller = nullptr;
    auto* attacker = w.Spawn(0, Team::Ally, [&](ProbeUnit& u) {
        auto* view = u.AddChild<platform::Node>();
        view->SetName("UnitView");
        controller = view->AddChild<platform::Animator>();
    });
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(attacker->anim.get(), controller);
    auto* victim = w.Spawn(200, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e12; });
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);
    w.Run(0.3);
    EXPECT_EQ(controller->unitState, 3);
    EXPECT_EQ(controller->playedState, "Attack");
    EXPECT_GE(controller->playCount, 1);
    EXPECT_EQ(victim->anim.get(), nullptr);  // a unit without one stays without
}

TEST(UnitAttack, LaterHitsOfAMotionNeedTheTargetInReach) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.attackCount = 3;
        u.attackDelay = 0.1f;
        u.attackFinalDelay = 0.9f;
        u.attackRange = 100;
    });
    auto* victim = w.Spawn(120, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e9; });
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);
    w.Run(0.2);  // first hit landed
    ASSERT_EQ(victim->hitTimes.size(), 1u);
    // Out of reach (gap 260 - 40 = 220 > 100 + 50 + 30): the remaining hits of the motion miss.
    victim->SetMapPosition(platform::Vec3(260, 0, 0));
    w.Run(0.8);
    EXPECT_EQ(victim->hitTimes.size(), 1u);
}

// ---- the state machine

TEST(UnitState, ChangeStopsTheRunningSequence) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally);
    auto* victim = w.Spawn(200, Team::Enemy);
    victim->SetState(UnitState::Idle);
    attacker->ChangeState(UnitState::Attack);
    w.Run(0.05);  // before the first hit at 0.1
    platform::SequenceHandle attack = attacker->currMotion;
    ASSERT_TRUE(attacker->IsSequenceRunning(attack));

    attacker->ChangeState(UnitState::Cast);
    EXPECT_FALSE(attacker->IsSequenceRunning(attack));
    EXPECT_EQ(attacker->sequenceCount, 1);
    w.Run(0.5);
    EXPECT_TRUE(victim->hitTimes.empty());
    EXPECT_EQ(attacker->state(), UnitState::Cast);
    w.Run(0.6);  // Cast lasts a frame and a second, then Idle finds the target and attacks again
    EXPECT_EQ(attacker->state(), UnitState::Attack);
    EXPECT_EQ(attacker->sequenceCount, 1);
}

TEST(UnitState, DeadUnitIgnoresChangeStateUntilRevived) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) { p.isPermanent = true; });
    u->ChangeState(UnitState::Idle);
    EXPECT_EQ(u->SetDamage(BigInt(5000.0), nullptr), BigInt(0));
    EXPECT_EQ(u->state(), UnitState::Dead);
    platform::SequenceHandle die = u->currMotion;

    u->ChangeState(UnitState::Idle);
    EXPECT_EQ(u->state(), UnitState::Dead);
    EXPECT_EQ(u->currMotion, die);
    // A second lethal hit only stores 0 again.
    EXPECT_EQ(u->SetDamage(BigInt(10.0), nullptr), BigInt(0));
    EXPECT_EQ(u->currHealthPoint(), BigInt(0));

    u->SetState(UnitState::Idle);  // revive: written directly, then the machine runs again
    u->ChangeState(UnitState::Move);
    EXPECT_EQ(u->state(), UnitState::Move);
}

TEST(UnitState, DyingUnitIsRemovedAfterASecond) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Enemy);
    platform::Ref<UIUnit> ref(u);
    u->SetDamage(BigInt(1e6), nullptr);
    w.Run(0.5);
    EXPECT_TRUE(ref);
    w.Run(0.6);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(w.objects->mapObjectList.empty());
}

TEST(UnitState, WalksUntilInReachThenAttacks) {
    UnitWorld w;
    auto* walker = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.attackRange = 100;
        u.moveSpeed = 100;
    });
    auto* victim = w.Spawn(500, Team::Enemy);
    victim->SetState(UnitState::Idle);
    walker->ChangeState(UnitState::Enter);
    w.Run(0.1);
    EXPECT_EQ(walker->state(), UnitState::Move);
    EXPECT_FLOAT_EQ(walker->mapDirection().x, 1);
    // Gap 460 - 130 = 330 map units at 100 per second.
    w.Run(3.2);
    EXPECT_EQ(walker->state(), UnitState::Move);
    w.Run(0.3);
    EXPECT_EQ(walker->state(), UnitState::Attack);
    EXPECT_NEAR(walker->GetDistance(*victim), 130, 1.0);
}

TEST(UnitState, EnteringUnitCanBeNeitherTargetedNorAttacked) {
    UnitWorld w;
    auto* a = w.Spawn(0, Team::Ally);
    auto* b = w.Spawn(100, Team::Enemy);
    ASSERT_EQ(b->state(), UnitState::Enter);
    EXPECT_FALSE(a->IsTargettable(b));
    EXPECT_FALSE(a->IsAttackable(b, 0));
    EXPECT_FALSE(a->SetTarget());
    b->SetState(UnitState::Idle);
    EXPECT_TRUE(a->IsTargettable(b));
    EXPECT_TRUE(a->IsAttackable(b, 0));
    EXPECT_TRUE(a->SetTarget());
    EXPECT_EQ(b->targetterList.size(), 1u);
    // Teams decide targeting, not reach.
    auto* friendly = w.Spawn(50, Team::Ally);
    friendly->SetState(UnitState::Idle);
    EXPECT_FALSE(a->IsTargettable(friendly));
    EXPECT_TRUE(a->IsAttackable(friendly, 0));
}

TEST(UnitState, StunnedUnitWaitsForItsStunToEnd) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally);
    UIBuff* stun = w.AddUnitBuff(u, BuffType::Stun, 0);
    u->ChangeState(UnitState::Damaged);
    w.Run(1.5);
    EXPECT_EQ(u->state(), UnitState::Damaged);
    w.buffs->SetDeactiveBuff(stun);
    w.Run(1.0);
    EXPECT_EQ(u->state(), UnitState::Idle);
}

}  // namespace

// Damage intake: buffs on the receiver, critical hits, damage over time, health bounds.
#include <gtest/gtest.h>

#include "battle/UnitTestWorld.h"
#include "magic/UIDoTBuff.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

// One row is one hit of 100. The critical rates are 0 or 100, so the roll has a certain outcome
// and a single hit is enough.
struct IntakeCase {
    const char* name;
    double criticalRate;        // attacker's; 100 always, 0 never critical
    double criticalAttackRate;  // attacker's base critical bonus
    double damageUp;            // DamageUp on the receiver (0 = no buff)
    double criticalDamageUp;    // CriticalDamageUp on the receiver (0 = no buff)
    double expectedLoss;        // of a 100 hit
};
// GoogleTest finds this function by its name and argument type and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const IntakeCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitIntake : public ::testing::TestWithParam<IntakeCase> {};

TEST_P(UnitIntake, DamageBuffsAndCriticalHits) {
    const IntakeCase& c = GetParam();
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [&](ProbeUnit& u) {
        u.criticalRate = c.criticalRate;
        u.criticalAttackRate = c.criticalAttackRate;
    });
    // Health lies far above the largest loss in the table, 216, so no result is cut off at zero.
    auto* victim = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 10000; });
    // A zero in the table adds no buff at all, which is not the same test as a buff of value 0.
    if (c.damageUp != 0) w.AddUnitBuff(victim, BuffType::DamageUp, c.damageUp);
    if (c.criticalDamageUp != 0) w.AddUnitBuff(victim, BuffType::CriticalDamageUp, c.criticalDamageUp);

    BigInt left = victim->SetDamage(BigInt(100.0), attacker);
    // SetDamage returns the health that is left, not the damage dealt, so the loss is the
    // difference from the start.
    EXPECT_DOUBLE_EQ(10000 - left.value, c.expectedLoss);
    EXPECT_EQ(left, victim->currHealthPoint());
}

// In the row with both buffs the factors multiply: 100 x 1.2 = 120 from DamageUp, then x 1.8 for
// the critical hit, 216 in all.
INSTANTIATE_TEST_SUITE_P(Table, UnitIntake,
                         ::testing::Values(IntakeCase{"plain", 0, 30, 0, 0, 100},
                                           IntakeCase{"damageUp", 0, 30, 20, 0, 120},
                                           // Critical: x (1 + 30/100) from the attacker's base rate alone.
                                           IntakeCase{"critical", 100, 30, 0, 0, 130},
                                           // The receiver's CriticalDamageUp compounds with the attacker's
                                           // rate as origin: 100 x ((1 + (50 + 30)/100)) - 1) = 80.
                                           IntakeCase{"criticalDamageUp", 100, 30, 0, 50, 180},
                                           IntakeCase{"both", 100, 30, 20, 50, 100 * 1.2 * 1.8},
                                           // A non-critical hit ignores CriticalDamageUp.
                                           IntakeCase{"nonCriticalIgnoresCriticalBuff", 0, 30, 0, 50, 100}),
                         [](const ::testing::TestParamInfo<IntakeCase>& i) {
                             // The case name becomes part of the test name, so it must be unique
                             // and made of letters and digits.
                             return std::string(i.param.name);
                         });

TEST(UnitIntake, HitWithoutAttackerIsNeverCritical) {
    UnitWorld w;
    auto* victim = w.Spawn(100, Team::Enemy);
    w.AddUnitBuff(victim, BuffType::CriticalDamageUp, 500);
    // The buff of 500 would make a critical hit cost far more than 100. A loss of exactly 100
    // shows that no critical roll succeeded without an attacker.
    EXPECT_DOUBLE_EQ(victim->SetDamage(BigInt(100.0), nullptr).value, 900);
}

TEST(UnitIntake, CriticalChanceFollowsTheRate) {
    UnitWorld w;
    auto* attacker = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.criticalRate = 25;
        u.criticalAttackRate = 100;
    });
    // 4000 hits of at most 2 each cannot come near this health, so the victim stays alive and no
    // hit is cut short.
    auto* victim = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1e9; });
    int criticals = 0;
    for (int i = 0; i < 4000; ++i) {
        BigInt before = victim->currHealthPoint();
        BigInt after = victim->SetDamage(BigInt(1.0), attacker);
        // A plain hit takes 1 and a critical one 1 x (1 + 100/100) = 2, so 1.5 separates the two.
        if ((before - after).value > 1.5) ++criticals;
    }
    // For 4000 rolls at 0.25 the standard deviation is about 0.007, so the tolerance of 0.03 is
    // more than four of them and a chance failure is very unlikely.
    EXPECT_NEAR(criticals / 4000.0, 0.25, 0.03);
}

TEST(UnitIntake, HealthNeverDropsBelowZeroAndDeathIsFinal) {
    UnitWorld w;
    auto* victim = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 50; });
    victim->SetState(UnitState::Idle);
    // A hit that leaves health does not touch the state; the unit is still Idle afterwards.
    EXPECT_DOUBLE_EQ(victim->SetDamage(BigInt(30.0), nullptr).value, 20);
    EXPECT_EQ(victim->state(), UnitState::Idle);
    // 20 - 30 would be -10; the result is held at 0, and reaching 0 is what turns the state to
    // Dead.
    EXPECT_DOUBLE_EQ(victim->SetDamage(BigInt(30.0), nullptr).value, 0);
    EXPECT_DOUBLE_EQ(victim->currHealthPoint().value, 0);
    EXPECT_EQ(victim->state(), UnitState::Dead);
}

TEST(UnitIntake, HealthBarFollowsHealth) {
    UnitWorld w;
    auto* victim = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) {
        u.initHealth = 200;
        // The bar is attached in the spawn callback, early enough for the unit to fill in its
        // maximum and current value, as the checks right after show.
        u.healthBar = u.AddChild<UIBigGaugeBar>();
    });
    EXPECT_DOUBLE_EQ(victim->healthBar->maxValue().value, 200);
    EXPECT_DOUBLE_EQ(victim->healthBar->currValue().value, 200);
    victim->SetDamage(BigInt(50.0), nullptr);
    EXPECT_DOUBLE_EQ(victim->healthBar->currValue().value, 150);
    // Healing past the maximum stops at the maximum.
    victim->SetCurrHealthPoint(BigInt(1000.0));
    EXPECT_DOUBLE_EQ(victim->currHealthPoint().value, 200);
}

// ---- damage over time

TEST(UnitDoT, TickIsScaledByTheOwnersDoTAttackUpAndNeverCritical) {
    UnitWorld w;
    // With a critical rate of 100 a tick that rolled for a critical hit would always get one, so
    // an unchanged tick proves that it does not roll.
    auto* owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.criticalRate = 100; });
    auto* victim = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1000; });
    w.AddUnitBuff(owner, BuffType::DoTAttackUp, 50);
    w.AddUnitBuff(victim, BuffType::CriticalDamageUp, 100);
    w.AddUnitBuff(victim, BuffType::DamageUp, 100);  // hits only; ticks do not read it

    auto* dot = victim->AddChild<UIDoTBuff>();
    // The tick finds its attacker through this owner. The clock is not run here; the test deals
    // each tick by hand.
    dot->owner = owner;
    // 10 x (1 + 50/100) = 15 from the owner's buff, so 1000 drops to 985. DamageUp on the victim
    // would have doubled that.
    EXPECT_DOUBLE_EQ(victim->SetDoTDamage(BigInt(10.0), dot).value, 985);

    dot->owner.reset();  // the owner gone: no DoTAttackUp
    // Without an owner the tick is dealt at its plain value: 985 - 10 = 975.
    EXPECT_DOUBLE_EQ(victim->SetDoTDamage(BigInt(10.0), dot).value, 975);
}

// The wizard's skills leave damage over time when its chance comes up: six ticks of a sixth of the
// hit over three seconds, the first half a second after the hit.
TEST(UnitDoT, WizardSkillHitLeavesTicksOfTheHitsDamage) {
    UnitWorld w;
    w.engine.templates().LoadText(R"({
        "TestDoT": { "type": "UIDoTBuff", "fields": { "initDuration": 3 } },
        "TestBolt": { "type": "UISkill", "fields": { "initValue": 100 } }
    })",
                                  "dot.json");
    // The list holds template names, so the template has to be loaded under the same name.
    w.buffs->tempBuffList = {"TestDoT"};
    auto* wizard = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.kind = UnitKind::Wizard;
        // A rate of 100 makes the chance certain, so the one hit below is sure to leave its ticks.
        u.dotRate = 100;
        u.initDamage = 60;
    });
    auto* victim = w.Spawn(300, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 1000; });
    victim->SetState(UnitState::Idle);
    auto* bolt = w.engine.Instantiate<UISkill>("TestBolt", &w.engine.persistentRoot());
    ASSERT_NE(bolt, nullptr);
    // The bolt stays inactive and is used as the source of a hit that the test deals itself. Its
    // owner must be set before the damage is asked for, since the hit is based on the wizard's
    // damage of 60.
    bolt->SetActive(false);
    bolt->SetOwner(wizard);

    victim->SetDamage(bolt->GetFinalAttackDamage(victim, 0), bolt);
    ASSERT_EQ(victim->hitDamages.size(), 1u);
    EXPECT_DOUBLE_EQ(victim->hitDamages[0], 60);
    BigInt afterHit = victim->currHealthPoint();

    // Stops one frame short of the first tick, so health must still be what the hit left.
    w.Run(0.5 - UnitWorld::kDt);
    EXPECT_EQ(victim->currHealthPoint(), afterHit);
    // This reaches just under 3.5 s after the hit, past the sixth tick at 3 s: 6 x 10 = 60, the
    // hit's damage once more.
    w.Run(3.0);
    EXPECT_DOUBLE_EQ((afterHit - victim->currHealthPoint()).value, 60);
    // Another second shows that no seventh tick follows.
    w.Run(1.0);
    EXPECT_DOUBLE_EQ((afterHit - victim->currHealthPoint()).value, 60);
}

TEST(UnitDoT, PortalAndOtherOwnersGetNoDamageOverTime) {
    UnitWorld w;
    w.engine.templates().LoadText(R"({
        "TestDoT": { "type": "UIDoTBuff", "fields": { "initDuration": 3 } },
        "TestBolt": { "type": "UISkill", "fields": { "initValue": 100 } }
    })",
                                  "dot.json");
    w.buffs->tempBuffList = {"TestDoT"};
    auto* wizard = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.kind = UnitKind::Wizard;
        u.dotRate = 100;
    });
    // The archer has the same certain rate and keeps the default kind, so the missing ticks come
    // down to its kind and not to luck.
    auto* archer = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.dotRate = 100; });
    auto* portal = w.Spawn(300, Team::Enemy, [](ProbeUnit& u) { u.kind = UnitKind::Portal; });
    auto* monster = w.Spawn(300, Team::Enemy);
    auto* bolt = w.engine.Instantiate<UISkill>("TestBolt", &w.engine.persistentRoot());
    bolt->SetActive(false);

    // One bolt serves both hits; its owner at the moment of the hit is the one that counts.
    bolt->SetOwner(wizard);
    portal->SetDamage(BigInt(60.0), bolt);
    bolt->SetOwner(archer);
    monster->SetDamage(BigInt(60.0), bolt);
    // Counted right after the hits, before the clock runs, so that a buff which had already
    // expired could not be overlooked.
    size_t buffsAfterHits = w.buffs->activatedBuffCount();
    w.Run(4);
    EXPECT_EQ(buffsAfterHits, 0u);
    // 1000 - 60 = 940: after 4 s, longer than the template's duration of 3, the hit itself is
    // still the whole loss.
    EXPECT_DOUBLE_EQ(portal->currHealthPoint().value, 940);
    EXPECT_DOUBLE_EQ(monster->currHealthPoint().value, 940);
}

TEST(UnitIntake, EnchantedWizardHitCountsAsCriticalWithoutExtraDamage) {
    UnitWorld w;
    w.engine.templates().LoadText(R"({ "TestBolt": { "type": "UISkill", "fields": { "initValue": 100 } } })",
                                  "bolt.json");
    auto* wizard = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.kind = UnitKind::Wizard; });
    auto* victim = w.Spawn(300, Team::Enemy);
    auto* bolt = w.engine.Instantiate<UISkill>("TestBolt", &w.engine.persistentRoot());
    bolt->SetActive(false);
    bolt->SetOwner(wizard);
    // Enchanted before the hit, because the bolt is what SetDamage receives as the source and
    // judges the hit by.
    bolt->Enchant();
    victim->SetDamage(BigInt(100.0), bolt);
    // No critical rate: the damage is untouched, only the number is shown as critical.
    EXPECT_DOUBLE_EQ(victim->currHealthPoint().value, 900);
}

}  // namespace

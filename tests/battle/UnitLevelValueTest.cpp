// Level values of a unit: caches, health on level changes, costs and their totals.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/UnitTestWorld.h"
#include "core/Commons.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

// Compares the bytes, not the numbers: 0.0 and -0.0 differ here although == calls them equal, and
// no rounding tolerance applies as it would with EXPECT_DOUBLE_EQ.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One row of the table. The levels run from `start` up to but not including `final`, so 5 to 8
// covers levels 5, 6 and 7.
struct CostCase {
    const char* name;
    double initCost, rate, add;
    int start, final;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CostCase; a failing case is then reported by its name.
void PrintTo(const CostCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitTotalCost : public ::testing::TestWithParam<CostCase> {};

// The total walks the levels once; it must equal the plain sum of each level's value to the bit,
// across the single-precision rounding below one billion, the unrounded range and saturation.
TEST_P(UnitTotalCost, EqualsTheSumOfEachLevelToTheBit) {
    const CostCase& c = GetParam();
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [&](ProbeUnit& p) {
        p.initCost = c.initCost;
        p.costIncreaseRate = c.rate;
        p.addCost = c.add;
    });
    BigInt naive(0);
    // Added from the lowest level up, because floating-point sums depend on their order and the
    // comparison below allows no difference in the last bit. When `start` is not below `final` the
    // loop does not run and the expected total stays 0.
    for (int l = c.start; l < c.final; ++l) naive += Commons::ComputeLevelValue(l, c.initCost, c.rate, c.add);
    BigInt total = u->GetTotalFinalCost(c.start, c.final);
    EXPECT_TRUE(SameBits(total.value, naive.value)) << total.value << " vs " << naive.value;
}

// With a rate of 1.0 the value doubles per level, so "saturates" passes the largest double at
// level 28 (1e300 x 2^28 is about 2.7e308) and the remaining levels add to a clamped total.
// "acrossOneBillion" starts near 1.8e8 at level 100 and passes 1e9 around level 114, so one sum
// mixes rounded and unrounded values.
INSTANTIATE_TEST_SUITE_P(Table, UnitTotalCost,
                         ::testing::Values(CostCase{"empty", 100, 0.05, 0, 5, 5},
                                           CostCase{"reversed", 100, 0.05, 0, 8, 5},
                                           CostCase{"threeLevels", 100, 0.05, 3.5, 5, 8},
                                           CostCase{"fromZero", 12.3, 0.07, 0, 0, 40},
                                           CostCase{"negativeStart", 50, 0.1, 1, -3, 4},
                                           CostCase{"acrossOneBillion", 900, 0.13, 0.25, 100, 200},
                                           CostCase{"floatGrid", 1e7, 0.01, 0, 0, 300},
                                           CostCase{"saturates", 1e300, 1.0, 7, 0, 60}),
                         [](const ::testing::TestParamInfo<CostCase>& i) {
                             // The name becomes part of the test's name, so each row needs a
                             // unique one made of letters, digits or underscores.
                             return std::string(i.param.name);
                         });

TEST(UnitLevelValues, TotalCostTakesTheCostBuffOnce) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) {
        p.initCost = 100;
        p.costIncreaseRate = 0.05;
    });
    // Takes 20 % off. Applied once it leaves a factor of 0.8; applied to each level and again to
    // the total it would leave 0.64.
    w.AddGlobalBuff(BuffType::UpgradeCostDown, 20);
    double sum = 0;
    // ComputeLevelValue gets just the level and the three cost numbers, so this sum is free of the
    // buff and the reduction can be applied by hand below.
    for (int l = 5; l < 8; ++l) sum += Commons::ComputeLevelValue(l, 100, 0.05, 0).value;
    EXPECT_DOUBLE_EQ(u->GetTotalFinalCost(5, 8).value, sum * 0.8);
    EXPECT_DOUBLE_EQ(u->GetTotalFinalCost(5, 5).value, 0);
    // The single-level cost: 100 x 1.05^5 = 127.6..., rounded up, less 20 %.
    EXPECT_DOUBLE_EQ(u->GetFinalCost(5, true).value, 128 * 0.8);
}

TEST(UnitLevelValues, LevelUpHealsByTheGainLevelDownTrims) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) {
        p.initHealth = 100;
        p.healthIncreaseRate = 0.5;
        p.isPermanent = true;
    });
    u->SetLevel(1);
    EXPECT_DOUBLE_EQ(u->maxHealthPoint().value, 150);
    EXPECT_DOUBLE_EQ(u->currHealthPoint().value, 150);
    // Leaves 110 of 150, so the next level change starts from a hurt unit and a heal by the gain
    // can be told from a full refill.
    u->SetDamage(BigInt(40.0), nullptr);
    u->SetLevel(2);  // max 225: +75
    EXPECT_DOUBLE_EQ(u->maxHealthPoint().value, 225);
    // 110 + 75 = 185; a refill would give 225.
    EXPECT_DOUBLE_EQ(u->currHealthPoint().value, 185);
    // The loss of 75 is not subtracted, which would leave 110. The current 185 is merely cut to
    // the new maximum.
    u->SetLevel(1);  // max 150: current trimmed to it
    EXPECT_DOUBLE_EQ(u->maxHealthPoint().value, 150);
    EXPECT_DOUBLE_EQ(u->currHealthPoint().value, 150);
}

// The expected values are flat over the levels, so a result that differs after the template
// changes can come only from a recomputation, not from level growth.
TEST(UnitLevelValues, CachesHoldUntilTheLevelChanges) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) {
        p.initHealth = 100;
        p.initDamage = 10;
        p.initCost = 50;
    });
    u->SetLevel(1);
    // Read once before the template changes, so the old damage has been computed by the time the
    // new one is written.
    EXPECT_DOUBLE_EQ(u->GetFinalAttackDamage(nullptr, 1).value, 10);
    // Template values changed behind the caches: not seen until forced or the level changes.
    u->initHealth = 200;
    u->initDamage = 20;
    u->initCost = 70;
    EXPECT_DOUBLE_EQ(u->GetFinalHealthPoint(1).value, 100);
    EXPECT_DOUBLE_EQ(u->GetFinalAttackDamage(nullptr, 1).value, 10);
    EXPECT_DOUBLE_EQ(u->GetFinalCost(1).value, 50);
    u->SetLevel(1);  // same level: nothing recomputed
    EXPECT_DOUBLE_EQ(u->GetFinalCost(1).value, 50);
    // A real level change makes all three values come from the new template numbers.
    u->SetLevel(2);
    EXPECT_DOUBLE_EQ(u->GetFinalHealthPoint(2).value, 200);
    EXPECT_DOUBLE_EQ(u->GetFinalAttackDamage(nullptr, 2).value, 20);
    EXPECT_DOUBLE_EQ(u->GetFinalCost(2).value, 70);
}

TEST(UnitLevelValues, BuffsApplyOnTopOfTheCache) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) { p.initHealth = 100; });
    w.AddUnitBuff(u, BuffType::HealthUp, 20);
    // Goes into a different part from the buff above, so the two multiply: 1.2 x 1.1 = 1.32.
    // Within one sum they would give 1.3, and 65 health after halving where 66 is expected.
    w.AddUnitBuff(u, BuffType::HealthUp, 10, BuffPart::Rune);
    w.AddUnitBuff(u, BuffType::HealthDown, 50);
    // (1 + 0.2)(1 + 0.1) compounded, then halved.
    EXPECT_NEAR(u->GetFinalHealthPoint(u->level()).value, 100 * 1.32 * 0.5, 1e-9);
    w.AddUnitBuff(u, BuffType::CriticalRateUp, 200);
    EXPECT_DOUBLE_EQ(u->GetFinalCriticalRate(), 90);  // capped
}

TEST(UnitLevelValues, AttackSpeedReadsTheBuffsWithItsOwnSpeedAsOrigin) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) { p.attackSpeed = 2; });
    // Even without buffs the factor is not 1: the unit's own speed of 2 counts as 2 percent on
    // both the raising and the lowering side, giving 1.02 x 0.98 = 0.9996 and a speed of 1.9992.
    EXPECT_FLOAT_EQ(u->GetCurrentAttackSpeed(), 2 * static_cast<float>(1.02 * 0.98));
    EXPECT_FLOAT_EQ(u->attackRate, static_cast<float>(1.02 * 0.98));
    w.AddUnitBuff(u, BuffType::AttackSpeedUp, 48);  // (1 + (48 + 2)/100) = 1.5
    // The lowering side still holds its own 2 percent, so the result is 2 x 1.5 x 0.98 = 2.94.
    EXPECT_FLOAT_EQ(u->GetCurrentAttackSpeed(), 2 * static_cast<float>(1.5 * 0.98));
}

TEST(UnitNames, DefaultNameUntilRenamedThenRenamingCosts) {
    UnitWorld w;
    auto* u = w.Spawn(0, Team::Ally, [](ProbeUnit& p) { p.defaultName = "Archer"; });
    // Free while the unit still bears its default name; the cost of 50 appears after the first
    // rename.
    EXPECT_EQ(u->renameCost(), 0);
    EXPECT_EQ(u->unitAttackSound(), "ArcherAttack");
    u->SetUnitName("Robin");
    EXPECT_EQ(u->unitName(), "Robin");
    EXPECT_EQ(u->renameCost(), 50);
}

}  // namespace

/*
 * Checks how the buff manager adds up the active buffs that apply to a unit, a skill, a rune
 * colour or a reward. Buffs are registered with a type, a target and a part, a query picks those
 * that match, and the values are summed within each part before the parts are combined and capped.
 * Small hand-worked cases fix each rule first. Then two long random runs compare the manager's
 * answers with plain walks over the registry, in registration order, after every change. Destroyed
 * buffs stop counting at once but can stay registered until the frame ends, so the walks skip
 * them.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "BuffTestFixture.h"

namespace runehold::testing {
namespace {

// ---------------------------------------------------------------- catalogue

TEST(BuffCatalogue, TypesAreDenseAndCapsFollowTheTable) {
    std::set<int> seen;
    // Each index lies in 0 to 45 and appears once, so it can be used as an array slot. insert
    // returns false in its second value when an index has been seen already.
    for (BuffType t : kAllBuffTypes) {
        int i = BuffTypeIndex(t);
        ASSERT_GE(i, 0) << BuffTypeName(t);
        ASSERT_LT(i, 46);
        EXPECT_TRUE(seen.insert(i).second) << BuffTypeName(t);
        EXPECT_STRNE(BuffTypeName(t), "");
    }
    // Numbers that belong to no buff type give -1 rather than an index that would point at another
    // type's slot.
    EXPECT_EQ(BuffTypeIndex(static_cast<BuffType>(15)), -1);
    EXPECT_EQ(BuffTypeIndex(static_cast<BuffType>(4005)), -1);

    // Being capped and being additive are separate properties: CriticalRateUp is both, while
    // DamageDown is capped at 90 but compounds.
    const std::set<BuffType> capped90 = {
        BuffType::CriticalRateUp, BuffType::UpgradeCostDown, BuffType::DamageDown, BuffType::BossDamageDown,
        BuffType::AttackDown,     BuffType::AttackSpeedDown, BuffType::HealthDown, BuffType::MoveSpeedDown};
    const std::set<BuffType> additive = {BuffType::CriticalRateUp, BuffType::UpgradeCostDown,
                                         BuffType::AttackDown, BuffType::HealthDown};
    for (BuffType t : kAllBuffTypes) {
        // A maximum of 0 means that the type has no cap, not that it is held at zero.
        double cap = t == BuffType::AttackSpeedUp ? 300 : capped90.count(t) ? 90 : 0;
        EXPECT_EQ(UIBuff::GetMaxValue(t), cap) << BuffTypeName(t);
        EXPECT_EQ(IsAdditiveBuffType(t), additive.count(t) == 1) << BuffTypeName(t);
    }
}

// ---------------------------------------------------------------- summation

struct SumCase {
    BuffType type;
    // The totals of the Normal, Rune and Bonus parts in percent, the value before any buff, and
    // the result.
    double n, r, b, origin, expected;
};

TEST(BuffSum, PartsCompoundOrAddThenCap) {
    // Compounding types turn each part into a factor and multiply: 10, 10 and 10 give 1.1 * 1.1 *
    // 1.1 = 1.331, a gain of 33.1. The origin is added to the Normal part first, so 30 with a Rune
    // part of 10 gives 1.3 * 1.1 = 1.43, or 43. Additive types just add everything up. The cap
    // comes last, and only when there is a buff at all.
    const SumCase cases[] = {
        {BuffType::HealthUp, 20, 10, 0, 0, 32},          // compounded: 1.2 * 1.1
        {BuffType::CriticalRateUp, 20, 10, 0, 0, 30},    // additive
        {BuffType::HealthUp, 10, 10, 10, 0, 33.1},       // three parts
        {BuffType::HealthUp, 0, 0, 0, 7, 7},             // nothing: origin as it is
        {BuffType::CriticalRateUp, 0, 0, 0, 95, 95},     // ... even above the cap
        {BuffType::CriticalRateUp, 5, 0, 0, 95, 90},     // one buff: capped
        {BuffType::CriticalRateUp, 60, 20, 20, 0, 90},   //
        {BuffType::AttackSpeedUp, 100, 100, 0, 0, 300},  // 100 * (2 * 2 - 1) = 300 exactly
        {BuffType::AttackSpeedUp, 100, 101, 0, 0, 300},  //
        {BuffType::AttackUp, 1000, 1000, 0, 0, 12000},   // never capped
        {BuffType::UpgradeCostDown, 50, 0, 45, 0, 90},   //
        {BuffType::DamageDown, 20, 10, 0, 0, 32},        // compounded, under the cap
        {BuffType::DamageDown, 50, 50, 0, 0, 90},        // 125, capped
        {BuffType::AttackSpeedDown, 10, 0, 0, 1, 11},    // origin joins the Normal part
        {BuffType::CriticalDamageUp, 0, 10, 0, 30, 43},  // 1.3 * 1.1
        {BuffType::HealthDown, -5, 5, 0, 2, 2},          // totals that cancel still count
    };
    for (const SumCase& c : cases)
        EXPECT_NEAR(BuffManager::SumPartBuffValues(c.type, c.n, c.r, c.b, c.origin), c.expected, 1e-9)
            << BuffTypeName(c.type) << " " << c.n << "/" << c.r << "/" << c.b << " origin " << c.origin;
}

TEST_F(BuffTest, UnitQuerySumsPartsSeparately) {
    // A unit made without a kind is a Monster, so the buffs for All and for Monster reach it.
    auto* unit = Unit();
    Buff(BuffType::HealthUp, BuffTarget::All, 20);
    Buff(BuffType::HealthUp, BuffTarget::Monster, 10, BuffPart::Rune);
    Buff(BuffType::HealthUp, BuffTarget::Tower, 1000);                          // not this unit
    Buff(BuffType::HealthUp, BuffTarget::All, 1000, static_cast<BuffPart>(7));  // no such part
    Buff(BuffType::CriticalRateUp, BuffTarget::All, 20);
    Buff(BuffType::CriticalRateUp, BuffTarget::All, 10, BuffPart::Rune);
    // Normal 20 and Rune 10 compound to 1.2 * 1.1 = 1.32, so 32. The same parts for the critical
    // rate are added to the origin: 5 + 20 + 10 = 35.
    EXPECT_NEAR(mgr->GetBuffValue(unit, BuffType::HealthUp, 0), 32, 1e-9);
    EXPECT_NEAR(mgr->GetBuffValue(unit, BuffType::CriticalRateUp, 5), 35, 1e-9);
    // No ManaUp buff is registered, so the origin comes back unchanged.
    EXPECT_EQ(mgr->GetBuffValue(unit, BuffType::ManaUp, 12.5), 12.5);
}

// ---------------------------------------------------------------- target matching

struct MatchCase {
    UnitKind kind;
    // Only looked at for apprentices. The rows for other kinds leave it at 0.
    int apprenticeType;
    BuffTarget target;
    bool matches;
};

TEST_F(BuffTest, TargetMatchingByUnitKind) {
    // The manager asks this hook for an apprentice's type. The cast holds because the units in
    // this test are TestUnits.
    mgr->hooks.apprenticeType = [](const UIUnit& u) {
        return static_cast<const TestUnit&>(u).apprenticeType;
    };
    // The rows cover the borders between groups: both boss kinds are BossMonster and not Monster,
    // a Piggy is a Monster, and a Portal is reached by All alone. An apprentice matches the
    // general target and the one for its own type, type 2 being Enchant and type 4 Magical.
    // Element and single-skill targets do not match a unit.
    const MatchCase cases[] = {
        {UnitKind::Wizard, 0, BuffTarget::Wizard, true},
        {UnitKind::Wizard, 0, BuffTarget::Apprentice, false},
        {UnitKind::Tower, 0, BuffTarget::Tower, true},
        {UnitKind::Tower, 0, BuffTarget::Wizard, false},
        {UnitKind::Apprentice, 2, BuffTarget::Apprentice, true},
        {UnitKind::Apprentice, 2, BuffTarget::Enchant, true},
        {UnitKind::Apprentice, 2, BuffTarget::Battle, false},
        {UnitKind::Apprentice, 4, BuffTarget::Magical, true},
        {UnitKind::Apprentice, 0, BuffTarget::Battle, false},
        {UnitKind::Boss, 0, BuffTarget::BossMonster, true},
        {UnitKind::FinalBoss, 0, BuffTarget::BossMonster, true},
        {UnitKind::Boss, 0, BuffTarget::Monster, false},
        {UnitKind::Monster, 0, BuffTarget::Monster, true},
        {UnitKind::Piggy, 0, BuffTarget::Monster, true},
        {UnitKind::Monster, 0, BuffTarget::BossMonster, false},
        {UnitKind::Portal, 0, BuffTarget::Monster, false},
        {UnitKind::Creature, 0, BuffTarget::All, true},
        {UnitKind::Portal, 0, BuffTarget::All, true},
        {UnitKind::Monster, 0, BuffTarget::Fire, false},
        {UnitKind::Wizard, 0, BuffTarget::OneSkill, false},
    };
    for (const MatchCase& c : cases) {
        auto* unit = Unit(c.kind);
        unit->apprenticeType = c.apprenticeType;
        auto* b = Buff(BuffType::AttackSpeedUp, c.target, 10);
        // The rule is asked directly and then through a value query. Both have to agree, since the
        // query need not go through IsBuffTarget.
        EXPECT_EQ(mgr->IsBuffTarget(b, unit), c.matches)
            << BuffTargetName(c.target) << " kind " << int(c.kind);
        EXPECT_NEAR(mgr->GetBuffValue(unit, BuffType::AttackSpeedUp, 0), c.matches ? 10 : 0, 1e-9)
            << BuffTargetName(c.target) << " kind " << int(c.kind);
        // Taken out again so that the next row's query sees its own buff and not the ones before
        // it.
        mgr->SetDeactiveBuff(b);
    }
}

TEST_F(BuffTest, OneTargetMatchesOnlyItsUnitAndAGoneUnitMatchesAbsence) {
    auto* a = Unit();
    auto* b = Unit();
    auto* buff = OneTargetBuff(BuffType::DamageUp, a, 25);
    EXPECT_EQ(mgr->GetBuffValue(a, BuffType::DamageUp, 0), 25);
    EXPECT_EQ(mgr->GetBuffValue(b, BuffType::DamageUp, 0), 0);
    // While its unit lives, the buff does not match a query without a unit.
    EXPECT_EQ(mgr->GetBuffValue(static_cast<UIUnit*>(nullptr), BuffType::DamageUp, 0), 0);
    // An absent unit equals a destroyed one: the buff (kept elsewhere) now matches "no unit".
    buff->SetParent(&engine.sceneRoot());
    // Once the unit is destroyed the buff's reference to it reads as null, which equals the null
    // unit in the query below. Had the buff stayed under the unit, it would have gone with it.
    a->Destroy();
    EXPECT_EQ(mgr->GetBuffValue(static_cast<UIUnit*>(nullptr), BuffType::DamageUp, 0), 25);
    EXPECT_EQ(mgr->GetBuffValue(a, BuffType::DamageUp, 0), 0);  // still allocated, but gone
    // Re-pointing a registered buff files it under its new unit.
    buff->SetOneTarget(b);
    // The setter is needed here because the buff is already registered. The random runs below
    // write the field directly, but they do so before registering the buff.
    EXPECT_EQ(mgr->GetBuffValue(b, BuffType::DamageUp, 0), 25);
}

// ---------------------------------------------------------------- the skill rule

TEST_F(BuffTest, ElementFactorMultipliesAttackUp) {
    int levels[5] = {0, 2, 1, 1, 1};  // None, Fire, Ice, Nature, Physics
    // Captures the array by reference, so the levels zeroed further down take effect without a new
    // hook.
    mgr->hooks.elementLevel = [&](ElementType e) { return levels[static_cast<int>(e)]; };
    auto* wizard = Unit(UnitKind::Wizard);
    auto* fire = Skill(wizard, ElementType::Fire);
    auto* ice = Skill(wizard, ElementType::Ice);
    // The first number is the value of the skill's own element: level 2 gives 4 for fire and level
    // 1 gives 2 for ice. The product is a factor, so 8 means a gain of 700 percent and 4 a gain of
    // 300.
    EXPECT_DOUBLE_EQ(mgr->GetBuffValue(fire, BuffType::AttackUp, 0), 700);  // 4 x 2
    EXPECT_DOUBLE_EQ(mgr->GetBuffValue(ice, BuffType::AttackUp, 0), 300);   // 2 x 2
    // Only AttackUp carries the factor.
    EXPECT_DOUBLE_EQ(mgr->GetBuffValue(fire, BuffType::BossAttackUp, 0), 0);

    // Owner buffs and element buffs sum by part, then the factor applies: 8 x 1.5 x 1.1.
    Buff(BuffType::AttackUp, BuffTarget::Wizard, 50);
    // The wizard's 50 is in the Normal part and this 10 in the Rune part, so they compound to
    // 1.65. The ice buff after it is large enough to show at once if it leaked into the fire
    // skill.
    Buff(BuffType::AttackUp, BuffTarget::Fire, 10, BuffPart::Rune);
    Buff(BuffType::AttackUp, BuffTarget::Ice, 1000);
    // Compared as a factor, because the query returns the gain in percent: 8 * 1.65 = 13.2 comes
    // back as 1220.
    EXPECT_NEAR(1 + mgr->GetBuffValue(fire, BuffType::AttackUp, 0) / 100, 8 * 1.5 * 1.1, 1e-12);

    // With every element at level 0 the factor is 1.
    for (int& l : levels) l = 0;
    EXPECT_NEAR(mgr->GetBuffValue(fire, BuffType::AttackUp, 0), 65, 1e-12);
}

TEST_F(BuffTest, EnemySkillsIgnoreAttackBuffs) {
    auto* monster = Unit(UnitKind::Monster);
    auto* skill = Skill(monster, ElementType::Fire, Team::Enemy);
    // A buff for All would reach the monster as a unit. The skill's Enemy team shuts it out, along
    // with the element factor that the hook would give, and the origin is returned as it was.
    Buff(BuffType::AttackUp, BuffTarget::All, 50);
    Buff(BuffType::CriticalRateUp, BuffTarget::All, 50);
    mgr->hooks.elementLevel = [](ElementType) { return 3; };
    EXPECT_EQ(mgr->GetBuffValue(skill, BuffType::AttackUp, 0), 0);
    EXPECT_EQ(mgr->GetBuffValue(skill, BuffType::CriticalRateUp, 12), 12);
}

TEST_F(BuffTest, CostBuffsByElementColourAndUnit) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* fire = Skill(wizard, ElementType::Fire);
    auto* nature = Skill(wizard, ElementType::Nature);
    // The cost rule for a skill takes buffs for its element only. Fire gets this 20, nature gets
    // 0, and the buff for All, which does reach the wizard as a unit, is left out for both skills.
    Buff(BuffType::UpgradeCostDown, BuffTarget::Fire, 20, BuffPart::Bonus);  // counted as Normal
    Buff(BuffType::UpgradeCostDown, BuffTarget::All, 30);
    Buff(BuffType::UpgradeCostDown, BuffTarget::RedRune, 15);
    EXPECT_EQ(mgr->GetBuffValue(fire, BuffType::UpgradeCostDown, 0), 20);
    EXPECT_EQ(mgr->GetBuffValue(nature, BuffType::UpgradeCostDown, 0), 0);
    EXPECT_EQ(mgr->GetBuffValue(wizard, BuffType::UpgradeCostDown, 0), 30);
    EXPECT_EQ(mgr->GetBuffValue(RuneColor::Red, BuffType::UpgradeCostDown, 0),
              0);  // colour rule: enchant only

    Buff(BuffType::EnchantRuneBuff, BuffTarget::BlueRune, 40);
    EXPECT_NEAR(mgr->GetBuffValue(RuneColor::Blue, BuffType::EnchantRuneBuff, 0), 40, 1e-9);
    EXPECT_EQ(mgr->GetBuffValue(RuneColor::White, BuffType::EnchantRuneBuff, 0), 0);
}

TEST_F(BuffTest, OtherSkillTypesTakeOwnAndOwnerBuffs) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* skill = Skill(wizard);
    auto* other = Skill(wizard);
    // Buffs for one skill are matched by the skill object, so the second skill of the same wizard
    // does not share them.
    OneSkillBuff(BuffType::HitMonsterDamageUp, skill, 10);
    OneSkillBuff(BuffType::HitMonsterDamageUp, other, 1000);
    Buff(BuffType::HitMonsterDamageUp, BuffTarget::Wizard, 5);
    Buff(BuffType::HitMonsterDamageUp, BuffTarget::Tower, 1000);
    // Own and owner buffs are both in the Normal part, so they add up to 15. In separate parts
    // they would compound to 1.1 * 1.05 = 1.155, or 15.5.
    EXPECT_NEAR(mgr->GetBuffValue(skill, BuffType::HitMonsterDamageUp, 0), 15, 1e-9);  // both Normal
    EXPECT_EQ(mgr->GetBuffs(skill, BuffType::HitMonsterDamageUp).size(), 2u);
    // Without an owner only the skill's own buffs (and All buffs) count.
    auto* orphan = Skill(nullptr);
    // With no owner there is no unit that the Wizard buff could match, so its 100 stays out and
    // only the skill's own 7 counts.
    OneSkillBuff(BuffType::HitAttackDown, orphan, 7);
    Buff(BuffType::HitAttackDown, BuffTarget::Wizard, 100);
    EXPECT_NEAR(mgr->GetBuffValue(orphan, BuffType::HitAttackDown, 0), 7, 1e-9);
}

// ---------------------------------------------------------------- reward targets

TEST_F(BuffTest, RewardTargetRule) {
    auto* wizard = Unit(UnitKind::Wizard);
    auto* other = Unit(UnitKind::Wizard);
    Buff(BuffType::GoldRewardUp, BuffTarget::Worm, 10);
    Buff(BuffType::GoldRewardUp, BuffTarget::All, 20);
    Buff(BuffType::GoldRewardUp, BuffTarget::Wizard, 30);
    OneTargetBuff(BuffType::GoldRewardUp, wizard, 40);
    Buff(BuffType::RewardUp, BuffTarget::GreenGem, 50);
    Buff(BuffType::RewardUp, BuffTarget::All, 60);

    // For gold, the Worm target also takes buffs for All: 10 + 20 = 30.
    EXPECT_NEAR(mgr->GetBuffValue(BuffTarget::Worm, BuffType::GoldRewardUp, nullptr, 0), 30, 1e-12);
    // The Wizard target leaves out All but takes in single-target buffs that point at the given
    // unit: 30 + 40 = 70. For the other wizard the 40 drops out.
    EXPECT_NEAR(mgr->GetBuffValue(BuffTarget::Wizard, BuffType::GoldRewardUp, wizard, 0), 70, 1e-12);
    EXPECT_NEAR(mgr->GetBuffValue(BuffTarget::Wizard, BuffType::GoldRewardUp, other, 0), 30, 1e-12);
    EXPECT_NEAR(mgr->GetBuffValue(BuffTarget::OneTarget, BuffType::GoldRewardUp, wizard, 0), 40, 1e-12);
    // Outside the Worm rule a buff for All is not counted, so the 60 is missing here and RedGem
    // just returns its origin of 3.
    EXPECT_NEAR(mgr->GetBuffValue(BuffTarget::GreenGem, BuffType::RewardUp, nullptr, 0), 50, 1e-12);
    EXPECT_EQ(mgr->GetBuffValue(BuffTarget::RedGem, BuffType::RewardUp, nullptr, 3), 3);
}

// ---------------------------------------------------------------- registry

struct CountingBuff : UIBuff {
    int activations = 0, deactivations = 0;
    void SetActive() override {
        ++activations;
        UIBuff::SetActive();
    }
    void SetDeactive() override {
        ++deactivations;
        UIBuff::SetDeactive();
    }
};

TEST_F(BuffTest, RegistrationOrderAndFirstMatch) {
    auto* unit = Unit();
    // The three buffs have different kinds of target but all match the unit. The first match is
    // decided by the order of registration across all of them, not by which kind of target is more
    // specific.
    auto* first = Buff<CountingBuff>(BuffType::Stun, BuffTarget::Monster, 1);
    auto* second = OneTargetBuff(BuffType::Stun, unit, 2);
    Buff(BuffType::Stun, BuffTarget::All, 3);
    EXPECT_EQ(mgr->GetBuff(unit, BuffType::Stun), first);

    mgr->SetActiveBuff(first);  // already registered: nothing
    // Still 1: a repeated registration neither runs the switch-on code again nor adds a second
    // entry.
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(mgr->activatedBuffCount(), 3u);

    mgr->SetDeactiveBuff(first);
    mgr->SetDeactiveBuff(first);  // not registered: nothing
    EXPECT_EQ(first->deactivations, 1);
    EXPECT_EQ(mgr->GetBuff(unit, BuffType::Stun), second);

    // Registering again gives the buff a new place in the order and does not restore the old one,
    // so the second buff remains the first match.
    mgr->SetActiveBuff(first);  // back at the end of the line
    EXPECT_EQ(first->activations, 2);
    auto all = mgr->activatedBuffs();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all.back(), first);
    EXPECT_EQ(mgr->GetBuff(unit, BuffType::Stun), second);
    // Registering null has to be accepted without a crash.
    mgr->SetActiveBuff(nullptr);
}

TEST_F(BuffTest, DestroyedOwnersTakeTheirBuffsAlong) {
    auto* rune = engine.sceneRoot().AddChild<platform::Node>();
    auto* unit = Unit();
    // These two hang under the rune and the third does not, so destroying the rune must remove
    // exactly two.
    Buff(BuffType::HealthUp, BuffTarget::All, 10, BuffPart::Normal, rune);
    Buff(BuffType::HealthUp, BuffTarget::All, 5, BuffPart::Normal, rune);
    Buff(BuffType::HealthUp, BuffTarget::All, 1);
    ASSERT_EQ(mgr->activatedBuffCount(), 3u);
    rune->Destroy();
    // Out of force at once, out of the registry by the end of the frame.
    EXPECT_NEAR(mgr->GetBuffValue(unit, BuffType::HealthUp, 0), 1, 1e-9);
    // The step ends the frame, which is when destroyed buffs leave the registry. The value must
    // not change then, or they would have been taken off twice.
    engine.Step(1.0 / 60);
    EXPECT_EQ(mgr->activatedBuffCount(), 1u);
    EXPECT_NEAR(mgr->GetBuffValue(unit, BuffType::HealthUp, 0), 1, 1e-9);
}

TEST_F(BuffTest, InitBuffsDestroysAndEmpties) {
    auto* unit = Unit();
    auto* b = Buff(BuffType::HealthUp, BuffTarget::All, 10);
    platform::Ref<UIBuff> ref(b);
    mgr->InitBuffs();
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
    // The reference reads as empty at once, without waiting for a step.
    EXPECT_FALSE(ref);
    EXPECT_EQ(mgr->GetBuffValue(unit, BuffType::HealthUp, 0), 0);
    // The destruction finishes in this step, after the registry has already been emptied, and must
    // leave the count at 0.
    engine.Step(1.0 / 60);
    EXPECT_EQ(mgr->activatedBuffCount(), 0u);
}

TEST_F(BuffTest, ManagerIsFoundWhileItLives) {
    EXPECT_EQ(BuffManager::instance(), mgr);
    auto* b = Buff(BuffType::HealthUp, BuffTarget::All, 10);
    mgr->Destroy();
    // The instance is gone as soon as Destroy is called, even though the node itself lasts until
    // the frame ends.
    EXPECT_EQ(BuffManager::instance(), nullptr);
    engine.Step(1.0 / 60);
    EXPECT_FALSE(b->isRegistered());  // the manager went first; the buff forgot it
}

// ---------------------------------------------------------------- the index against a plain scan

// The rules written as the straightforward walk of the registry in registration order.
struct Scan {
    const BuffManager& m;
    template <class Pred>
    double Sum(BuffType type, double origin, Pred pred) const {
        double n = 0, r = 0, b = 0;
        for (UIBuff* x : m.activatedBuffs()) {
            // A destroyed buff can still be registered until the end of the frame, so it is
            // skipped here by hand.
            if (x->isDestroyed() || x->type != type || !pred(x)) continue;
            // A buff whose part is none of the three adds nothing, as no condition matches it.
            if (x->part == BuffPart::Normal) n += x->GetFinalBuffValue();
            if (x->part == BuffPart::Rune) r += x->GetFinalBuffValue();
            if (x->part == BuffPart::Bonus) b += x->GetFinalBuffValue();
        }
        return BuffManager::SumPartBuffValues(type, n, r, b, origin);
    }
    double Unit(const UIUnit* u, BuffType t, double o) const {
        return Sum(t, o, [&](UIBuff* x) { return m.IsBuffTarget(x, u); });
    }
    // The first match in registration order, or null when nothing matches.
    UIBuff* First(const UIUnit* u, BuffType t) const {
        for (UIBuff* x : m.activatedBuffs())
            if (!x->isDestroyed() && x->type == t && m.IsBuffTarget(x, u)) return x;
        return nullptr;
    }
    // Takes a buff if it points at this very skill or matches the owner. The owner may be null,
    // which still matches buffs for All and single-target buffs whose unit is gone. One condition
    // per buff keeps a buff from being counted twice.
    double SkillOther(const UISkill* s, BuffType t, double o) const {
        return Sum(t, o, [&](UIBuff* x) {
            return (x->target == BuffTarget::OneSkill && x->oneSkill.get() == s) ||
                   m.IsBuffTarget(x, s->owner());
        });
    }
};

TEST_F(BuffTest, IndexedQueriesEqualThePlainScan) {
    // The fixed seed gives the same sequence on each run, so the step number printed by a failure
    // leads back to the same state.
    platform::Random rnd(7);
    // Chosen to mix the ways of summing: CriticalRateUp adds and is capped, AttackSpeedDown
    // compounds and is capped, and HitMonsterDamageUp is the type used for the skill queries
    // below.
    const BuffType types[] = {BuffType::DamageUp, BuffType::CriticalRateUp, BuffType::AttackSpeedDown,
                              BuffType::HitMonsterDamageUp};
    const BuffTarget targets[] = {BuffTarget::All,        BuffTarget::OneTarget,   BuffTarget::Monster,
                                  BuffTarget::Wizard,     BuffTarget::BossMonster, BuffTarget::OneSkill,
                                  BuffTarget::Apprentice, BuffTarget::Fire};
    std::vector<TestUnit*> units = {Unit(UnitKind::Monster), Unit(UnitKind::Boss), Unit(UnitKind::Wizard),
                                    Unit(UnitKind::Apprentice), Unit(UnitKind::Monster)};
    // The owners are the wizard, an apprentice and none. The apprentice may be destroyed during
    // the run, so the skill rule is also checked with an owner that is gone.
    std::vector<TestSkill*> skills = {Skill(units[2]), Skill(units[3]), Skill(nullptr)};
    // References rather than pointers, since a buff may be destroyed while it is still in this
    // list. An emptied reference is skipped below.
    std::vector<platform::Ref<UIBuff>> made;
    Scan scan{*mgr};
    for (int step = 0; step < 600; ++step) {
        // The upper bound is not included, so the values are 0 to 9: six of ten add a buff, two
        // take one out, one destroys a buff, and the last one either drops a unit or steps the
        // engine.
        const int action = rnd.Range(0, 10);
        if (action < 6 || made.empty()) {
            // The part is drawn from four values although only three parts count, so some buffs
            // must be ignored in the sums. The last argument leaves the buff unregistered until
            // its unit and skill are set below.
            auto* b = Buff(types[rnd.Range(0, 4)], targets[rnd.Range(0, 8)], rnd.Range(-5.0f, 40.0f) * 1.37,
                           static_cast<BuffPart>(rnd.Range(0, 4)), nullptr, false);
            b->oneTarget = units[rnd.Range(0, static_cast<int>(units.size()))];
            b->oneSkill = skills[rnd.Range(0, 3)];
            mgr->SetActiveBuff(b);
            made.emplace_back(b);
        } else if (action < 8) {
            const int i = rnd.Range(0, static_cast<int>(made.size()));
            if (made[i]) mgr->SetDeactiveBuff(made[i].get());
            // About one time in three the buff goes straight back in, which moves it to the end of
            // the order.
            if (made[i] && rnd.Range(0, 3) == 0) mgr->SetActiveBuff(made[i].get());  // back in, last
        } else if (action == 8) {
            const int i = rnd.Range(0, static_cast<int>(made.size()));
            // No step follows, so the comparisons below also run while the destroyed buff is still
            // registered.
            if (made[i]) made[i]->Destroy();
        } else if (units.size() > 3 && rnd.Range(0, 8) == 0) {
            // Only the last unit is removed, and never below three, so the wizard at index 2 stays
            // as a skill owner.
            units.back()->Destroy();  // a unit goes while buffs still point at it
            units.pop_back();
        } else {
            engine.Step(1.0 / 60);
        }
        for (TestUnit* u : units)
            for (BuffType t : types) {
                // Exact equality, with no tolerance. The origin of 3 shows that it is carried
                // through even when no buff matches.
                ASSERT_EQ(mgr->GetBuffValue(u, t, 3), scan.Unit(u, t, 3)) << "step " << step;
                ASSERT_EQ(mgr->GetBuff(u, t), scan.First(u, t)) << "step " << step;
            }
        // Asks without a unit, which has to find the buffs for All and those whose unit has been
        // destroyed.
        for (BuffType t : types)
            ASSERT_EQ(mgr->GetBuffValue(static_cast<UIUnit*>(nullptr), t, 0), scan.Unit(nullptr, t, 0));
        for (TestSkill* s : skills)
            ASSERT_EQ(mgr->GetBuffValue(s, BuffType::HitMonsterDamageUp, 0),
                      scan.SkillOther(s, BuffType::HitMonsterDamageUp, 0))
                << "step " << step;
    }
}

// The skill, reward-target and colour rules by the plain walk, as the rules read.
struct RuleScan {
    const BuffManager& m;
    // Gives OneTarget when the element has no target of its own. It serves as a marker for "none",
    // and the callers test for it so that they do not pick up real single-target buffs.
    static BuffTarget ElementTarget(ElementType e) {
        for (BuffTarget t : {BuffTarget::Fire, BuffTarget::Ice, BuffTarget::Nature, BuffTarget::Physics})
            if (BuffManager::IsSameElement(t, e)) return t;
        return BuffTarget::OneTarget;
    }
    // One running total per part. A buff with any other part is dropped.
    struct Totals {
        double n = 0, r = 0, b = 0;
        void Add(UIBuff* x) {
            if (x->part == BuffPart::Normal) n += x->GetFinalBuffValue();
            if (x->part == BuffPart::Rune) r += x->GetFinalBuffValue();
            if (x->part == BuffPart::Bonus) b += x->GetFinalBuffValue();
        }
    };
    // All buffs of one type that are not destroyed, in registration order. The rules below rely on
    // that order for their sums and for the first match.
    std::vector<UIBuff*> Live(BuffType t) const {
        std::vector<UIBuff*> out;
        for (UIBuff* x : m.activatedBuffs())
            if (!x->isDestroyed() && x->type == t) out.push_back(x);
        return out;
    }
    // Types 0-4 without element levels (factor 1): the owner's buffs, then the element's.
    double SkillMain(const UISkill* s, BuffType t, double o) const {
        // An enemy skill gets its origin back before any buff is looked at.
        if (s->team != Team::Ally) return o;
        Totals tot;
        // Without an owner this pass is left out altogether, so buffs for All do not count here.
        // The rule for the other skill types does count them.
        if (s->owner())
            for (UIBuff* x : Live(t))
                if (m.IsBuffTarget(x, s->owner())) tot.Add(x);
        const BuffTarget et = ElementTarget(s->elemType);
        // A second pass instead of one combined condition: the owner's buffs are added first and
        // the element's after, and exact comparison needs the same order. Element targets do not
        // match a unit, so no buff is added twice.
        for (UIBuff* x : Live(t))
            if (et != BuffTarget::OneTarget && x->target == et) tot.Add(x);
        return BuffManager::SumPartBuffValues(t, tot.n, tot.r, tot.b, o);
    }
    // Adds everything to the Normal total whatever the part is, and looks at the element alone,
    // not at the owner. Even a part that counts nowhere else is included.
    double SkillCost(const UISkill* s, double o) const {
        double n = 0;
        const BuffTarget et = ElementTarget(s->elemType);
        for (UIBuff* x : Live(BuffType::UpgradeCostDown))
            if (et != BuffTarget::OneTarget && x->target == et) n += x->GetFinalBuffValue();
        return BuffManager::SumPartBuffValues(BuffType::UpgradeCostDown, n, 0, 0, o);
    }
    // A single walk, so own and owner buffs stay mixed in the order of registration. The first
    // entry is what GetBuff must return.
    std::vector<UIBuff*> SkillOrOwner(const UISkill* s, BuffType t) const {
        std::vector<UIBuff*> out;
        for (UIBuff* x : Live(t))
            if ((x->target == BuffTarget::OneSkill && x->oneSkill.get() == s) ||
                m.IsBuffTarget(x, s->owner()))
                out.push_back(x);
        return out;
    }
    // Worm with gold takes Worm and All. Every other request needs the same target, except that
    // Wizard also accepts single-target buffs. Either way a single-target buff must point at the
    // given unit, so asking with no unit leaves out those whose unit is alive.
    double Reward(BuffTarget target, BuffType t, const UIUnit* one, double o) const {
        Totals tot;
        for (UIBuff* x : Live(t)) {
            bool counts;
            if (target == BuffTarget::Worm && t == BuffType::GoldRewardUp)
                counts = x->target == BuffTarget::Worm || x->target == BuffTarget::All;
            else
                counts = (x->target == target ||
                          (target == BuffTarget::Wizard && x->target == BuffTarget::OneTarget)) &&
                         (x->target != BuffTarget::OneTarget || x->oneTarget.get() == one);
            if (counts) tot.Add(x);
        }
        return BuffManager::SumPartBuffValues(t, tot.n, tot.r, tot.b, o);
    }
    double Colour(RuneColor c, double o) const {
        Totals tot;
        for (UIBuff* x : Live(BuffType::EnchantRuneBuff))
            if (BuffManager::IsSameColor(x->target, c)) tot.Add(x);
        return BuffManager::SumPartBuffValues(BuffType::EnchantRuneBuff, tot.n, tot.r, tot.b, o);
    }
};

TEST_F(BuffTest, SkillRewardAndColourRulesEqualThePlainScan) {
    mgr->hooks.elementLevel = nullptr;  // factor 1: the element factor has its own test
    platform::Random rnd(11);
    const BuffType types[] = {BuffType::AttackUp,     BuffType::CriticalRateUp,  BuffType::UpgradeCostDown,
                              BuffType::GoldRewardUp, BuffType::EnchantRuneBuff, BuffType::HitMonsterStun};
    const BuffTarget targets[] = {BuffTarget::All,      BuffTarget::OneTarget, BuffTarget::Monster,
                                  BuffTarget::Wizard,   BuffTarget::OneSkill,  BuffTarget::Fire,
                                  BuffTarget::Ice,      BuffTarget::Worm,      BuffTarget::RedRune,
                                  BuffTarget::BlueRune, BuffTarget::Gold,      BuffTarget::Apprentice};
    // Units are not destroyed in this run, so each single-target buff keeps a living unit and a
    // query with a null unit finds none of them.
    std::vector<TestUnit*> units = {Unit(UnitKind::Monster), Unit(UnitKind::Wizard),
                                    Unit(UnitKind::Apprentice)};
    // Covers a fire skill of the wizard, one owned by a monster, one without an owner, one left at
    // its default element, and a copy of the first on the enemy team.
    std::vector<TestSkill*> skills = {Skill(units[1], ElementType::Fire), Skill(units[0], ElementType::Ice),
                                      Skill(nullptr, ElementType::Fire), Skill(units[2]),
                                      Skill(units[1], ElementType::Fire, Team::Enemy)};
    // Wizard and Worm have rules of their own, OneTarget depends on the unit passed in, and Gold
    // and Monster follow the plain rule.
    const BuffTarget rewardTargets[] = {BuffTarget::Wizard, BuffTarget::Worm, BuffTarget::Gold,
                                        BuffTarget::OneTarget, BuffTarget::Monster};
    std::vector<platform::Ref<UIBuff>> made;
    RuleScan scan{*mgr};
    for (int step = 0; step < 500; ++step) {
        const int action = rnd.Range(0, 10);
        if (action < 7 || made.empty()) {
            auto* b = Buff(types[rnd.Range(0, 6)], targets[rnd.Range(0, 12)], rnd.Range(-5.0f, 40.0f) * 1.37,
                           static_cast<BuffPart>(rnd.Range(0, 4)), nullptr, false);
            // Both fields are filled whatever the target is, so a query that looked at them
            // without checking the target first would find buffs it should not.
            b->oneTarget = units[rnd.Range(0, 3)];
            b->oneSkill = skills[rnd.Range(0, 5)];
            mgr->SetActiveBuff(b);
            made.emplace_back(b);
        } else if (action < 9) {
            const int i = rnd.Range(0, static_cast<int>(made.size()));
            if (made[i]) mgr->SetDeactiveBuff(made[i].get());
        } else {
            const int i = rnd.Range(0, static_cast<int>(made.size()));
            if (made[i]) made[i]->Destroy();
            // Here the step follows the destruction at once, so the comparisons see the registry
            // after it has been cleaned up. The run before this one covers the time in between.
            engine.Step(1.0 / 60);
        }
        for (TestSkill* s : skills) {
            // The two types take the same path but are summed differently: AttackUp compounds and
            // has no cap, CriticalRateUp adds and stops at 90.
            for (BuffType t : {BuffType::AttackUp, BuffType::CriticalRateUp})
                ASSERT_EQ(mgr->GetBuffValue(s, t, 2), scan.SkillMain(s, t, 2)) << "step " << step;
            ASSERT_EQ(mgr->GetBuffValue(s, BuffType::UpgradeCostDown, 0), scan.SkillCost(s, 0))
                << "step " << step;
            const std::vector<UIBuff*> own = scan.SkillOrOwner(s, BuffType::HitMonsterStun);
            // Compares the buffs themselves and their order, which would catch a wrong selection
            // that happens to give the same sum.
            ASSERT_EQ(mgr->GetBuffs(s, BuffType::HitMonsterStun), own) << "step " << step;
            ASSERT_EQ(mgr->GetBuff(s, BuffType::HitMonsterStun), own.empty() ? nullptr : own.front());
        }
        for (BuffTarget t : rewardTargets)
            for (TestUnit* one : {units[1], static_cast<TestUnit*>(nullptr)})
                ASSERT_EQ(mgr->GetBuffValue(t, BuffType::GoldRewardUp, one, 0),
                          scan.Reward(t, BuffType::GoldRewardUp, one, 0))
                    << "step " << step;
        // No buff for a white rune is ever drawn, so White checks that buffs for the other colours
        // do not spill over.
        for (RuneColor c : {RuneColor::Red, RuneColor::Blue, RuneColor::White})
            ASSERT_EQ(mgr->GetBuffValue(c, BuffType::EnchantRuneBuff, 0), scan.Colour(c, 0))
                << "step " << step;
    }
}

}  // namespace
}  // namespace runehold::testing

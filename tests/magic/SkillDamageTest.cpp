// The skill damage formula and the default sequence of a copy.
#include <gtest/gtest.h>

#include "battle/UnitTestWorld.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

// Skills made in code sit on an inactive shelf so they never start playing by themselves.
UISkill* ShelfSkill(UnitWorld& w, std::function<void(UISkill&)> setup = {}) {
    // The holder owns the skill, so the returned pointer stays good as long as the holder does.
    // The value of 150 percent is set before the setup runs, so a test can replace it.
    auto* holder = w.engine.persistentRoot().AddChild<platform::Node>();
    holder->SetActive(false);
    auto s = std::make_unique<UISkill>();
    s->initValue = 150;
    if (setup) setup(*s);
    return static_cast<UISkill*>(holder->AddChild(std::move(s)));
}

// One row of the damage table. The owner's damage is 1000 and the skill's value 150 percent, so a
// row without buffs or enchantment expects 1500, divided by its attack count.
struct DamageCase {
    const char* name;
    int attackCount;
    bool enchant;
    UnitKind targetKind;
    double bossAttackUp;  // All-targeted BossAttackUp (0 = none)
    double attackUp;      // All-targeted AttackUp (0 = none)
    Team skillTeam;
    double expected;  // one hit
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class SkillDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SkillDamage, ValueOfOwnerDamageWithBuffsEnchantAndSplit) {
    const DamageCase& c = GetParam();
    UnitWorld w;
    auto* owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.initDamage = 1000; });
    auto* target = w.Spawn(300, Team::Enemy, [&](ProbeUnit& u) { u.kind = c.targetKind; });
    // A zero in the table means that no buff is registered at all, not that a buff worth 0 is
    // added.
    if (c.bossAttackUp != 0) w.AddGlobalBuff(BuffType::BossAttackUp, c.bossAttackUp);
    if (c.attackUp != 0) w.AddGlobalBuff(BuffType::AttackUp, c.attackUp);
    UISkill* skill = ShelfSkill(w, [&](UISkill& s) {
        s.attackCount = c.attackCount;
        s.team = c.skillTeam;
    });
    skill->SetOwner(owner);
    EXPECT_DOUBLE_EQ(skill->ownerDamage.value, 1000);
    if (c.enchant) skill->Enchant();
    // The factors multiply and the split comes on top: enchantedBossThreeHits is 1000 x 1.5 x 2
    // for the enchantment x 1.5 for the boss bonus / 3 hits = 1500. With a 20 percent AttackUp the
    // plain hit of 1500 becomes 1800.
    EXPECT_DOUBLE_EQ(skill->GetFinalAttackDamage(target, skill->level()).value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkillDamage,
    ::testing::Values(DamageCase{"plain", 1, false, UnitKind::Monster, 0, 0, Team::Ally, 1500},
                      DamageCase{"threeHits", 3, false, UnitKind::Monster, 0, 0, Team::Ally, 500},
                      DamageCase{"enchanted", 1, true, UnitKind::Monster, 0, 0, Team::Ally, 3000},
                      DamageCase{"boss", 1, false, UnitKind::Boss, 50, 0, Team::Ally, 2250},
                      DamageCase{"finalBoss", 1, false, UnitKind::FinalBoss, 50, 0, Team::Ally, 2250},
                      DamageCase{"bossBonusNotOnMonsters", 1, false, UnitKind::Monster, 50, 0, Team::Ally,
                                 1500},
                      DamageCase{"enchantedBossThreeHits", 3, true, UnitKind::Boss, 50, 0, Team::Ally, 1500},
                      DamageCase{"attackUp", 1, false, UnitKind::Monster, 0, 20, Team::Ally, 1800},
                      // Skills of the other side take no attack buffs.
                      DamageCase{"enemySkill", 1, false, UnitKind::Unit, 50, 20, Team::Enemy, 1500}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

TEST(SkillDamage, EnchantDoublesTheObjectSize) {
    UnitWorld w;
    UISkill* skill = ShelfSkill(w);
    skill->localScale = platform::Vec3(1, 2, 1);
    skill->Enchant();
    EXPECT_TRUE(skill->isEnchant);
    // Despite the test's name the factor is 1.8 on each checked axis: 1 becomes 1.8 and 2 becomes
    // 3.6. It is the damage that doubles, as the enchanted row of the table shows.
    EXPECT_FLOAT_EQ(skill->localScale.x, 1.8f);
    EXPECT_FLOAT_EQ(skill->localScale.y, 3.6f);
}

TEST(SkillDamage, OwnerGivesDamageAndCriticalRateTargetGivesAnAimInsideItsBox) {
    UnitWorld w;
    auto* owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) {
        u.initDamage = 70;
        u.criticalRate = 12;
    });
    auto* target = w.Spawn(500, Team::Enemy, [](ProbeUnit& u) { u.mapSize = platform::Vec3(60, 30, 90); });
    UISkill* skill = ShelfSkill(w);
    skill->SetOwner(owner);
    EXPECT_DOUBLE_EQ(skill->ownerDamage.value, 70);
    EXPECT_DOUBLE_EQ(skill->criticalRate, 12);
    // The aim may fall anywhere in the box, so one draw would prove little. The box is 60 wide
    // around x 500, giving 470 to 530, and it rises from the ground to 90, while y stays on the
    // unit's own line.
    for (int i = 0; i < 50; ++i) {
        skill->SetTargetUnit(target);
        platform::Vec3 aim = skill->targetMapPosition;
        EXPECT_GE(aim.x, 470);
        EXPECT_LE(aim.x, 530);
        EXPECT_FLOAT_EQ(aim.y, 0);
        EXPECT_GE(aim.z, 0);
        EXPECT_LE(aim.z, 90);
    }
}

// ---- a copy on the map

constexpr const char* kCopyTemplates = R"({
    "TestSpell": { "type": "UISkill", "active": false,
                   "fields": { "initValue": 150, "effectSound": "Boom" } },
    "TestArcher": { "type": "UIUnit",
                    "fields": { "team": "Ally", "targetTeam": "Enemy", "isTargettable": true,
                                "distType": "LeftOrRight", "mapSize": [40, 20, 80],
                                "initHealth": 100, "initDamage": 100, "attackSkill": "Arrow" },
                    "children": [ { "name": "Arrow", "type": "UISkill", "active": false,
                                    "fields": { "initValue": 50 } } ] }
})";

// A skill template object as the battle keeps it: built from its template, never playing.
UISkill* TemplateSkill(UnitWorld& w, const char* name) {
    // The text has to be loaded before Instantiate can find the name. Each test has its own world,
    // so each call loads it again.
    w.engine.templates().LoadText(kCopyTemplates, "copies.json");
    auto* holder = w.engine.persistentRoot().AddChild<platform::Node>();
    holder->SetActive(false);
    return w.engine.Instantiate<UISkill>(name, holder);
}

// A critical skill hit gains only what CriticalAttackUp buffs give: the skill's own bonus is 0.
TEST(SkillDamage, CriticalBonusOfASkillComesFromBuffsAlone) {
    UnitWorld w;
    auto* owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.criticalRate = 100; });
    auto* victim = w.Spawn(300, Team::Enemy);
    UISkill* s = ShelfSkill(w);
    s->SetOwner(owner);
    // With a rate below 100 the hits might not be critical, and the health checks below would then
    // say nothing about the critical bonus.
    ASSERT_DOUBLE_EQ(s->GetFinalCriticalRate(), 100);
    EXPECT_DOUBLE_EQ(s->GetFinalCriticalAttackRate(), 0);
    victim->SetDamage(BigInt(100.0), s);
    EXPECT_DOUBLE_EQ(victim->currHealthPoint().value, 900) << "critical, but nothing to add";

    w.AddGlobalBuff(BuffType::CriticalAttackUp, 50);
    EXPECT_DOUBLE_EQ(s->GetFinalCriticalAttackRate(), 50);
    victim->SetDamage(BigInt(100.0), s);
    // The second hit is 100 plus 50 percent, that is 150, taken from the 900 left by the first
    // hit.
    EXPECT_DOUBLE_EQ(victim->currHealthPoint().value, 750);
}

TEST(SkillCopy, DefaultSequenceHitsOnceAndRemovesItself) {
    UnitWorld w;
    auto* owner = w.Spawn(0, Team::Ally, [](ProbeUnit& u) { u.initDamage = 1000; });
    // The health is far above the hit of 1500, so the target outlives it and the recorded hits can
    // be read afterwards.
    auto* target = w.Spawn(300, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 10000; });
    target->SetState(UnitState::Idle);
    UISkill* tmpl = TemplateSkill(w, "TestSpell");
    ASSERT_NE(tmpl, nullptr);
    tmpl->SetLevel(1);

    UISkill* copy = w.objects->DuplicateSkill(tmpl, owner, target);
    ASSERT_NE(copy, nullptr);
    // The copy removes itself during the run, so the raw pointer must not be used after that. The
    // reference turns false instead, which is what the check below relies on.
    platform::Ref<UISkill> ref(copy);
    EXPECT_EQ(copy->owner(), owner);
    EXPECT_EQ(copy->target(), target);
    EXPECT_EQ(copy->level(), 1);
    EXPECT_DOUBLE_EQ(copy->skillValue.value, -1);  // run-time caches start empty in a copy
    // Four steps are enough for the whole default sequence: start, hit and removal.
    w.Run(4 * UnitWorld::kDt);
    ASSERT_EQ(target->hitDamages.size(), 1u);
    EXPECT_DOUBLE_EQ(target->hitDamages[0], 1500);
    EXPECT_FALSE(ref);
    // The template's cached value of 150 next to the copy's -1 shows that the cache belongs to
    // each object and that playing the copy leaves the template untouched.
    EXPECT_DOUBLE_EQ(tmpl->skillValue.value, 150);  // the template keeps its own and stays
    EXPECT_FALSE(tmpl->isDestroyed());
}

TEST(SkillCopy, TargetGoneBeforeTheHitTakesNoDamage) {
    UnitWorld w;
    auto* owner = w.Spawn(0, Team::Ally);
    auto* target = w.Spawn(300, Team::Enemy);
    target->SetState(UnitState::Idle);
    platform::Ref<UISkill> copy(w.objects->DuplicateSkill(TemplateSkill(w, "TestSpell"), owner, target));
    ASSERT_TRUE(copy);
    // The target goes before the world has stepped once, so the copy meets a missing target when
    // its sequence comes to the hit. It has to finish and remove itself all the same.
    target->Destroy();
    w.Run(4 * UnitWorld::kDt);
    EXPECT_FALSE(copy);
}

TEST(SkillCopy, UnitWithAnAttackSkillHitsThroughCopies) {
    UnitWorld w;
    // This test instantiates a unit instead of a skill, so it loads the templates itself and does
    // not go through TemplateSkill.
    w.engine.templates().LoadText(kCopyTemplates, "copies.json");
    auto* archer = w.engine.Instantiate<UIUnit>("TestArcher");
    ASSERT_NE(archer, nullptr);
    // Init comes before the check of attackSkill, which the template gives only as the name of a
    // child, "Arrow".
    archer->Init(true, true);
    ASSERT_TRUE(archer->attackSkill);
    auto* target = w.Spawn(300, Team::Enemy, [](ProbeUnit& u) { u.initHealth = 10000; });
    target->SetState(UnitState::Idle);
    archer->ChangeState(UnitState::Attack);
    w.Run(0.5);
    ASSERT_EQ(target->hitDamages.size(), 1u);
    // The archer's damage of 100 at the arrow's value of 50 percent makes 50.
    EXPECT_DOUBLE_EQ(target->hitDamages[0], 50);
    // The hit came from a copy, so the unit's own skill object has to survive for the next attack.
    EXPECT_FALSE(archer->attackSkill->isDestroyed());
}

}  // namespace

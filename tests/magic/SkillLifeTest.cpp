// Skill levels, scrolls, costs, level-up and skill buffs, cast counting, targeting.
#include <gtest/gtest.h>

#include "battle/UnitTestWorld.h"
#include "core/Commons.h"

using namespace runehold;
using runehold::testing::ProbeUnit;
using runehold::testing::UnitWorld;

namespace {

// Puts skills through levels, prices, buffs, cast counts and targeting inside a unit test world,
// without building a whole game. Skills and buffs hang under an inactive shelf node, so a test
// drives them with direct calls instead of waiting for the engine. The world's buff manager is the
// shared state: skills switch buffs on and off there, and the tests ask it what is in force. One
// test puts its skill straight under the persistent root instead, so that the engine really runs
// it.
struct SkillWorld : UnitWorld {
    platform::Node* shelf = nullptr;
    SkillWorld() {
        shelf = engine.persistentRoot().AddChild<platform::Node>();
        shelf->SetActive(false);
    }
    UISkill* Skill(std::function<void(UISkill&)> setup = {}) {
        auto s = std::make_unique<UISkill>();
        // Setup runs before the skill joins the tree, so its fields are in place by the time it is
        // attached. An empty function is skipped.
        if (setup) setup(*s);
        // The shelf takes ownership; the returned pointer only borrows the skill.
        return static_cast<UISkill*>(shelf->AddChild(std::move(s)));
    }
    UIBuff* ShelfBuff(BuffType type, double value) {
        auto* b = shelf->AddChild<UIBuff>();
        b->type = type;
        b->initBuffValue = value;
        // Each level multiplies the value by 1.1, so a test that needs a constant value sets this
        // rate to 0.
        b->valueIncreaseRate = 0.1;
        return b;
    }
};

TEST(SkillScroll, FirstScrollTeachesTheMagicLaterOnesOnlyCount) {
    SkillWorld w;
    UISkill* unlearned = w.Skill([](UISkill& s) { s.isNew = false; });
    unlearned->SetLevel(0);
    // Level 0 means not learned. The scrolls lift the skill to level 1 and mark it new, yet all 3
    // stay in the count: learning uses none up.
    unlearned->SetHasScroll(3);
    EXPECT_EQ(unlearned->level(), 1);
    EXPECT_TRUE(unlearned->isNew);
    EXPECT_EQ(unlearned->hasScroll(), 3);

    UISkill* learned = w.Skill([](UISkill& s) { s.isNew = false; });
    learned->SetLevel(4);
    learned->SetHasScroll(0);
    EXPECT_EQ(learned->level(), 4);
    EXPECT_FALSE(learned->isNew);
    EXPECT_EQ(learned->hasScroll(), 0);
}

TEST(SkillLevel, LevelUpBuffsApplyFromTheirLevelAndSameLevelChangesNothing) {
    SkillWorld w;
    UIBuff* early = w.ShelfBuff(BuffType::AttackUp, 10);
    UIBuff* late = w.ShelfBuff(BuffType::CriticalRateUp, 5);
    UISkill* s = w.Skill([&](UISkill& k) {
        // The two lists are matched by index: early applies from level 1, late from level 3.
        k.levelUpBuffs = {early, late};
        k.buffLevels = {1, 3};
    });
    s->SetLevel(2);
    EXPECT_TRUE(w.buffs->IsActiveBuff(early));
    // The buff takes the skill's own level rather than starting at 1, so its value is 10 x 1.1 x
    // 1.1 = 12.1.
    EXPECT_EQ(early->level(), 2);
    EXPECT_DOUBLE_EQ(early->GetFinalBuffValue(), 10 * 1.1 * 1.1);
    EXPECT_FALSE(w.buffs->IsActiveBuff(late));

    // Switching the buff off by hand makes a repeated application visible: if setting level 2
    // again applied the buffs, early would be back in force.
    w.buffs->SetDeactiveBuff(early);
    s->SetLevel(2);  // the same level: nothing is applied again
    EXPECT_FALSE(w.buffs->IsActiveBuff(early));

    // A real change of level applies every buff earned so far, so early returns along with late,
    // and late starts at level 3.
    s->SetLevel(3);
    EXPECT_TRUE(w.buffs->IsActiveBuff(early));
    EXPECT_TRUE(w.buffs->IsActiveBuff(late));
    EXPECT_EQ(late->level(), 3);
    EXPECT_EQ(w.buffs->activatedBuffCount(), 2u);
}

TEST(SkillLevel, ValueCostAndScrollCachesFollowTheLevel) {
    SkillWorld w;
    UISkill* s = w.Skill([](UISkill& k) {
        k.initValue = 100;
        k.valueIncreaseRate = 0.05;
        k.initCost = 10;
        k.costIncreaseRate = 0.5;
        k.initScroll = 2;
        k.scrollIncreaseRate = 5;
        k.addScrollCost = 10;
    });
    s->SetLevel(7);
    EXPECT_EQ(s->GetScrollCost(7), 25);  // 10 x 1 + 7 x 2 + 1
    EXPECT_DOUBLE_EQ(s->GetFinalValue(7).value, Commons::ComputeLevelValue(7, 100, 0.05, 0).value);
    EXPECT_DOUBLE_EQ(s->GetFinalCost(7).value, Commons::ComputeLevelValue(7, 10, 0.5, 0).value);
    // The reads at level 7 come first on purpose. Anything kept from that level would show here,
    // as 25 scrolls instead of 10 + 8 x 2 + 1 = 27.
    s->SetLevel(8);
    EXPECT_EQ(s->GetScrollCost(8), 27);
    EXPECT_DOUBLE_EQ(s->GetFinalValue(8).value, Commons::ComputeLevelValue(8, 100, 0.05, 0).value);
    EXPECT_DOUBLE_EQ(s->GetFinalCost(8).value, Commons::ComputeLevelValue(8, 10, 0.5, 0).value);
    EXPECT_DOUBLE_EQ(s->GetFinalHealthPoint(8).value, 0);
}

TEST(SkillCost, OnlyElementCostBuffsLowerSkillCosts) {
    SkillWorld w;
    UISkill* fire = w.Skill([](UISkill& k) {
        k.initCost = 100;
        k.elemType = ElementType::Fire;
    });
    UISkill* ice = w.Skill([](UISkill& k) {
        k.initCost = 100;
        k.elemType = ElementType::Ice;
    });
    // If this buff reached skills, ice would no longer cost its full 100.
    w.AddGlobalBuff(BuffType::UpgradeCostDown, 50);  // units only
    UIBuff* fireCost = w.ShelfBuff(BuffType::UpgradeCostDown, 20);
    // With no growth the reduction stays at 20 percent: fire pays 100 - 20 = 80, and ice keeps its
    // price because the buff targets another element.
    fireCost->valueIncreaseRate = 0;
    fireCost->target = BuffTarget::Fire;
    w.buffs->SetActiveBuff(fireCost);
    EXPECT_DOUBLE_EQ(fire->GetFinalCost(0).value, 80);
    EXPECT_DOUBLE_EQ(ice->GetFinalCost(0).value, 100);
}

TEST(SkillCount, MagicOfFiveCountsCastsOnEveryFifthAttack) {
    SkillWorld w;
    UISkill* s = w.Skill([](UISkill& k) { k.maxSkillCount = 5; });
    std::vector<int> casts;
    for (int attack = 1; attack <= 15; ++attack)
        if (s->AddSkillCount(1)) {
            casts.push_back(attack);
            // The caller clears the count after a cast, which starts the next run of five and
            // gives casts at 10 and 15.
            s->ResetSkillCount();
        }
    EXPECT_EQ(casts, (std::vector<int>{5, 10, 15}));
}

TEST(SkillBuffs, InForceWhileTheSkillObjectExists) {
    SkillWorld w;
    UIBuff* aura = w.ShelfBuff(BuffType::AttackUp, 10);
    UISkill* s = w.Skill([&](UISkill& k) { k.skillBuffs = {aura}; });
    // Init is called by hand because the inactive shelf keeps the skill from starting by itself.
    s->Init(true, false);
    EXPECT_TRUE(s->isInited);
    EXPECT_TRUE(w.buffs->IsActiveBuff(aura));
    // Removing the skill withdraws its buffs; the skill pointer is not used after this.
    s->RemoveObject();
    EXPECT_FALSE(w.buffs->IsActiveBuff(aura));
}

TEST(SkillBuffs, ShownTemplateInitialisesButNeverPlays) {
    SkillWorld w;
    UIBuff* aura = w.ShelfBuff(BuffType::AttackUp, 10);
    auto s = std::make_unique<UISkill>();
    s->skillBuffs = {aura};
    // This parent is active, so the engine itself starts the skill. The reference is tested after
    // the run, before anything is read through it.
    platform::Ref<UISkill> tmpl(static_cast<UISkill*>(w.engine.persistentRoot().AddChild(std::move(s))));
    w.Run(10 * UnitWorld::kDt);
    ASSERT_TRUE(tmpl);
    EXPECT_TRUE(tmpl->isInited);
    EXPECT_FALSE(tmpl->skillPlayer.valid());
    EXPECT_TRUE(w.buffs->IsActiveBuff(aura));  // a template's skill buffs last the whole game
}

TEST(SkillTargeting, OnlyLivingUnitsOfTheTargetTeams) {
    SkillWorld w;
    UISkill* s = w.Skill([](UISkill& k) { k.targetTeam = Team::Enemy; });
    auto* enemy = w.Spawn(100, Team::Enemy);
    auto* ally = w.Spawn(100, Team::Ally);
    auto* hidden = w.Spawn(100, Team::Enemy, [](ProbeUnit& u) { u.isTargettable = false; });
    // All three stand in a targettable state, so only the team and the flag can decide the result.
    for (auto* u : {enemy, ally, hidden}) u->SetState(UnitState::Idle);
    EXPECT_TRUE(s->IsTargettable(enemy));
    EXPECT_FALSE(s->IsTargettable(ally));
    EXPECT_FALSE(s->IsTargettable(hidden));
    EXPECT_FALSE(s->IsTargettable(nullptr));
    for (UnitState st : {UnitState::Enter, UnitState::Dead, UnitState::Destroy}) {
        enemy->SetState(st);
        EXPECT_FALSE(s->IsTargettable(enemy)) << static_cast<int>(st);
    }
    // The unit was in Destroy a moment ago, so the answer follows the current state and remembers
    // no earlier refusal.
    enemy->SetState(UnitState::Damaged);
    EXPECT_TRUE(s->IsTargettable(enemy));

    s->targetTeam = Team::AllTeam;
    EXPECT_TRUE(s->IsTargettable(ally));
}

TEST(SkillTargeting, SetTargetKeepsTheTargettersOfBothUnits) {
    SkillWorld w;
    UISkill* s = w.Skill([](UISkill& k) { k.targetTeam = Team::Enemy; });
    // Distances are measured from here, which puts the first unit at 100 ahead of the one at 400.
    s->startPosition = platform::Vec3(0, 0, 0);
    auto* near = w.Spawn(100, Team::Enemy);
    auto* far = w.Spawn(400, Team::Enemy);
    near->SetState(UnitState::Idle);
    far->SetState(UnitState::Idle);
    ASSERT_TRUE(s->SetTarget());
    EXPECT_EQ(s->target(), near);
    EXPECT_EQ(near->targetterList.size(), 1u);
    // A dead unit can't be targeted, so the next search moves on to far. The skill must also leave
    // the old target's list as it enters the new one, or near would still count a targetter.
    near->SetState(UnitState::Dead);
    ASSERT_TRUE(s->SetTarget());
    EXPECT_EQ(s->target(), far);
    EXPECT_TRUE(near->targetterList.empty());
    EXPECT_EQ(far->targetterList.size(), 1u);
}

TEST(SkillDescription, PriorityAndElementKeysAndNameKey) {
    SkillWorld w;
    UISkill* s = w.Skill([](UISkill& k) {
        k.index = 8;
        k.elemType = ElementType::Nature;
        k.priority = TargetPriority::Near;
    });
    EXPECT_EQ(s->skillName(), "MagicName8");
    EXPECT_EQ(s->descValue2(), "Nature");
    EXPECT_EQ(s->descValue3(), "PriorityNear");
    // The key is built from the current priority on each read, so a later change shows at once.
    s->priority = TargetPriority::Random;
    EXPECT_EQ(s->descValue3(), "PriorityRandom");
}

}  // namespace

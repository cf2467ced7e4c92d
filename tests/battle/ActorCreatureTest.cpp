// Summoned creatures: their lifetime, their share of the summoning skill's damage, and hits that
// count as the skill's.
#include <gtest/gtest.h>

#include <algorithm>

#include "ActorTestWorld.h"
#include "battle/UICreature.h"
#include "battle/UIMonster.h"
#include "battle/UIWizard.h"
#include "magic/UISkill.h"

namespace runehold::testing {
namespace {

// Every test starts with a wizard that owns a level 1 summoning skill; Summon then adds creatures
// that take their damage from that skill.
class CreatureTest : public ::testing::Test {
  protected:
    ActorWorld w;
    UIWizard* wizard = nullptr;
    UISkill* summon = nullptr;

    void SetUp() override {
        wizard = w.Place<UIWizard>("Wizard", true);
        w.map->wizardRef = wizard;
        summon = w.Place<UISkill>("Magic0");  // stands in for the summoning skill
        summon->SetLevel(1);
        summon->criticalRate = 0;
        summon->SetOwner(wizard);
        summon->criticalRate = 0;
    }
    // The count is the size of the group the creature belongs to, not how many are made: Summon(3)
    // adds one creature with applyRate 1/3. The map takes ownership, so the returned pointer is
    // only borrowed.
    UICreature* Summon(int count, float x = 400) {
        auto c = std::make_unique<UICreature>();
        c->ownerSkill = summon;
        c->applyRate = 1.0f / static_cast<float>(count);
        c->duration = 5;
        c->isTargettable = true;
        c->distType = DistanceType::LeftOrRight;
        c->mapSize = platform::Vec3(40, 20, 60);
        c->attackRange = 60;
        c->attackSpeed = 2;
        c->startPosition = platform::Vec3(x, 0, 0);
        c->SetLevel(summon->level());
        return static_cast<UICreature*>(w.map->AddChild(std::move(c)));
    }
};

TEST_F(CreatureTest, LivesItsDurationWhenNothingHitsIt) {
    UICreature* c = Summon(1);
    w.Frame();
    EXPECT_DOUBLE_EQ(c->maxHealthPoint().value, 5);
    // Two whole seconds have passed, so 5 - 2 = 3; the extra 0.05 keeps the check clear of the
    // exact second.
    w.Run(2.05);
    EXPECT_DOUBLE_EQ(c->currHealthPoint().value, 3) << "health counts the seconds left";
    // This brings the total to about 4.95 seconds, just short of the 5 it lives; the next 0.1
    // crosses the limit.
    w.Run(2.9);
    EXPECT_NE(c->state(), UnitState::Dead);
    w.Run(0.1);
    EXPECT_EQ(c->state(), UnitState::Dead);
}

// A hit that kills it (or leaves less than the next second) ends the count at zero, never below.
TEST_F(CreatureTest, OneKilledBeforeItsTimeNeverGoesBelowZeroHealth) {
    for (double left : {0.0, 0.4}) {
        // A Ref, because the creature may be removed during the loop; it is tested before each
        // use.
        platform::Ref<UICreature> c(Summon(1));
        w.Frame();
        w.Run(1.5);
        c->SetCurrHealthPoint(BigInt(left));
        // Starting from the health left means 0.4 has to drop to exactly 0, while a step to -0.6
        // would show up as the lowest value.
        double lowest = left;
        for (int i = 0; i < 60 * 3 && c; ++i) {
            w.Frame();
            if (c) lowest = std::min(lowest, c->currHealthPoint().value);
        }
        EXPECT_EQ(lowest, 0.0) << left;
        if (c) {
            EXPECT_EQ(c->state(), UnitState::Dead) << left;
        }
    }
}

TEST_F(CreatureTest, EachOfThreeDealsAThirdOfTheSkillsDamage) {
    UICreature* c = Summon(3);
    w.Frame();
    const double skillDamage = summon->GetFinalAttackDamage(nullptr, 1).value;
    ASSERT_GT(skillDamage, 0);
    // The share is a float, and 1/3 is not exact in it, hence a tolerance relative to the damage.
    EXPECT_NEAR(c->GetFinalAttackDamage(nullptr, 1).value, skillDamage / 3, skillDamage * 1e-6);
    EXPECT_DOUBLE_EQ(c->GetFinalCriticalRate(), summon->GetFinalCriticalRate());
}

TEST_F(CreatureTest, HitsCountAsTheSkillsAndStopWithoutIt) {
    auto* foe = w.Place<UIMonster>("Monster1");
    foe->SetLevel(1);
    foe->initHealth = 1e9;
    // The foe stands 50 from the creature's 400, inside its attack range of 60, and has health
    // enough to outlast the test.
    foe->startPosition = platform::Vec3(450, 0, 0);
    foe->isMovable = false;
    foe->isAttackable = false;  // a punching bag
    w.Frame();
    foe->GetFinalHealthPoint(1, true);
    UICreature* c = Summon(1);
    w.Run(1.0);
    const double lost = foe->maxHealthPoint().value - foe->currHealthPoint().value;
    EXPECT_GT(lost, 0) << "the creature fights in range";
    summon->Destroy();
    // One frame passes before the baseline is read, so the comparison starts after the skill's
    // removal.
    w.Frame();
    const double after = foe->currHealthPoint().value;
    w.Run(1.0);
    EXPECT_DOUBLE_EQ(foe->currHealthPoint().value, after) << "no hits once the summoning skill is gone";
    // Only about 2 of its 5 seconds are used up, so the hits stopped for want of the skill, not
    // because the creature's time ran out.
    EXPECT_FALSE(c->isDestroyed());
}

}  // namespace
}  // namespace runehold::testing

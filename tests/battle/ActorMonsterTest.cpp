// Monster and boss deaths: gold, statistics, the stage-clear check, the boss bar, element drops and
// the final boss in a dungeon.
#include <gtest/gtest.h>

#include "ActorTestWorld.h"
#include "battle/UIBossMonster.h"
#include "battle/UIFinalBossMonster.h"
#include "battle/UIMonster.h"
#include "core/Commons.h"

namespace runehold::testing {
namespace {

class MonsterTest : public ::testing::Test {
  protected:
    ActorWorld w;

    // Name and level are set before the frame, so the monster's first frame already runs with
    // them. The raw pointer is good only until the monster is removed, about a second after its
    // death.
    template <class T>
    T* Spawn(const std::string& name, int level) {
        T* m = w.Place<T>(name);
        m->SetName(name);
        m->SetLevel(level);
        w.Frame();
        return m;
    }
    // Adds count and level over kinds 1 to 4, so a single drop adds 1 even after it has turned
    // into a level.
    int ElementsOwned() {
        int n = 0;
        // A first element of a kind turns into its first level at once.
        for (int e = 1; e <= 4; ++e)
            n += w.wallet()->GetElementCount(static_cast<ElementType>(e)) +
                 w.wallet()->GetElementLevel(static_cast<ElementType>(e));
        return n;
    }
};

TEST_F(MonsterTest, RewardsByClassAreLevelValues) {
    struct Case {
        const char* name;
        double init;
    } cases[] = {{"Monster1", 10}, {"Boss1", 500}, {"FinalBoss1", 5000}};
    for (const Case& c : cases) {
        auto* m = Spawn<UIMonster>(c.name, 37);
        EXPECT_EQ(m->GetFinalRewardGold(37).value, Commons::ComputeLevelValue(37, c.init, 0.05, 0).value)
            << c.name;
        // Taken away before the next case, so the monsters do not pile up on the map.
        m->RemoveObject();
    }
}

TEST_F(MonsterTest, DeathPaysGoldCountsTheKillAndClearsWhenLast) {
    // Two monsters are needed: the first death must leave the stage uncleared, and the second must
    // clear it.
    auto* a = Spawn<UIMonster>("Monster1", 12);
    auto* b = Spawn<UIMonster>("Monster2", 12);
    // The Ref turns empty when the monster goes, so its removal can be checked without touching
    // the raw pointer.
    platform::Ref<UIMonster> aRef(a);
    w.Run(0.1);
    const BigInt before = w.wallet()->gold();
    const int kills = w.stats()->GetStatistics("KillMonster", "Monster1");
    a->SetDamage(BigInt(1e12), nullptr);
    w.Run(0.1);
    // Only 0.1 seconds have passed since the death, so the monster still exists and can be asked
    // for its reward.
    EXPECT_EQ((w.wallet()->gold() - before).value, a->GetFinalRewardGold(12).value);
    EXPECT_EQ(w.stats()->GetStatistics("KillMonster", "Monster1"), kills + 1);
    EXPECT_EQ(w.map->clears, 0);
    b->SetDamage(BigInt(1e12), nullptr);
    w.Run(0.1);
    EXPECT_EQ(w.map->clears, 1) << "the last death clears at once";
    // About 1.4 seconds after the first death in total, past the one second a dead monster stays.
    w.Run(1.2);
    EXPECT_FALSE(aRef) << "removed one second after death";
}

TEST_F(MonsterTest, GoldRewardBuffRaisesThePay) {
    auto* m = Spawn<UIMonster>("Monster1", 20);
    const double plain = m->GetFinalRewardGold(20).value;
    auto* buff = m->AddChild<UIBuff>();
    buff->type = BuffType::GoldRewardUp;
    buff->target = BuffTarget::OneTarget;
    // A value of 50 is a percentage on top: a reward of 100 becomes 150. The plain reward is read
    // before the buff is active.
    buff->initBuffValue = 50;
    buff->SetOneTarget(m);
    w.buffs()->SetActiveBuff(buff);
    EXPECT_DOUBLE_EQ(m->GetFinalRewardGold(20).value, plain * 1.5);
}

TEST_F(MonsterTest, SelfDestructionPaysNothingButMayClear) {
    auto* m = Spawn<UIMonster>("Monster9", 5);
    w.Run(0.1);
    const BigInt before = w.wallet()->gold();
    // Enters the Destroy state directly, without any damage, so no kill reward is due; the stage
    // still clears because no other monster is left.
    m->ChangeState(UnitState::Destroy);
    w.Run(0.1);
    EXPECT_EQ(w.wallet()->gold().value, before.value);
    EXPECT_EQ(w.map->clears, 1);
}

TEST_F(MonsterTest, AttackDownWeakensMonsterHits) {
    auto* m = Spawn<UIMonster>("Monster1", 10);
    const double plain = m->GetFinalAttackDamage(nullptr, 10).value;
    auto* buff = m->AddChild<UIBuff>();
    buff->type = BuffType::AttackDown;
    buff->target = BuffTarget::OneTarget;
    // Here the percentage is taken off: 40 leaves 0.6 of the plain damage, so 100 becomes 60.
    buff->initBuffValue = 40;
    buff->SetOneTarget(m);
    w.buffs()->SetActiveBuff(buff);
    EXPECT_DOUBLE_EQ(m->GetFinalAttackDamage(nullptr, 10).value, plain * 0.6);
}

TEST_F(MonsterTest, BossBarFollowsTheBossAndBossKillsCountApart) {
    // Stage 30 is not a hundredth stage, so the element check below expects none.
    w.map->stage = 30;
    auto* boss = Spawn<UIBossMonster>("Boss2", 30);
    w.Run(0.1);
    UIBigGaugeBar* bar = w.map->bossBar.get();
    ASSERT_EQ(boss->mainHealthBar.get(), bar);
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_EQ(bar->maxValue().value, boss->maxHealthPoint().value);
    boss->SetDamage(BigInt(100), nullptr);
    // No frame runs between the hit and this check, so the bar has to follow the damage at once.
    EXPECT_EQ(bar->currValue().value, boss->currHealthPoint().value);

    const int kills = w.stats()->GetStatistics("KillMonster", "Boss2");
    const int bossKills = w.stats()->GetStatistics("KillBoss", "Boss2");
    boss->SetCurrHealthPoint(BigInt(0));
    // The boss may be gone after 1.5 seconds, so from here on only the statistics, the wallet and
    // the map are read.
    w.Run(1.5);
    EXPECT_EQ(w.stats()->GetStatistics("KillMonster", "Boss2"), kills);
    EXPECT_EQ(w.stats()->GetStatistics("KillBoss", "Boss2"), bossKills + 1);
    EXPECT_EQ(ElementsOwned(), 0) << "only hundredth stages drop an element";
    EXPECT_EQ(w.map->clears, 1);
}

// Reuses the monster fixture; the bool says whether the fight takes place in a dungeon, and the
// suite runs once with each value.
class FinalBossTest : public MonsterTest, public ::testing::WithParamInterface<bool> {};

// Outside a dungeon the final boss pays, drops one element and clears the stage; in a dungeon it
// clears the dungeon instead, without gold or element.
TEST_P(FinalBossTest, HundredthStageBossAndTheDungeon) {
    const bool dungeon = GetParam();
    // The stage is 100 in both runs, so the dungeon flag alone decides between the two outcomes.
    w.map->stage = 100;
    w.map->inDungeon = dungeon;
    auto* boss = Spawn<UIFinalBossMonster>("FinalBoss1", 100);
    w.Run(0.1);
    const BigInt before = w.wallet()->gold();
    boss->SetCurrHealthPoint(BigInt(0));
    w.Run(1.5);
    EXPECT_EQ(ElementsOwned(), dungeon ? 0 : 1);
    EXPECT_EQ(w.map->clears, dungeon ? 0 : 1);
    EXPECT_EQ(w.stages->dungeonClears, dungeon ? 1 : 0);
    // In the dungeon the gold must not rise; outside it any gain passes, as the exact amount is
    // not compared here.
    EXPECT_EQ(w.wallet()->gold().value > before.value, !dungeon);
}
INSTANTIATE_TEST_SUITE_P(InDungeon, FinalBossTest, ::testing::Bool());

TEST_F(MonsterTest, ContentMonstersFightForTheEnemy) {
    // Goes through every monster the content lists, so a newly added one is checked without
    // changing the test. The loop steps no frame of its own.
    for (const std::string& name : w.objects->prefMonsters) {
        auto* u = w.Place<UIUnit>(name);
        ASSERT_NE(u, nullptr) << name;
        EXPECT_EQ(u->team, Team::Enemy) << name;
        EXPECT_TRUE(u->isTargettable) << name;
        // Portals must be targettable enemies too, but they are not required to have a target
        // team, health or damage.
        if (u->unitKind() != UnitKind::Portal) {
            EXPECT_EQ(u->targetTeam, Team::Ally) << name;
            EXPECT_GT(u->initHealth, 0) << name;
            EXPECT_GT(u->initDamage, 0) << name;
        }
        u->Destroy();
    }
    w.Frame();
}

}  // namespace
}  // namespace runehold::testing

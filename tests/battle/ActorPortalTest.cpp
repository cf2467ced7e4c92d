// The portal's spawn clock, its waves and its hand-over to the stage's boss.
#include <gtest/gtest.h>

#include "ActorTestWorld.h"
#include "battle/UIBossMonster.h"
#include "battle/UIMonster.h"
#include "battle/UIPortal.h"

namespace runehold::testing {
namespace {

// Each test writes a stage's waves into the world's stage catalogue, places a portal for that
// stage and steps the clock, then reads the portal's tick count and the living monsters on the
// map. A tick raises currFrame and may release a wave; the health shown is maxFrame minus
// currFrame. Waves have to be set before PlacePortal, because the portal works out its ticks from
// them. When the ticks run out the portal dies, and the stage is cleared or handed to a boss.
class PortalTest : public ::testing::Test {
  protected:
    ActorWorld w;

    // Wave numbers start at 0 and have no gaps; the catalogue answers a default StageMonster for a
    // pair that is not in the map.
    void TwoKinds(int stage) {
        w.stages->waves[{stage, 0}] = {"Monster1", 2};
        w.stages->waves[{stage, 1}] = {"Monster2", 1};
    }
    void ThreeKinds(int stage) {
        TwoKinds(stage);
        w.stages->waves[{stage, 2}] = {"Monster3", 3};
    }
    // Counts living monsters by template name. Monsters() leaves out destroyed units, so a monster
    // that was removed drops out of the count.
    int Count(const std::string& name) {
        int n = 0;
        for (UIUnit* u : w.Monsters())
            if (u->name() == name) ++n;
        return n;
    }
};

TEST_F(PortalTest, TwoKindsTickFiveTimesWithWavesAtZeroAndFour) {
    TwoKinds(1);
    UIPortal* p = w.PlacePortal(1);
    w.Run(0.1);
    EXPECT_EQ(p->spawnCount, 2);
    EXPECT_EQ(p->maxFrame, 5);
    EXPECT_EQ(Count("Monster1"), 2);
    EXPECT_EQ(Count("Monster2"), 0);
    // 0.1 + 3.7 = 3.8 s: the ticks at 0, 1, 2 and 3 s are done, so one of five is left and the
    // health reads 5 - 4 = 1.
    w.Run(3.7);  // just before the fifth tick
    EXPECT_EQ(p->currFrame, 4);
    EXPECT_EQ(Count("Monster2"), 0);
    EXPECT_EQ(p->currHealthPoint().value, 1.0);
    w.Run(0.3);
    EXPECT_EQ(Count("Monster2"), 1);
    EXPECT_EQ(p->currFrame, 5);
    EXPECT_EQ(p->state(), UnitState::Dead);
    EXPECT_EQ(w.map->portal(), nullptr) << "the portal leaves the map's slot as it dies";
    w.Run(1.5);
    EXPECT_EQ(w.map->clears, 0) << "monsters are still alive";
}

TEST_F(PortalTest, ThreeKindsTickNineTimesWithWavesAtZeroFourEight) {
    ThreeKinds(2);
    UIPortal* p = w.PlacePortal(2);
    w.Run(0.1);
    EXPECT_EQ(p->spawnCount, 3);
    EXPECT_EQ(p->maxFrame, 9);
    struct Step {
        // Expected number of living Monster2 and Monster3 at that time.
        double runTo;
        int m2, m3;
    } steps[] = {{3.9, 0, 0}, {4.2, 1, 0}, {7.9, 1, 0}, {8.2, 1, 3}};
    for (const Step& s : steps) {
        // Running up to an absolute time keeps the steps from adding up rounding. The world spends
        // one frame before the portal exists, which the 0.1 s margins around each tick absorb.
        w.Run(s.runTo - w.now());
        EXPECT_EQ(Count("Monster2"), s.m2) << "at " << s.runTo;
        EXPECT_EQ(Count("Monster3"), s.m3) << "at " << s.runTo;
    }
    EXPECT_EQ(p->state(), UnitState::Dead);
}

// The rounded spawnTime r is the distance between waves. Two kinds need r + 1 ticks, three need 2r
// + 1: 1.5 rounds to 2, so the waves fall on ticks 0, 2 and 4 and maxFrame is 5.
TEST_F(PortalTest, TickCountsRoundHalfToEven) {
    struct Case {
        float spawnTime;
        bool third;
        int maxFrame;
        std::vector<int> waveTicks;  // ticks (currFrame before the tick) that release a wave
    } cases[] = {
        {2.5f, false, 3, {0, 2}},    // 2.5 rounds to 2
        {3.5f, false, 5, {0, 4}},    // 3.5 rounds to 4
        {1.5f, true, 5, {0, 2, 4}},  // waves 2 apart: the life stretches to reach the third
        {4.0f, true, 9, {0, 4, 8}},
    };
    for (const Case& c : cases) {
        // Every case uses stage 7, so a third wave left from another case would change the number
        // of kinds.
        w.stages->waves.clear();
        TwoKinds(7);
        if (c.third) w.stages->waves[{7, 2}] = {"Monster3", 1};
        UIPortal* p = w.PlacePortal(7);
        p->spawnTime = c.spawnTime;
        // PlacePortal gives a portal with the template's spawnTime; a second Init makes it compute
        // maxFrame from the value just set.
        p->Init(true, true);
        p->StopAllSequences();  // ticks by hand only
        EXPECT_EQ(p->maxFrame, c.maxFrame) << c.spawnTime;
        std::vector<int> released;
        for (int tick = 0; tick < p->maxFrame; ++tick) {
            // No frame passes inside this loop, so a larger monster count can come only from the
            // tick just made.
            const size_t before = w.Monsters().size();
            p->SpawnMonster();
            if (w.Monsters().size() > before) released.push_back(tick);
        }
        EXPECT_EQ(released, c.waveTicks) << c.spawnTime;
        // The next case compares monster counts too, so the map is emptied and stepped once before
        // it.
        for (UIUnit* u : w.Monsters()) u->RemoveObject();
        p->RemoveObject();
        w.Frame();
    }
}

TEST_F(PortalTest, HitsAreTicksAndRestartTheClock) {
    TwoKinds(1);
    UIPortal* p = w.PlacePortal(1);
    w.Run(0.1);
    ASSERT_EQ(p->currFrame, 1);
    // The size of the damage does not matter: each hit returns 1 and costs one tick. Three hits
    // take currFrame from 1 to 4 and leave 5 - 4 = 1 health.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(p->SetDamage(BigInt(1e9), nullptr).value, 1.0);
    EXPECT_EQ(p->currFrame, 4);
    EXPECT_EQ(p->currHealthPoint().value, 1.0);
    EXPECT_EQ(Count("Monster2"), 0) << "the second wave comes with the next tick";
    // Counted from the last hit, 0.9 s is short of the next tick; the 0.2 s that follow bring it
    // to 1.1 s and past it.
    w.Run(0.9);
    EXPECT_EQ(Count("Monster2"), 0) << "a hit restarts the one-second clock";
    w.Run(0.2);
    EXPECT_EQ(Count("Monster2"), 1);
    EXPECT_EQ(p->state(), UnitState::Dead);
    // Hits after the last tick release nothing and never take the ticks below none.
    p->SetDamage(BigInt(1), nullptr);
    EXPECT_EQ(p->currHealthPoint().value, 0.0);
    EXPECT_EQ(Count("Monster2"), 1);
}

TEST_F(PortalTest, WavesStandInFrontOfThePortal) {
    w.stages->waves[{3, 0}] = {"Monster1", 1};
    w.stages->waves[{3, 1}] = {"Monster2", 4};
    // The offsets vary within ranges, so one placement would prove little. The world's seed is
    // fixed, which makes the twenty rounds repeatable.
    for (int round = 0; round < 20; ++round) {
        UIPortal* p = w.PlacePortal(3);
        w.Run(0.05);
        const platform::Vec3 at = p->mapPosition();
        std::vector<UIUnit*> single;
        for (UIUnit* u : w.Monsters())
            if (u->name() == "Monster1") single.push_back(u);
        ASSERT_EQ(single.size(), 1u);
        // Offsets are taken from startPosition, so it does not matter how far the monster has
        // walked since. Negative x is the side the monsters come out on.
        const platform::Vec3 s = single[0]->startPosition - at;
        EXPECT_GE(s.y, -100.0f);
        EXPECT_LE(s.y, -50.0f);
        EXPECT_GE(s.x, -250.0f);
        EXPECT_LT(s.x, -150.0f);
        // The four of the second wave spread over a band of 150 to 200 units, in order.
        for (int hit = 0; hit < 4; ++hit) p->SetDamage(BigInt(1), nullptr);
        std::vector<UIUnit*> four;
        for (UIUnit* u : w.Monsters())
            if (u->name() == "Monster2") four.push_back(u);
        ASSERT_EQ(four.size(), 4u);
        // The band starts at the first monster: with first at -100 the last stands between 50 and
        // 100. The small tolerance covers float rounding in the subtraction.
        const float first = four.front()->startPosition.y - at.y, last = four.back()->startPosition.y - at.y;
        EXPECT_GE(first, -100.0f);
        EXPECT_LE(first, -50.0f + 1e-3f);
        EXPECT_GE(last - first, 150.0f - 1e-3f);
        EXPECT_LE(last - first, 200.0f + 1e-3f);
        // The next round expects exactly one Monster1, so nothing of this round may stay behind.
        for (UIUnit* u : w.Monsters()) u->RemoveObject();
        w.Run(2);
    }
}

// One wave has no name and no count, the other names a template that does not exist. Both still
// take their place in the schedule, so the portal lives its full five ticks.
TEST_F(PortalTest, AWaveWithoutMonstersStillCountsItsTick) {
    w.stages->waves[{4, 0}] = {"", 0};
    w.stages->waves[{4, 1}] = {"NoSuchMonster", 3};
    UIPortal* p = w.PlacePortal(4);
    w.Run(4.2);
    EXPECT_EQ(p->currFrame, 5);
    EXPECT_TRUE(w.Monsters().empty());
    // No monster's death can trigger the clear here, so the fallen portal has to bring it about by
    // itself.
    w.Run(1.2);
    EXPECT_EQ(w.map->clears, 1) << "no boss follows and no monster is left";
}

TEST_F(PortalTest, LastMonsterAfterThePortalClearsTheStageOnce) {
    TwoKinds(5);
    platform::Ref<UIPortal> p = w.PlacePortal(5);  // a ref: the portal may be gone after the run
    w.Run(5.5);
    ASSERT_TRUE(!p || p->state() == UnitState::Dead);
    EXPECT_EQ(w.map->clears, 0);
    auto monsters = w.Monsters();
    ASSERT_EQ(monsters.size(), 3u);
    // Two Monster1 and one Monster2 make three; all but the last are killed. The two seconds after
    // that show that the clear is withheld, not just delayed.
    for (size_t i = 0; i + 1 < monsters.size(); ++i) monsters[i]->SetCurrHealthPoint(BigInt(0));
    w.Run(2);
    EXPECT_EQ(w.map->clears, 0);
    monsters.back()->SetCurrHealthPoint(BigInt(0));
    w.Run(2);
    // Exactly one: the portal's own check and the last monster's must not both clear the stage.
    EXPECT_EQ(w.map->clears, 1);
}

TEST_F(PortalTest, TheBossTakesThePortalsPlaceAndClearsAfterItsFall) {
    TwoKinds(10);
    w.stages->bosses[10] = "Boss1";
    UIPortal* p = w.PlacePortal(10);
    w.Frame();
    // Read while the portal still stands, since the pointer may no longer be valid once it has
    // fallen.
    const platform::Vec3 portalAt = p->mapPosition();
    w.Run(4.2);  // second wave, portal falls
    // The filter by kind spares a boss, should one already be on the map.
    for (UIUnit* m : w.Monsters(UnitKind::Monster)) m->SetCurrHealthPoint(BigInt(0));
    w.Run(0.2);
    auto bosses = w.Monsters(UnitKind::Boss);
    ASSERT_EQ(bosses.size(), 1u);
    auto* boss = static_cast<UIBossMonster*>(bosses[0]);
    EXPECT_EQ(boss->level(), 10);
    EXPECT_FLOAT_EQ(boss->startPosition.x, portalAt.x - 180.0f);
    // Longer than the waits before a clear, so a count of 0 means the living boss holds it back.
    w.Run(3);
    EXPECT_EQ(w.map->clears, 0) << "the boss is still standing";
    EXPECT_TRUE(w.map->bossBar->activeSelf());
    EXPECT_EQ(w.map->bossBar->currValue().value, boss->currHealthPoint().value);

    // Taken after the monsters' rewards were paid, so the difference is the boss's gold alone.
    const BigInt goldBefore = w.wallet()->gold();
    boss->SetCurrHealthPoint(BigInt(0));
    w.Run(0.5);
    EXPECT_EQ((w.wallet()->gold() - goldBefore).value, boss->GetFinalRewardGold(10).value);
    EXPECT_EQ(w.map->clears, 0) << "a boss checks the clear only after its one-second wait";
    w.Run(1);
    EXPECT_EQ(w.map->clears, 1);
    EXPECT_FALSE(w.map->bossBar->activeSelf());
}

}  // namespace
}  // namespace runehold::testing
